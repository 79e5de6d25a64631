#pragma once
// The swipe on a lever: the direction of a press from where it began to where it ended, the
// directions it passes, and the two-position lever with end stops that the safeties share.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/audio.h"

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

// What a swiped lever configures and keeps. A lever class derives from it, so that its fields
// register as the lever's own.
struct LeverFields {
    SoundRef on;                     // played as the lever moves
    SoundRef off;                    // played when a swipe is refused (the lever is at its stop)
    bool lockFree = false;           // the weapon has no safety: the lever starts at fire
    glm::vec2 firstPressPos{0.0f};   // the pointer at the press (pixels)
    glm::vec2 secondPressPos{0.0f};  // the pointer at the release (pixels)
    glm::vec2 currentSwipe{0.0f};    // the last swipe, normalised (`swipe_of`)
};

// The safety lever with end stops of the magazine weapons and the long guns.
struct EndStopLeverFields : LeverFields {
    bool zoomLock = false;            // a move also shifts the zoomed view (`movePosOnZoom`)
    bool vertical = false;            // the lever takes only upward and downward swipes
    bool invert = false;              // right and up go towards safe instead of fire
    glm::vec3 movePosOnZoom{0.0f};    // the zoomed view's shift on wide screens (world units)
    glm::vec3 movePosOnZoom43{0.0f};  // the same on 4:3 screens (world units)
    bool done = false;                // the lever stands at fire
    bool OnClick = false;             // the press came from the tool button, not a finger
    Ref<ClipPlayer> anim;             // the lever's clip player
    Ref<AudioSource> aud;             // the lever's sound source
};

}  // namespace gr::rig
