#pragma once
// A loose part that a finger carries to the weapon: a round, a flare, a powder flask, a ball. It
// follows the finger a little in front of where it rests, knows whether it is over the volume it
// is dropped on, and on release is taken in or refused with a click.
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr::rig {

// The tag of the trigger volume a loose round is dropped on: a chamber, a loading gate, the
// muzzle.
inline constexpr const char* kChamberTag = "cev";
// How much nearer the camera than its depth a carried part follows the finger (world units).
inline constexpr float kCarryLift = 1.5f;

// Puts `o` under the pointer, `depth` world units in front of the main camera; without a main
// camera it stays where it is.
void follow_pointer(App& app, Object* o, float depth);

// What every loose part configures and keeps. A part class derives from it, so that its fields
// register as the part's own.
struct LooseFields {
    float distance = 20.0f;  // the part's depth in front of the camera (world units, 20)
    bool entered = false;    // over the volume it is dropped on
    SoundRef grenadeIn;      // played when the part is taken in
    SoundRef PatronOff;      // played when the part is refused
    Ref<AudioSource> grA;    // the part's own sound source
};

}  // namespace gr::rig
