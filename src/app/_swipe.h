#pragma once
#include <glm/glm.hpp>

#include "platform/core/app.h"

namespace gr {

// Measures swipes of the first touch: when a touch that moved until its last frame ends,
// `length` becomes the distance from where it began to where it ended (screen pixels),
// negative for a swipe to the left. A touch that rested before lifting leaves 0, a tap.
class _swipe : public Behaviour {
  public:
    GR_COMPONENT(_swipe)
    struct Shared {
        float length = 0;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, length); }
    };

    void update() override;

  private:
    bool moved_ = false;
    glm::vec2 start_{0.0f};
};

}  // namespace gr
