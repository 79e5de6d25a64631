#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The revolver trigger "trigger": a pull turns the cylinder (double action), drops the hammer
// and raises the controller's fire request; "eff" starts the muzzle particles and the shot
// feedback.
class trigerscript : public Behaviour {
  public:
    GR_COMPONENT(trigerscript)
    struct Shared {
        // True for 0.15 s of a shot; the 3D cylinder does not turn meanwhile.
        bool RecoilOn = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, RecoilOn); }
    };
    static void describe(ClassBuilder<trigerscript>& c);

    float fireRate = 2.1f;   // seconds between accepted held-trigger presses (2.1)
    float nextFire = 0.0f;   // time (seconds) before which a held press is ignored (0)
    Ref<Object> triggerObj;  // the trigger's drawn part; its controller is animeTrigger
    Ref<AnimController> animeTrigger;
    // The double-action pull, the single-action trigger, the release.
    Ref<AudioSource> TrigerAudioCock, TrigerAudioDryShot, TrigerAudioRelease;
    bool pressed = false;
    bool Colt = false;        // Colt double action
    bool SingleShot = false;  // single action

    void start() override;
    void TouchHeld();
    void TouchBegan();
    void TouchEnded();
    void Pucaj();
    void eff();

  private:
    Routine triggerWait();
    Routine okiwait();
    void trigger_state(const char* state);
};

}  // namespace gr
