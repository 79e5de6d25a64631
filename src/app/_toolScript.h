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

// On each tool button: forwards press, hold and release to its bound rig part as the part's own
// touch messages.
class _toolScript_ButtonsReflection : public Behaviour {
  public:
    GR_COMPONENT(_toolScript_ButtonsReflection)
    static void describe(ClassBuilder<_toolScript_ButtonsReflection>& c);

    Ref<Object> button;
    bool isInside = false;
    float lastScale = 1.0f;

    void update() override;
    void OnPress();
    void OnRelease();
    void OnEnter();
    void OnLeave();
    void OnClick() {}

  private:
    int number() const;
    void slowdown();
};

// The idle fade of the tool panel: the buttons dim about four seconds after the last touch.
class main_panel_gun_menu : public Behaviour {
  public:
    GR_COMPONENT(main_panel_gun_menu)
    static void describe(ClassBuilder<main_panel_gun_menu>& c);

    int cekaj_smanji_alpha = 5;
    void start() override;
    void SET_cekaj_smanji_alpha();

  private:
    Routine fade();
    void set_alpha(float a);
};

// Sets every sound's pitch to the time scale (never below 0.5) when the scale has changed
// since `last`; the slow-motion follow-up of the tool buttons and the gun view.
void follow_time_scale(App& app, float& last);

}  // namespace gr
