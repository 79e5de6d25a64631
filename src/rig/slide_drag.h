#pragma once
// What a part that a finger drags along its own axis configures and keeps: the magazine
// weapons' slide and the long guns' fore-end and lever.
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/audio.h"

namespace gr::rig {

// A slide class derives from it, so that its fields register as the slide's own.
struct SlideDragFields {
    SoundRef Gun_Reload_Back;  // the stroke back
    SoundRef Gun_Reload_Fwd;   // the stroke forward
    SoundRef Bull_Fall;        // an unfired round thrown out falling
    SoundRef Shell_Fall;       // a spent case thrown out falling

    glm::vec3 screenPoint{0.0f};   // the part's screen point at the press (pixels, depth)
    glm::vec3 offset{0.0f};        // the part's local position less the pointer's at the press
    float lockedYPosition = 0.0f;  // the screen height the drag is held to (pixels)
    Ref<AnimController> repetA;    // the weapon's action controller, stopped while dragged
    Ref<ClipPlayer> relAnim;       // the part's own clip player
    Ref<AudioSource> aud;          // the part's sound source
    bool L1 = true;                // stroke phase: at rest
    bool L2 = false;               // stroke phase: on its way
    bool L3 = false;               // stroke phase: fully back
    bool metakOut = true;          // false while a stroke carries a round out of the chamber
    bool animRun = false;          // a stroke clip is running
    bool NaKlik = false;           // the stroke came from the tool button
};

}  // namespace gr::rig
