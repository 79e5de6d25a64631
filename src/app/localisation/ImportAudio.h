#pragma once
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

// The start-up component: loads the language of the system locale and the effect sounds, and
// stays for the whole run.
class ImportAudio : public Behaviour {
  public:
    GR_COMPONENT(ImportAudio)
    struct Shared {
        // The object marked in awake to survive scene loads; a change of scene must spare it
        // (and the text manager's Instance).
        Ref<Object> kept;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, kept); }
    };
    static void describe(ClassBuilder<ImportAudio>& c) { GR_FIELDS(c, SndToLoad); }

    static constexpr std::string_view kEffectFolder = "scene_gun/Media_Effect/";

    // Every effect sound, in the order of their asset paths; filled on the first frame.
    std::vector<SoundRef> SndToLoad;

    void awake() override;
    void on_enable() override;
    void start() override;

  private:
    bool duplicate_ = false;
};

}  // namespace gr
