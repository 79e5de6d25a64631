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
        bool prstDole = false;  // a finger is down on the hammer
        bool cock = false;      // the hammer is (or the revolver counts as) cocked
        bool halfcock = false;  // single action: the hammer is at half cock
        // Single action: full cock was reached by hand (only then a pull fires).
        bool backtrig1 = false;
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, prstDole, cock, halfcock, backtrig1);
        }
    };
    static void describe(ClassBuilder<backtriger>& c);

    Ref<AudioSource> BTrigerAudio, BTrigerAudioRel;  // the cocking click and the hammer's release
    bool Colt = false;        // Colt double action: a press cocks the hammer, the next lowers it
    bool singleShot = false;  // single action: half cock, full cock, then down again

    void start() override;
    void TouchBegan();
    void TouchEnded();

  private:
    Routine DeCock();
};

}  // namespace gr
