#pragma once
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The rig's panel part: a tap raises or lowers the weapon's panel, with both panel sounds.
class PanelUp : public Behaviour {
  public:
    GR_COMPONENT(PanelUp)
    struct Shared {
        bool panelOpen = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, panelOpen); }
    };
    static void describe(ClassBuilder<PanelUp>& c);
    SoundRef on, off;
    Ref<AudioSource> aud;

    void start() override;
    void TouchEnded();

  private:
    void show(const char* name, bool visible);
    void play(const SoundRef& s);
};

}  // namespace gr
