#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The set trigger of a weapon that has one: pressed and let go it sets the main trigger
// "Okidac" to a hair pull; a pull of the main trigger unsets it again.
class setTrigger : public Behaviour {
  public:
    GR_COMPONENT(setTrigger)
    static constexpr const char* kSetter = "SetOkidac";  // the object this part sits on
    static constexpr const char* kMain = "Okidac";
    static constexpr const char* kBack = "setTriggerBack";
    static constexpr const char* kFwd = "setTriggerFwd";
    static constexpr const char* kMainSet = "setMainTrig";
    struct Shared {
        bool isSet = false;     // the set trigger is set: the main trigger is at a hair pull
        bool prstDole = false;  // a finger is on the set trigger
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, isSet, prstDole); }
    };
    static void describe(ClassBuilder<setTrigger>& c);

    SoundRef trigPress, trigRelease, Off;  // the set trigger pressed, released, refused
    Ref<AudioSource> aud;                  // the set trigger's own sound source

    void start() override;
    // A finger on the set trigger goes with it: the next weapon may have no set trigger to
    // clear it on its first frame, and a finger left down would block its trigger.
    void on_disable() override;
    void TouchBegan();
    void TouchEnded();
};

}  // namespace gr
