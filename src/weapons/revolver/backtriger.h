#pragma once
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The revolver hammer "Oroz": half and full cock by hand (single action), cocked and lowered
// by presses (Colt), or cocked with a hammer that springs back on release (lever kind). It turns
// the cylinder by the angle rules; the trigger reads its flags.
class backtriger : public Behaviour {
  public:
    GR_COMPONENT(backtriger)
    struct Shared {
        bool prstDole = false;
        bool cock = false;
        bool halfcock = false;
        bool backtrig1 = false;
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, prstDole, cock, halfcock, backtrig1);
        }
    };
    static void describe(ClassBuilder<backtriger>& c);

    Ref<AudioSource> BTrigerAudio, BTrigerAudioRel;
    bool Colt = false;
    bool singleShot = false;

    void start() override;
    void TouchBegan();
    void TouchEnded();

  private:
    Routine DeCock();
};

}  // namespace gr
