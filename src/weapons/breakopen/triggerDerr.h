#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The pocket pistol's trigger "trigger": a pull with the barrels closed, the lever at fire, a
// cartridge in and the hammer at full cock fires barrel 1, then barrel 2; anything else is a
// dry pull that drops a cocked hammer.
class triggerDerr : public Behaviour {
  public:
    GR_COMPONENT(triggerDerr)
    static constexpr const char* kRecoil = "DerringerRec";
    struct Shared {
        bool fired = false;         // a shot was made since the last extraction
        int P = 0;                  // shots since the last advert request
        bool animRun = false;       // the shot sequence is running
        bool metak1Puknut = false;  // barrel 1 has fired its cartridge
        bool metak2Puknut = false;  // barrel 2 has fired its cartridge
        bool prvi = true;           // unlimited ammunition: the next muzzle effect is barrel 1's
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, fired, P, animRun, metak1Puknut, metak2Puknut, prvi);
        }
    };
    static void describe(ClassBuilder<triggerDerr>& c);

    bool pressed = false;
    // The shot, the dry click, the trigger released.
    SoundRef Grenade_Launch, Locked, LockedRelease;
    float fireRate = 0.15f;  // seconds between accepted held pulls (0.15)
    float nextFire = 0.0f;   // engine time (seconds) before which no pull is taken (0)
    Ref<ClipPlayer> bta;
    Ref<AnimController> OKA;  // the trigger's own controller (this part's when the rig names none)
    Ref<Object> SmokeEndEff;
    Ref<Object> RainGO;
    Ref<AudioSource> grs;

    void on_enable() override;
    void start() override;
    void TouchHeld();
    void TouchEnded();
    void SmokeEndAnim();

  private:
    void shot_then_release();
    Routine shot();
    Routine hammer_release();
};

}  // namespace gr
