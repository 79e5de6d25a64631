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
        bool RecoilOn = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, RecoilOn); }
    };
    static void describe(ClassBuilder<trigerscript>& c);

    float fireRate = 2.1f;
    float nextFire = 0.0f;
    Ref<Object> triggerObj;
    Ref<AnimController> animeTrigger;
    Ref<AudioSource> TrigerAudioCock, TrigerAudioDryShot, TrigerAudioRelease;
    bool pressed = false;
    bool Colt = false;
    bool SingleShot = false;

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
