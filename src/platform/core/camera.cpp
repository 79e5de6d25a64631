/*
 * Maps between pixels and world units through coordinates that run from -1 to 1 across the screen,
 * centred on the camera's object. Both directions must flip x alike under mirror, or a round trip
 * would land on the opposite side.
 */
#include "platform/core/camera.h"

#include "platform/core/app.h"

namespace gr {

void Camera::describe(ClassBuilder<Camera>& c) {
    GR_FIELDS(c, size, background, depth, mirror);
}

float Camera::aspect() const {
    const auto s = screen_size();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

glm::vec2 Camera::screen_size() const {
    return {static_cast<float>(app().screen_width()), static_cast<float>(app().screen_height())};
}

glm::vec3 Camera::screen_to_world(const glm::vec3& p) const {
    const auto s = screen_size();
    float nx = s.x > 0 ? p.x / s.x * 2.0f - 1.0f : 0.0f;
    const float ny = s.y > 0 ? p.y / s.y * 2.0f - 1.0f : 0.0f;
    if (mirror) nx = -nx;
    const glm::vec3 c = object()->position();
    // Unmirrored on an 800 by 600 screen with size 5, x = 800 gives nx = 1, about 6.67 units right
    // of the camera.
    return {c.x + nx * size * aspect(), c.y + ny * size, c.z + p.z};
}

glm::vec3 Camera::world_to_screen(const glm::vec3& w) const {
    const auto s = screen_size();
    const glm::vec3 c = object()->position();
    float nx = (w.x - c.x) / (size * aspect());
    const float ny = (w.y - c.y) / size;
    if (mirror) nx = -nx;
    return {(nx + 1.0f) * 0.5f * s.x, (ny + 1.0f) * 0.5f * s.y, w.z - c.z};
}

float Camera::depth_of(const glm::vec3& w) const {
    return w.z - object()->position().z;
}

}  // namespace gr
