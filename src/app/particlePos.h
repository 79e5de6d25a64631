#pragma once
#include "platform/core/app.h"

namespace gr {

// Keeps its particle emitter unturned: reset when enabled, on its first frame and 0.8 s later.
class particlePos : public Behaviour {
  public:
    GR_COMPONENT(particlePos)
    void on_enable() override { reset(); }
    void start() override {
        reset();
        start_routine("later", later());
    }

  private:
    void reset() { object()->set_local_rotation(glm::quat(1, 0, 0, 0)); }
    Routine later() {
        co_await seconds(0.8f);
        reset();
    }
};

}  // namespace gr
