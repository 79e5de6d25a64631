/*
 * Scales a sprite once, at start, to span the camera's width when that needs a larger scale than
 * filling its height.
 */
#include "app/_ResizeSprite.h"

#include "host/host.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"

namespace gr {

void _ResizeSprite::start() {
    auto* sr = object()->get<SpriteRenderer>();
    Camera* cam = app().main_camera();
    if (!sr || !cam) return;
    // Read first, because the preset scale below overwrites z with 1.
    const float z = object()->local_scale().z;
    object()->set_local_scale(cam->aspect() >= 1.7f ? glm::vec3(1, 1, 1)
                                                    : glm::vec3(0.22f, 0.22f, 1));
    const glm::vec2 size = sr->world_size();
    if (size.x <= 0 || size.y <= 0) return;
    const float o = cam->size;
    const float b = 2.0f * o / static_cast<float>(app().screen_height()) *
                    static_cast<float>(app().screen_width()) / size.x;
    // Otherwise the preset scale stays.
    if (b > 2.0f * o / size.y) object()->set_local_scale({b, 0.9f * b, z});
}

}  // namespace gr
