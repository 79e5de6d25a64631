#pragma once
// Helpers of the break-open parts: the rain holder's poses.
#include <glm/glm.hpp>

#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "rig/parts.h"

namespace gr::bo {

using rig::play_clip;
using rig::play_state;
using rig::set_drawn;

// One placement of "RainGO": local Euler angles in degrees and a local position.
struct Pose {
    glm::vec3 euler;
    glm::vec3 position;
};
// A pose for wide screens (aspect at least 1.55) and one for the others.
struct PosePair {
    Pose wide, narrow;
};

// Wide: the main camera's aspect ratio is at least 1.55 (a single-precision aspect compared in
// double precision, as the revolvers do).
inline bool wide_screen(App& app) {
    const Camera* cam = app.main_camera();
    const float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
    return static_cast<double>(aspect) >= 1.55;
}

inline void place(App& app, const Ref<Object>& rain, const PosePair& p) {
    Object* r = rain.get();
    if (!r) return;
    const Pose& pose = wide_screen(app) ? p.wide : p.narrow;
    r->set_local_euler(pose.euler);
    r->set_local_position(pose.position);
}

}  // namespace gr::bo
