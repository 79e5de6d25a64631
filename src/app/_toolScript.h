#pragma once
#include "platform/core/app.h"

namespace gr {

// On the root of every rig: which rig part each of the nine tool buttons drives.
class _toolScript : public Behaviour {
  public:
    GR_COMPONENT(_toolScript)
    static void describe(ClassBuilder<_toolScript>& c);

    Ref<Object> panel_gun_menu;
    Ref<Object> scrFIRE, scrRELOAD, scrLOCK, scrCLIP, scrAttGrenade, scrSilencer, scrGunStock,
        scrFrontHandle, scrRammingRod;

    void start() override;
    // Each binds one button ("btn_gun_meny_" + its number) to its target; the flag is unused.
    void FIRE(bool click);
    void RELOAD(bool click);
    void LOCK(bool click);
    void CLIP(bool click);
    void AttGrenade(bool click);
    void Silencer(bool click);
    void GunStock(bool click);
    void FrontHandle(bool click);
    void RammingRod(bool click);
    void bind_all();

  private:
    void bind(int button, const Ref<Object>& target);
};

// Makes every sound, including those of parts made later, follow the time scale (never below
// 0.5): the slow-motion follow-up of the tool buttons and the gun view.
void follow_time_scale(App& app);

}  // namespace gr
