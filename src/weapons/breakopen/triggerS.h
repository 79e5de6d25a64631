#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The flare pistol's trigger "trigger": with the barrel closed, a flare in the chamber and the
// hammer cocked a pull fires the flare; otherwise it is a dry pull that lowers a cocked hammer.
// With unlimited ammunition a pull on the closed barrel always fires. The counter reads "0/1"
// or "1/1".
class triggerS : public Behaviour {
  public:
    GR_COMPONENT(triggerS)
    static constexpr const char* kRecoil = "FlareP_Recoil";
    struct Shared {
        bool fired = false;    // a spent case is in the chamber
        int P = 0;             // shots since the last advert request
        bool animRun = false;  // the shot sequence is running
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, fired, P, animRun); }
    };
    static void describe(ClassBuilder<triggerS>& c);

    bool pressed = false;
    // The shot, the dry click, the trigger released.
    SoundRef Grenade_Launch, Locked, LockedRelease;
    float fireRate = 0.15f;  // seconds between accepted held pulls (0.15)
    float nextFire = 0.0f;   // engine time (seconds) before which no pull is taken (0)
    Ref<Object> hg_go;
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
    void counter(const char* text);
    Routine shot();
    Routine hammer_release();
};

}  // namespace gr
