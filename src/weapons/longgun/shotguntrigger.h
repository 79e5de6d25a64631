#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/theme_shot.h"

namespace gr {

// The trigger of the tube-fed long guns, on "trigger": fire requests, the shot with its sound,
// muzzle flash, smoke, recoil and feedback, the dry clicks, and the fired case that stays in
// the action until the action is opened (`Shooted`).
class shotguntrigger : public Behaviour, public rig::ThemeSounds {
  public:
    GR_COMPONENT(shotguntrigger)
    static constexpr const char* kHammer = "oroz";
    static constexpr const char* kTube[4] = {"MetakT1", "MetakT2", "MetakT3", "MetakT4"};
    struct Shared {
        bool Shooted = false;  // a fired case is in the chamber
        bool pressed = false;  // the current press has had its first-frame handling
        int P = 0;             // shots since the last advert request
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, Shooted, pressed, P); }
    };
    static void describe(ClassBuilder<shotguntrigger>& c);

    float fireRate = 0.12f;  // seconds between two fire requests while the trigger is held (0.12)
    bool lockFree = false;   // the gun has no safety
    // The shot, the metal theme's shot, the dry click, the trigger released.
    SoundRef GunShot, GunShotMetal, Locked, LockedReleased;
    bool brask = false;     // the pump gun
    bool Ostra = false;     // the lever gun
    bool Transp = false;    // the tube's rounds are the sprites "MetakT1".."MetakT4"
    bool SemiAuto = false;  // one shot a press; with an exposed hammer it must be cocked
    bool Oroz = false;      // the gun has an exposed hammer ("Oroz")

    double nextFire = 0;
    bool opalio_cekaj = false;
    bool opalio_single_ne_pucaj_vise = false;
    int bulFired = 0;
    float RanRange = 1.0f;
    int RanRangeSnd = 1;
    Ref<Object> MetakIn1, MetakIn2, MetakIn3, MetakIn4;
    Ref<Object> MetakEff, CauraEff, SmokeEff, cauraGO, RainGO;
    Ref<ClipPlayer> bta, anim;
    Ref<AudioSource> aud;

    void on_enable() override;
    void start() override;
    void update() override;
    void TouchHeld();
    void TouchEnded();
    void trigger_back();
    void trigger_fwd();
    void BulletsOn();
    void BulletsOff();
    void ShellsAnim();
    void BulletsAnim();
    void SmokeAnim();
    void Pucaj();

  private:
    void find_parts();
    void rain_placement();
    void locked_click();
    void shot_sound();
    void show_tube();
};

}  // namespace gr
