#pragma once
// The swipe on a lever: the direction of a press from where it began to where it ended, the
// directions it passes, and the two-position lever with end stops that the safeties share.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace gr::rig {

// The swipe of a press on a lever: the difference of the pointer at release and at press,
// normalised to length 1; (0, 0) when the two are the same point.
inline glm::vec2 swipe_of(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    return len <= 0.00001f ? glm::vec2(0.0f) : d / len;
}

// The directions a swipe passes: right or left when it is within 0.5 of flat (and the lever
// takes sideways swipes), up or down when within 0.94 of upright. A diagonal passes two.
struct SwipeDirs {
    bool right = false, left = false, up = false, down = false;
};
inline SwipeDirs swipe_dirs(glm::vec2 s, bool sideways = true) {
    const bool flat = -0.5f < s.y && s.y < 0.5f;
    const bool upright = -0.94f < s.x && s.x < 0.94f;
    return {s.x > 0 && flat && sideways, s.x < 0 && flat && sideways, s.y > 0 && upright,
            s.y < 0 && upright};
}

// A two-position lever with end stops: right and up go towards the fire end, left and down
// towards the safe end (the other way round when `invert`). `at_fire` says where it stands and
// is read again for each direction passed, each of which counts on its own: towards the end it
// stands at it refuses, else it moves.
template <class Fire, class Safe, class Refuse>
void end_stop_swipe(glm::vec2 swipe, bool vertical, bool invert, const bool& at_fire,
                    Fire&& fire_move, Safe&& safe_move, Refuse&& refuse) {
    auto toward = [&](bool forward) {
        if (forward != invert) {
            if (at_fire)
                refuse();
            else
                fire_move();
        } else {
            if (at_fire)
                safe_move();
            else
                refuse();
        }
    };
    const SwipeDirs d = swipe_dirs(swipe, !vertical);
    if (d.right) toward(true);
    if (d.left) toward(false);
    if (d.up) toward(true);
    if (d.down) toward(false);
}

}  // namespace gr::rig
