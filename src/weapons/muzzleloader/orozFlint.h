#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The percussion hammer "Oroz": taps bring it from down to half cock and on to full cock; only
// a trigger pull lets it fall.
class orozFlint : public Behaviour {
  public:
    GR_COMPONENT(orozFlint)
    struct Shared {
        bool halfCocked = false;  // half cock (kept across leaving the view)
        bool cocked = false;      // full cock
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, halfCocked, cocked); }
    };
    static void describe(ClassBuilder<orozFlint>& c);

    Ref<AnimController> orozA;
    Ref<AudioSource> orozSnd;  // the hammer's own sound source
    SoundRef cock, cockOFF;    // the hammer cocking, and a press on the cocked hammer

    void start() override;
    void TouchBegan();
    void LockState();
};

}  // namespace gr
