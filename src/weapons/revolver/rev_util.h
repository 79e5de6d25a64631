#pragma once
// The revolver parts' helpers: the rig layer's part helpers and the cylinder angle rules.
#include "platform/core/app.h"
#include "rig/effects.h"
#include "rig/parts.h"

namespace gr::rev {

// The rig layer's part helpers, under the names the revolver parts use.
using rig::find_descendant;
using rig::is_playing;
using rig::name_source;
using rig::play;
using rig::play_at_volume;
using rig::play_clip;
using rig::play_state;
using rig::seat_shake;
using rig::set_drawn;
using rig::tint;

// Cylinder angle rules on the angle `metakid`.
inline int one_chamber_back(int a) {
    return a <= 60 ? 360 : a - 60;
}
inline int one_chamber_back5(int a) {
    return a <= 60 ? 300 : a - 60;
}
inline int half_step_to_gate(int a) {
    return a <= 30 ? 330 : a - 30;
}
inline int half_step_to_fire(int a) {
    return a <= 60 ? 360 : a - 30;
}
inline int gate_step_back(int a) {
    return a <= 30 ? 330 : a - 60;
}

// The chamber (1..6) at the loading gate for a gate angle, 0 for any other angle.
inline int chamber_at_gate(int a) {
    switch (a) {
        case 30:
            return 2;
        case 90:
            return 3;
        case 150:
            return 4;
        case 210:
            return 5;
        case 270:
            return 6;
        case 330:
            return 1;
        default:
            return 0;
    }
}

// The screen shape of the rain and hint tables: a single-precision aspect compared in double
// precision, so that exactly 1.55f (a little below 1.55) is narrow.
inline bool wide_screen(float aspect) {
    return static_cast<double>(aspect) >= 1.55;
}

}  // namespace gr::rev
