#pragma once
#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

// Plays its clip through the sound source on its object when told "Play" (a button bound in a
// scene file, a clip event).
class SoundPlayer : public Behaviour {
  public:
    GR_COMPONENT(SoundPlayer)
    static void describe(ClassBuilder<SoundPlayer>& c) {
        GR_FIELDS(c, clip);
        GR_HANDLERS(c, Play);
    }
    SoundRef clip;
    void Play() {
        if (auto* src = object()->get<AudioSource>()) src->play_one_shot(clip);
    }
};

}  // namespace gr
