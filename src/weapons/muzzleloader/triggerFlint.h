#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/theme_shot.h"

namespace gr {

// The muzzle-loader's trigger "trigger": a pull at full cock fires a complete charge, or drops
// the hammer on the cap alone (a misfire: the cap goes off, the charge stays), or only clicks.
// After a shot the charge is cleared and the cap and ball go back to their places.
class triggerFlint : public Behaviour, public rig::ThemeSounds {
  public:
    GR_COMPONENT(triggerFlint)
    static constexpr const char* kBack = "Okidac_back";
    static constexpr const char* kFwd = "Okidac_fwd";
    static constexpr const char* kTrigger = "trigger";  // the object this part sits on
    static constexpr const char* kHammer = "Oroz";
    static constexpr const char* kDecock = "orozDecock";
    static constexpr const char* kRecoilObj = "GameObject";
    static constexpr const char* kRecoil = "MusketRecoil";
    static constexpr const char* kIdle = "RifleIdle";
    static constexpr const char* kFlask = "Barut";
    static constexpr const char* kSmoke = "Smoke";
    static constexpr const char* kMuzzleFx = "eff_pucaj";
    static constexpr const char* kCapFx = "eff_pucaj2";
    static constexpr const char* kMuzzleBall = "Zrno";
    struct Shared {
        bool fired = false;    // a shot or a cap went off since the trigger started
        int P = 0;             // shots since the last advert request
        bool animRun = false;  // the shot sequence runs
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, fired, P, animRun); }
    };
    static void describe(ClassBuilder<triggerFlint>& c);

    bool setTriggerBool = false;  // the weapon has a set trigger
    bool pressed = false;
    Ref<Object> Kapisla, MetakZrno, GO_To_Transform;
    SoundRef GunShot, GunShotMetal, Capfire, Locked, LockedRelease;
    float fireRate = 0.15f;
    float nextFire = 0.0f;
    Ref<AnimController> OKA;
    Ref<Object> SmokeEndEff;
    Ref<AudioSource> grs;
    float RanRange = 1.0f;
    int RanRangeSnd = 0;

    void on_enable() override;
    void start() override;
    void TouchHeld();
    void TouchEnded();
    void SmokeEndAnim();

  private:
    friend struct MuzzleStoppages;  // malfunctions: the late charge plays the trigger's parts
    void fx(const char* name);
    Routine release_hammer();
    Routine shot();
    Routine cap_spent();
    void shot_sound();
};

}  // namespace gr
