#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/loose_part.h"

namespace gr {

class TouchVolume;

// The pocket pistol's cartridge "Metak1": dragged onto a chamber of the open barrels ("cev" is
// chamber 1, "cev2" chamber 2) or sent in by the add-round button (chamber 1 first, then 2).
class DragDerr : public Behaviour, public rig::LooseFields {
  public:
    GR_COMPONENT(DragDerr)
    static constexpr const char* kgPart = "gPart";
    static constexpr const char* kgPart2 = "gPart2";
    static constexpr const char* kChamber2Tag = "cev2";  // chamber 2's volume
    struct Shared {
        bool prstDole = false;  // a finger is on the cartridge or its tool button
        bool animRun = false;   // an insertion or a refusal is running
        bool poz1free = true;   // chamber 1 is empty
        bool poz2free = true;   // chamber 2 is empty
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, prstDole, animRun, poz1free, poz2free);
        }
    };
    static void describe(ClassBuilder<DragDerr>& c);

    bool MousePress = false;
    bool entered2 = false;  // over chamber 2 ("cev2"); `entered` is chamber 1

    void on_enable() override;
    void start() override;
    void TouchDragged();
    void TouchEnded();
    void on_volume_enter(TouchVolume& other) override;
    void on_volume_exit(TouchVolume& other) override;
    void DodajMetak();
    void PrstGore();
    void ShowgParts();
    void ShowgParts2();
    void HidegParts();
    void HidegParts2();

  private:
    void insert();
    void refuse();
    void own_clip(const char* clip);
    Routine seat(float before_sound, float before_spawn);
    Routine refusal();
    Routine show_part(const char* name);
    Routine hide_part(const char* name);
};

}  // namespace gr
