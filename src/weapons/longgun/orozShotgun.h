#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The exposed hammer of the lever gun, on "oroz": successive touches (or tool button 3) go
// down, half cock, full cock, down again; it cannot be worked while the lever is open.
class orozShotgun : public Behaviour {
  public:
    GR_COMPONENT(orozShotgun)
    struct Shared {
        bool cocked = false;  // fully cocked
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, cocked); }
    };
    static void describe(ClassBuilder<orozShotgun>& c);

    SoundRef cock;  // the hammer cocking
    Ref<AnimController> orozA;
    Ref<AudioSource> orozSnd;
    bool halfCocked = false;

    void start() override;
    void TouchBegan();
    void LockState();
};

}  // namespace gr
