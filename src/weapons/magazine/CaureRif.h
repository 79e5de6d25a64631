#pragma once
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/sprite.h"

namespace gr {

// A thrown-out casing: takes its picture from "ShellSprite", rings the sound of "SoundObj" and
// flies one of five clips.
class CaureRif : public Behaviour {
  public:
    GR_COMPONENT(CaureRif)
    static void describe(ClassBuilder<CaureRif>& c);
    static constexpr const char* kSprite = "ShellSprite";
    static constexpr const char* kSound = "SoundObj";
    std::shared_ptr<const Sprite> shellSprite;
    Ref<AudioSource> Gunshot;
    void start() override;
};

}  // namespace gr
