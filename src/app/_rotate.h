#pragma once
#include "platform/core/app.h"

namespace gr {

// Turns its object about its own up axis, RotationSpeed degrees a second, after each frame.
class _rotate : public Behaviour {
  public:
    GR_COMPONENT(_rotate)
    static void describe(ClassBuilder<_rotate>& c) { GR_FIELDS(c, RotationSpeed); }
    float RotationSpeed = 60.0f;
    void late_update() override {
        const glm::quat step =
            glm::angleAxis(glm::radians(RotationSpeed * delta_time()), glm::vec3(0, 1, 0));
        object()->set_local_rotation(object()->local_rotation() * step);
    }
};

}  // namespace gr
