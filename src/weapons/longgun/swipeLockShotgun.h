#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/lever_swipe.h"

namespace gr {

// The safety lever of the long guns, on "lock": a swipe (or tool button 3) between safe and
// fire, settling 0.1 s after each move.
class swipeLockShotgun : public Behaviour, public rig::EndStopLeverFields {
  public:
    GR_COMPONENT(swipeLockShotgun)
    struct Shared {
        bool locked = true;     // safety on
        bool auto_ = false;     // the lever is in the fire position (`auto`)
        bool prstDole = false;  // a finger is on the lever
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, locked);
            f.field("auto", &Shared::auto_);
            GR_FIELDS(f, prstDole);
        }
    };
    static void describe(ClassBuilder<swipeLockShotgun>& c);

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();
    void LockState();

  private:
    void fire_move();
    void safe_move();
    void refuse();
    void evaluate();
    Routine SettleOn();
    Routine SettleOff();
    Routine ViewMove();
    bool from_button_ = false;
};

}  // namespace gr
