#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The exposed hammer of the magazine-fed weapons and of the flare pistol (`Signalni`), on
// "Oroz": a touch or tool button 3 cocks or lowers it by hand; the trigger and the slide send
// it "orozBack" and "orozFwdSlow".
class orozS : public Behaviour {
  public:
    GR_COMPONENT(orozS)
    struct Shared {
        bool cocked = false;  // the hammer is cocked
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, cocked); }
    };
    static void describe(ClassBuilder<orozS>& c);

    // Template settings.
    SoundRef cock;          // the hammer cocking
    bool Signalni = false;  // the flare pistol's hammer: sends no trigger messages

    // Run-time.
    Ref<AnimController> orozA;
    Ref<AudioSource> orozSnd;

    void start() override;
    void TouchBegan();
    void TouchEnded() {}
    void LockState() { TouchBegan(); }
    void orozBack();
    void orozFwdSlow();

  private:
    void state_with_sound(const char* state);
};

}  // namespace gr
