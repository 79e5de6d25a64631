/*
 * Keeps a carried object under the pointer by turning the pointer's screen position into a world
 * point at `depth`.
 */
#include "rig/loose_part.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"

namespace gr::rig {

void follow_pointer(App& app, Object* o, float depth) {
    if (!o) return;
    if (const Camera* cam = app.main_camera()) {
        const glm::vec2 p = app.input().pointer_position();
        o->set_position(cam->screen_to_world({p.x, p.y, depth}));
    }
}

}  // namespace gr::rig
