#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The cartridge icon: a tap loads one cartridge through its own animation.
class metakload : public Behaviour {
  public:
    GR_COMPONENT(metakload)
    static void describe(ClassBuilder<metakload>& c);
    Ref<Object> metakobj;  // the cartridge that plays the load animation
    Ref<AnimController> anime;
    void start() override;
    void TouchBegan();

  private:
    Routine metakwait();
};

}  // namespace gr
