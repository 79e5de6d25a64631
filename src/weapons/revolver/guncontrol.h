#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/theme_shot.h"

namespace gr {

// The revolver's cylinder on the part "skripta": six chambers (0 empty, 1 live, 2 spent), the
// cylinder angle, the counts and the request flags that the other revolver parts raise and
// this controller serves once a frame.
class guncontrol : public Behaviour, public rig::ThemeSounds {
  public:
    GR_COMPONENT(guncontrol)
    struct Shared {
        // Chamber states, one a chamber: 0 empty, 1 live cartridge, 2 spent case (0).
        int bullet1State = 0, bullet2State = 0, bullet3State = 0, bullet4State = 0,
            bullet5State = 0, bullet6State = 0;
        // Cylinder angle (degrees): chamber k under the hammer at 60 k, at the gate 30 less (60).
        int metakid = 60;
        int metakint = 0;  // occupied chambers, live and spent (0)
        // Chambers in the cylinder, from bulletnumberInt on the first frame (0).
        int bulletnumber = 0;
        bool fire = true;             // the chamber action fires (true) or loads (false)
        bool barell = true;           // while false the unlimited-ammunition refill runs (true)
        bool metakplustrig = false;   // request: insert a cartridge, raised by the loaders (false)
        bool metakminustrig = false;  // request: fire, raised by the trigger (false)
        bool moontrig = false;        // request: fill every chamber from a moon clip (false)
        bool emptytrig = false;       // request: empty the cylinder, raised by the ejector (false)
        bool prazniMetak = false;  // single action: eject the chamber at the loading gate (false)
        // Shots since the last advert request; the latch reads and resets it (0).
        int NoOfShots = 0;
        bool helpAnimRun = false;  // a hint is showing (false)
        // Chamber k (1..6).
        int& state(int k);
        int state(int k) const { return const_cast<Shared*>(this)->state(k); }
        static void describe(Fields<Shared>& f);
    };
    static void describe(ClassBuilder<guncontrol>& c);

    bool singleShot = false;  // single action: cocked by hand, loaded and emptied through a gate
    bool Serpa = false;       // the Serpa's rows of the hint and rain placements
    int bulletnumberInt = 6;  // chambers in the cylinder (6; 5 is handled too)
    int brojacmetkova = 0;    // live cartridges in the cylinder, shown in the counter (runtime)
    Ref<AudioSource> mainAudio;
    // Sources: the hammer on a spent case, on an empty chamber, the shot, the metal-theme shot, a
    // cartridge in, a moon clip in.
    Ref<AudioSource> Corak, CorakPrazni, Pucanj, PucanjMetal, Puni, moonpuni;
    SoundRef PunMetak, PrazanMetak;  // a live cartridge and a spent case dropping out
    Ref<Object> GlavniGO;            // the main part; its clip player (gunRecoilA) plays the recoil
    Ref<ClipPlayer> gunRecoilA;
    // Chamber k's cartridge head (tinted: loaded or fired).
    Ref<Object> metak1, metak2, metak3, metak4, metak5, metak6;
    // Chamber k's fired mark.
    Ref<Object> buletUsed1, buletUsed2, buletUsed3, buletUsed4, buletUsed5, buletUsed6;
    Ref<Object> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6;  // chamber k's bullet
    // The heads of the chambered cases seen behind the side view's cylinder (may be empty).
    Ref<Object> caseRims;
    Ref<Object> shell1, shell2, shell3, shell4, shell5, shell6;  // chamber k's case
    float RanRange = 1.0f;  // the last random pitch drawn (runtime, 1)
    int RanRangeSnd = 1;    // the last random clip index drawn (runtime, 1)
    // Hints and rain placement.
    Ref<Object> GO_To_Transform, player;  // the part the hint marker is made under; its transform
    // Marker positions (local, world units) of the hints at the hammer, cylinder, latch or gate,
    // cartridge and ejector.
    glm::vec2 helpHammer{0.0f}, helpBarrel{0.0f}, helpGate{0.0f}, helpBullet{0.0f}, helpEmpty{0.0f};
    Ref<AnimController> helpSanim;
    Ref<Object> RainGO, SplitGO, SplitGO2, BureRain;
    glm::vec3 StartRainRot{0.0f};  // the rain holder's starting angles (degrees)

    void on_enable() override;
    void start() override;
    void update() override;

    void PozHelp();
    void eff();

    // The operations of the chamber action, public for the parts' tests.
    void ugao();
    void ugaoSingle();
    void metakplus();
    void metakminus();
    void moon();
    void empty();
    void ZvukPucnja();
    void flash();

    // Chamber k's four indicator parts.
    Object* metak(int k) const;
    Object* buletUsed(int k) const;
    Object* bullet(int k) const;
    Object* shell(int k) const;

    void loaded_look(int k);
    void fired_look(int k);
    void full_look();

  private:
    Routine metakwait();
    Routine moonwait();
    Routine emptywait();
    Routine emptywaitSingle();
    Routine BulletFall();
    Routine ShellFall();
    Routine NeedHelp();
    Routine BarrelRainPos();
    void place_rain(int moment);
    bool wide() const;
};

// One row of the hint rules: which state the marker plays and where it goes.
enum class HintSpot { none, unchanged, hammer, barrel, gate, bullet, empty };
struct HintChoice {
    int rule = 0;       // 1..15
    std::string state;  // empty: no hint (the marker is still made)
    HintSpot spot = HintSpot::none;
};
struct HintInputs {
    bool open = false, cocked = false, half = false, gate_full = false;
    int live = 0, occupied = 0, counter = 0;
};
HintChoice choose_hint(const HintInputs& in);

// Rain holder poses. Moments: when the controller is enabled, its first frame, 0.2 s after it
// is enabled, when an ejection starts and when it ends. Kinds: Serpa, single action, other.
enum class RainMoment { enabled, first_frame, barrel_pos, eject_start, eject_end };
enum class RainKind { serpa, single, other };
struct RainPose {
    glm::vec3 angles{0.0f};
    std::optional<glm::vec3> position;
};
RainPose rain_pose(RainMoment m, RainKind k, bool wide);
// Applies a pose to the holder, if there is one.
void apply_rain_pose(Object* rain, const RainPose& p);

}  // namespace gr
