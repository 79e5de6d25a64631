#pragma once
// The shot sound by theme that every trigger plays: the shot clip of the theme the shell has
// chosen, and for the zombie and glass themes the after-sounds that follow it.
#include <string>

#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "rig/parts.h"

namespace gr::rig {

// The after-sounds of the zombie and glass themes, configured on the trigger under these names.
// A trigger class derives from it, so that its fields register as the trigger's own.
struct ThemeSounds {
    SoundRef ZombieHit1, ZombieHit2, ZombieHit3, ZombieHit4, ZombieHit5;  // zombie hits, 1 of 5
    SoundRef ZombieAct1, ZombieAct2, ZombieAct3, ZombieAct4, ZombieAct5;  // zombie cries, 1 of 5
    SoundRef Glass1, Glass2, Glass3, Glass4;                              // glass breaking, 1 of 4

    static constexpr int kZombieSounds = 5;
    static constexpr int kGlassSounds = 4;
    // The n-th (1-based) sound of each kind.
    const SoundRef& zombie_hit(int n) const;
    const SoundRef& zombie_act(int n) const;
    const SoundRef& glass(int n) const;
};

// How a family pitches and times its shot. The defaults are the common values; a family states
// only where its weapons differ.
struct ShotTune {
    float low = 0.95f;           // lowest pitch of the normal and metal shot
    float themed_low = 0.97f;    // lowest pitch of the zombie and glass shot and after-sounds
    float high = 1.05f;          // highest pitch of the normal, metal and zombie shot
    float glass_high = 1.05f;    // highest pitch of the glass shot and glass sound
    float zombie_volume = 0.9f;  // volume of the zombie theme's shot (0..1)
    float glass_volume = 0.8f;   // volume of the glass theme's shot (0..1)
    float zombie_delay = 0.25f;  // s from the shot to the zombie hit
    float zombie_gap = 0.1f;     // s from the zombie hit to the zombie cry
    bool zombie_pitch = true;    // the zombie hit draws a pitch of its own (else keeps the shot's)
    float zombie_high = 1.05f;   // highest pitch of the zombie hit
    float glass_delay = 0.1f;    // s from the shot to the glass sound
    bool keep_after_pitch = false;  // the after-sounds' pitches are stored as the last pitch too
};

// Where the shot plays: the source and clip of the normal and of the metal theme (a null clip
// plays the source's own clip), and the source the after-sounds play on.
struct ShotVoices {
    AudioSource* normal = nullptr;
    const SoundRef* normal_clip = nullptr;
    AudioSource* metal = nullptr;
    const SoundRef* metal_clip = nullptr;
    Ref<AudioSource> after;
};

// What a themed shot leaves behind: the last pitch drawn and the last sound index (1-based).
struct ShotDraw {
    float& pitch;
    int& index;
};

// Plays the shot of the shell's theme on `self`'s weapon and starts its after-sounds as a
// routine of `self` (named `tail_name`, or after the function when empty).
void theme_shot(Behaviour& self, const ShotTune& tune, const ThemeSounds& sounds,
                const ShotVoices& voices, ShotDraw draw, std::string tail_name = {});

}  // namespace gr::rig
