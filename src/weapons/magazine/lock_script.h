#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// A two-position lever that only animates and clicks when tapped.
class lock_script : public Behaviour {
  public:
    GR_COMPONENT(lock_script)
    struct Shared {
        bool lock_locked = true;  // the lock stands at safe (true)
        bool lock_semi = false;   // never set: single fire (false)
        bool lock_auto = false;   // the lock stands at repeating fire (false)
        bool lock_round = false;  // never set (false)
        bool threeshots = false;  // never set: three-round bursts (false)
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, lock_locked, lock_semi, lock_auto, lock_round, threeshots);
        }
    };
    static void describe(ClassBuilder<lock_script>& c);

    static constexpr const char* kLock = "lock";

    SoundRef cock;  // the lock moving
    Ref<ClipPlayer> anim;
    Ref<AudioSource> aud;

    void start() override;
    void TouchEnded();
};

}  // namespace gr
