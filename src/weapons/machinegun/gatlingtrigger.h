#pragma once
#include <array>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/particles.h"

namespace gr {

// The trigger of a belt-fed machine gun, on "trigger": automatic fire at `fireRate` while held,
// one shot a press on the selector's single-shot position, the belt of cartridges shrinking
// with the count, and the belt running out. It shares the magazine family's slide, magazine
// (in its belt mode) and selector.
class gatlingtrigger : public Behaviour {
  public:
    GR_COMPONENT(gatlingtrigger)
    struct Shared {
        bool pressed = false;       // the trigger is held
        int P = 0;                  // shots since the last advert request
        bool trig_clicked = false;  // cleared on the first frame
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, pressed, P, trig_clicked); }
    };
    static void describe(ClassBuilder<gatlingtrigger>& c);

    static constexpr int kBelt = 50;  // cartridges of a full belt
    // The short belt leaves out these cartridges (inclusive).
    static constexpr int kShortFirst = 14, kShortLast = 23;
    static constexpr const char* kLinks = "Links";
    static constexpr const char* kSmoke1 = "Smoke1";
    static constexpr const char* kBeltHolder = "clipGO";

    // Template settings.
    bool shortRed = false;      // short belt: cartridges 14 to 23 are left out when it is shown
    bool noReload = false;      // the last shot does not empty the chamber
    bool doubleBarrel = false;  // after each shot "rel_part_fwdS" goes to "rel_button"
    float fireRate = 0.12f;     // seconds between shots while the trigger is held (0.12)
    // The shot, casings falling, the refusal click, the smoking barrel.
    SoundRef GunShot, Shells_falls, Locked, SmokedBarrel;
    // Model switches choosing the recoil clip.
    bool MG1 = false, MG2 = false, MG3 = false, MG4 = false, MG5 = false, MG8 = false, MG9 = false,
         MG11 = false;

    // Run-time.
    float nextFire = 0.0f;  // engine time (seconds) of the next allowed shot (0)
    bool opalio_cekaj = false;
    bool opalio_single_ne_pucaj_vise = false;
    std::array<Ref<Object>, kBelt> MetakR{};  // "MetakR1" .. "MetakR50"
    Ref<ClipPlayer> anim;
    Ref<AudioSource> aud;
    Ref<ClipPlayer> bta;
    Ref<Object> CauraEff;
    Ref<ParticleSystem> shellseff;
    Ref<Object> smokeEff, smokeEff1, beltLinks, clipHold, cauraGO;
    Ref<Object> clip;
    Ref<ClipPlayer> clipA;
    Ref<Object> panelGO;
    Ref<ClipPlayer> panelAnim;

    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    void TouchHeld();
    void TouchEnded();
    void RedDelay();
    // Available to the templates.
    void redenikOn();
    void redenikOff();
    void shortRON();
    void trigger_back();
    void trigger_fwd();
    void smokeAnim1();

    // The shot itself (the trigger calls it; tests may too).
    void Pucaj();

  private:
    Routine Shells();
    Routine WaitShells();
    Routine WaitAnim();
    Routine ShowRed();
    Routine SmokeSound();
    Routine PozReklamu();
    void show_belt(int from, int to, bool on);
    void one_shot(const SoundRef& s);
    void emit(const Ref<Object>& o, int n);
};

}  // namespace gr
