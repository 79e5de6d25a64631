#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The gun view on "_init": clones the chosen slot's rig under "MasterParent", scales it to the
// screen, lays out the tool panel, applies the stored switches and answers Back.
class main_init : public Behaviour {
  public:
    GR_COMPONENT(main_init)
    struct Shared {
        Shared();
        std::vector<std::vector<std::string>>
            oruzja_podaci;  // 14 x 12 (13 rows, the machine gun), built once
        std::vector<std::vector<std::string>> oruzja_opis;  // 14 x 1
        std::vector<bool> checkKontrole_b;
        bool _unlimitAmmo = false;
        bool ShowTipsOnStart = false;
        bool VariousSnd = true;
        bool advOnStart = false;
        static void describe(Fields<Shared>& f);
    };
    static void describe(ClassBuilder<main_init>& c);

    std::vector<PrefabLink> oruzja;  // the rigs by row, read when their row is opened
    Ref<Object> M_Parent;
    std::vector<SoundRef> Sound_Effects;
    std::vector<Ref<AudioSource>> source_Sound_Effects;
    std::vector<Ref<Object>> Particle_Media_Effect;
    Ref<Object> Init1, InitMenu, InitMain, InitMenuMain;
    Ref<Object> PanelMediaMenu, PanelSettings, MasterParentDrag;
    Ref<Object> Tips, VarSoundsGO;
    Ref<Object> RainGO, BureRain, RainSplit;
    Ref<Object> panel_gun_meny;
    Ref<Object> go_GUN;
    int shown_row = -1;  // the catalogue row whose rig the gun view shows, -1 before any

    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    void init_obj_after_settings();
    void SarzerReklama();
    void btn_menu_back();
    void eff_no(int) {}
    // The shot timer (switch 1) and the readiness readout (switch 2) show while the gun view
    // does and its switch is on.
    void apply_range_panels();

    // The scale of "MasterParent" and of the rig of a row for a screen shape (aspect = width /
    // height) and the template's own x scale s.
    static float parent_scale(float aspect);
    static glm::vec3 rig_scale(float aspect, glm::vec3 template_scale, int row);

  private:
    void label_tool_key(Object* button, int tool);
    Routine setup();
    Routine view_size();
    Routine bind_tools();
    Routine mirror_later();
    void destroy_clones();
    void back_key();
};

}  // namespace gr
