#pragma once
#include <glm/vec2.hpp>

#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/lever_swipe.h"

namespace gr {

// A three-position selector (safe, automatic, single shot) swiped up and down; its lever is
// the animation controller of "Kocnica". A belt-fed trigger reads its state.
class kalasLock : public Behaviour, public rig::LeverFields {
  public:
    GR_COMPONENT(kalasLock)
    struct Shared {
        bool locked = true;     // the selector stands at safe (true)
        bool semi = false;      // the selector stands at single fire (false)
        bool auto_ = false;     // `auto`
        bool down = false;      // a press waits for its swipe
        bool prstDole = false;  // the selector is pressed
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, locked, semi);
            f.field("auto", &Shared::auto_);
            GR_FIELDS(f, down, prstDole);
        }
    };
    static void describe(ClassBuilder<kalasLock>& c);

    static constexpr const char* kLever = "Kocnica";
    static constexpr const char* kLock = "lock";

    Ref<AudioSource> zvuk;  // the sound source of "lock"

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();
    void LockState();

  private:
    void lever(const char* state);
    void sound(const SoundRef& s);
};

}  // namespace gr
