#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/particles.h"
#include "rig/theme_shot.h"

namespace gr {

// The trigger of the magazine-fed weapons, on "trigger": fire requests, the shot and its
// effects, the slide lock after the last round, the see-through magazine and the count.
class mguntrigger : public Behaviour, public rig::ThemeSounds {
  public:
    GR_COMPONENT(mguntrigger)
    struct Shared {
        bool zadnjiMetak = false;  // the slide is held back after the last round
        glm::vec3 BoltPos{0.0f};   // local position of the held-back slide
        bool gasiti = false;       // the next "GasiMetkove" may turn the magazine spring
        int P = 0;                 // shots since the last advert request
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, zadnjiMetak, BoltPos, gasiti, P); }
    };
    static void describe(ClassBuilder<mguntrigger>& c);

    static constexpr int kSeeThrough = 28;  // round sprites of the see-through magazine
    static constexpr const char* kPanelSlide = "rel_panel";
    static constexpr const char* kLock = "lock";
    static constexpr const char* kChambered = "Metak";
    static constexpr const char* kSpring = "Opruga";

    // Template settings.
    Ref<Object> MetakSarzer;  // the round drawn on top of the magazine
    Ref<Object> objToMove;    // the slide held back after the last round
    float fireRate = 0.12f;   // seconds between two fire requests while the trigger is held (0.12)
    bool lockFree = false;    // the weapon has no safety: it fires with the lock anywhere
    SoundRef GunShot, GunShotMetal;  // the shot, and the metal theme's shot
    // A case landing, the dry click, the trigger released.
    SoundRef Shells_falls, Locked, LockedReleased;
    // Which weapon: its recoil clip and rain placement (the first set decides).
    bool Velo = false, Carvel = false, Tessa = false, Brum = false;
    // See-through magazine: rounds "MetakT1".."MetakT28" and the spring "Opruga".
    bool Transp = false;
    bool Pistol = false;     // one shot a press (else shots repeat every fireRate while held)
    bool BoltBack = false;   // the slide cycles each shot and locks back after the last round
    bool Oroz = false;       // the weapon has an exposed hammer ("Oroz")
    bool panelAnim = false;  // a pistol's slide stroke is the "rel_panel" clip
    std::vector<Ref<Object>> MeciOff;  // the sprites BulletsOn shows and BulletsOff hides

    // Run-time.
    float nextFire = 0.0f;  // engine time (seconds) before which no fire request is taken (0)
    bool opalio_cekaj = false;
    bool opalio_single_ne_pucaj_vise = false;
    int bulFired = 0;  // shots since the last barrel smoke (0)
    float RanRange = 1.0f;
    int RanRangeSnd = 0;
    std::array<Ref<Object>, kSeeThrough> MetakIn{};
    Ref<Object> Spring, RainGO;
    Ref<ParticleSystem> CauraEff, MetakEff, SmokeEff, SmokeC;
    Ref<ClipPlayer> bta;
    Ref<Object> m16_go;
    Ref<ClipPlayer> anim2;
    Ref<Object> relGO;
    Ref<ClipPlayer> relGOAn;
    Ref<Object> cauraGO;
    Ref<ClipPlayer> anim;
    Ref<AudioSource> aud;
    Ref<AnimController> repetirAnimator;

    void on_enable() override;
    void start() override;

    void TouchHeld();
    void TouchEnded();
    void triggerDoPola();
    void triggerOdPola();
    void triggerOdPolaDoKraja();
    void GasiMetkove();
    void BulletsOn();
    void BulletsOff();
    void BulletsAnim();
    void ShellsAnim();
    void SmokeAnim();
    void SmokeCAnim();

    // The shot itself (the trigger sequence calls it; tests may too).
    void Pucaj();
    void ZvukPucnja();

  private:
    friend struct MagazineStoppages;  // malfunctions: the stoppages play the trigger's parts
    Routine trigger_sequence();
    Routine WaitShells();
    Routine hold_back();
    Routine shells_fall();
    void find_parts();
    void place_rain();
    void hammer_falls();
    void play_trigger(const char* clip);
    void slide_clip(float from, float speed);
};

}  // namespace gr
