#pragma once
#include "platform/core/app.h"

namespace gr {

// Destroys its own object 0.65 s after its first frame.
class Unisti : public Behaviour {
  public:
    GR_COMPONENT(Unisti)
    void start() override { start_routine("life", life()); }

  private:
    Routine life() {
        co_await seconds(0.65f);
        scene().destroy(object());
    }
};

}  // namespace gr
