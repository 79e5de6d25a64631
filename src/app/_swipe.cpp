/*
 * Follows the first touch through its phases and publishes a signed swipe length in shared state,
 * which keeps its value until the next touch begins.
 */
#include "app/_swipe.h"

#include "platform/core/input.h"

namespace gr {

void _swipe::update() {
    Input& in = app().input();
    if (in.touch_count() < 1) return;
    const Touch t = in.touch(0);
    float& length = shared<_swipe>().length;
    switch (t.phase) {
        case TouchPhase::began:
            length = 0;
            moved_ = false;
            start_ = t.position;
            break;
        case TouchPhase::moved:
            moved_ = true;
            break;
        case TouchPhase::stationary:
        case TouchPhase::cancelled:
            moved_ = false;
            break;
        case TouchPhase::ended:
            if (moved_) {
                // From (300, 200) to (260, 230) the distance is 50, stored as -50.
                length = glm::length(t.position - start_);
                if (start_.x > t.position.x) length = -length;
            }
            break;
    }
}

}  // namespace gr
