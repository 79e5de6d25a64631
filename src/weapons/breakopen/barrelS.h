#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The flare pistol's barrel "Cev": a tap or the reload button breaks it open or closes it; the
// first opening after a shot throws the spent case out and brings a fresh flare back.
class barrelS : public Behaviour {
  public:
    GR_COMPONENT(barrelS)
    static constexpr const char* kBarrel = "Cev";
    static constexpr const char* kLatch = "Otvarac";
    static constexpr const char* kCartridge = "Granata";
    static constexpr const char* kgPart = "gPart";
    struct Shared {
        bool barOpened = false;  // the barrel is open
        bool animRun = false;    // the shell-out is running; the barrel does not move meanwhile
        bool prstDole = false;   // a finger is on the barrel
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, barOpened, animRun, prstDole); }
    };
    static void describe(ClassBuilder<barrelS>& c);

    // Sounds: the barrel opening, closing, a case falling, the cartridge out, and Locked (never
    // played).
    SoundRef barOpen, barClosed, Grenade_Fall, grenadeOut, Locked;
    Ref<AnimController> otvA;
    Ref<AudioSource> sr2;
    Ref<AnimController> BA;
    Ref<Object> RainGO;

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();
    void ReloadBack();
    void ReloadFwd() {}

  private:
    void toggle();
    Routine restore();
    Routine opening_shake();
    Routine closing_shake();
    Routine shell_out();
    Routine hide_part();
    Routine latch_close();
};

}  // namespace gr
