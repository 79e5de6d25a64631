#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The pocket pistol's hammer "Oroz": each tap steps down, half cock, full cock, down; the spur
// trigger "Okidac" follows it out of its sheath.
class orozDerr : public Behaviour {
  public:
    GR_COMPONENT(orozDerr)
    static constexpr const char* kTrigger = "Okidac";
    struct Shared {
        bool halfcocked = false;  // at half cock (kept when the rig is built again)
        bool cocked = false;      // at full cock
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, halfcocked, cocked); }
    };
    static void describe(ClassBuilder<orozDerr>& c);

    Ref<AnimController> orozA;
    Ref<AudioSource> orozDerrnd;
    SoundRef cock;  // the hammer cocking

    void start() override;
    void TouchBegan();
    void LockState();
};

}  // namespace gr
