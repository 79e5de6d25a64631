#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The moon-clip icon: a tap fills the empty open cylinder.
class moon : public Behaviour {
  public:
    GR_COMPONENT(moon)
    static void describe(ClassBuilder<moon>& c);
    Ref<Object> moonobj;  // the moon clip that plays the load animation
    Ref<AnimController> anime;
    void start() override;
    void TouchBegan();
    // Started by a template's animation events, never by this part itself.
    void StartMoonwait() { start_routine("moonwait", moonwait()); }
    void StartShake() { start_routine("Shake", Shake()); }

  private:
    Routine moonwait();
    Routine Shake();
};

}  // namespace gr
