#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

// An orthographic camera looking along +z. Screen coordinates are pixels from the bottom-left
// corner, y up. `size` is half the visible height in world units.
class Camera : public Component {
  public:
    GR_COMPONENT(Camera)
    static void describe(ClassBuilder<Camera>& c);

    float size = 5.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    int depth = 0;
    bool mirror = false;  // the picture (and so the touch mapping) flipped left to right
    float near_clip = -1000.0f;
    float far_clip = 1000.0f;

    float aspect() const;
    glm::vec2 screen_size() const;
    // Screen point (x, y) to world; z of the result is the camera's z plus `z`.
    glm::vec3 screen_to_world(const glm::vec3& screen) const;
    glm::vec3 world_to_screen(const glm::vec3& world) const;
    // Distance in front of the camera (along +z).
    float depth_of(const glm::vec3& world) const;
};

}  // namespace gr
