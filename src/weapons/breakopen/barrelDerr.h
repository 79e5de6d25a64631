#pragma once
#include <glm/vec2.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The tipping barrels of the two-barrel pocket pistol, on "Cev": a swipe up or left opens them,
// right or down closes them, the reload button toggles them; they move only with the latch
// lever at open. An opening with a chamber occupied offers the extraction hint.
class barrelDerr : public Behaviour {
  public:
    GR_COMPONENT(barrelDerr)
    static constexpr const char* kBarrels = "Cev";
    static constexpr const char* kHand = "touch_to_empty-chamber";
    static constexpr const char* kHintState = "HelpDoleDesno";
    struct Shared {
        bool barOpened = false;    // the barrels are open
        bool prstDole = false;     // a finger is on the barrels
        bool helpAnimRun = false;  // the extraction hint is running
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, barOpened, prstDole, helpAnimRun); }
    };
    static void describe(ClassBuilder<barrelDerr>& c);

    glm::vec2 firstPressPos{0.0f};
    SoundRef barOpen, barClosed, Locked;  // the barrels opening, closing, and the refusal
    Ref<AudioSource> sr2;
    Ref<AnimController> BA;
    Ref<Object> RainGO;
    int brojPrikaza = 0;          // how many times the extraction hint was shown (0)
    glm::vec2 helpExtract{0.0f};  // the hint's marker position (local, world units)
    Ref<Object> GO_To_Transform;  // the part under which the hint marker is made
    Ref<AnimController> helpSanim;

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();
    void ReloadBack();
    void ReloadFwd() {}
    void PozHelp();

  private:
    bool may_move();
    void open();
    void close();
    Routine restore();
    Routine opening_shake();
    Routine closing_shake();
    Routine NeedHelp();
};

}  // namespace gr
