#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/slide_drag.h"

namespace gr {

// The action of the tube-fed long guns, on "rel_button": the lever by swipe, the pump by drag,
// both by tool button 2. Opening feeds the next round from the tube into the chamber, throws
// out the fired case the trigger left there and, on the lever gun, cocks the hammer, which is
// locked while the lever is open.
class gizmoShotgun : public Behaviour, public rig::SlideDragFields {
  public:
    GR_COMPONENT(gizmoShotgun)
    static constexpr const char* kLever = "Repertir";
    static constexpr const char* kHammer = "oroz";
    struct Shared {
        bool OnceReloaded = false;  // a live round is chambered
        bool reloaded = false;      // the action is open with a round being fed: no shot
        bool MaxLeftPos = false;    // the pump went 0.9 of the way back and is not home yet
        bool prstDole = false;      // a finger is on the action
        bool leverOpen = false;     // the lever is open (the hammer is locked)
        bool isOn = false;          // the pump's back-stop event is armed
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, OnceReloaded, reloaded, MaxLeftPos, prstDole, leverOpen, isOn);
        }
    };
    static void describe(ClassBuilder<gizmoShotgun>& c);

    // Local x of the action at rest, the forward end of travel (world units, 0).
    float XlockMin = 0.0f;
    float XlockMax = -1.0f;    // local x of the action fully back, below XlockMin (world units, -1)
    bool leverAction = false;  // lever mode: the action is a lever swiped open and shut
    bool sacmara = false;      // tool button 2 toggles between the strokes
    bool gatling = false;      // opening with a live round chambered throws it out
    bool Transp = false;       // the tube's rounds are the sprites "MetakT1".."MetakT4"
    bool invert = false;       // the lever's swipe goes the other way
    bool vertical = false;     // the lever takes only upward and downward swipes
    Ref<Object> metakCev;      // the sprite of the round in the chamber

    Ref<Object> MetakEff, CauraEff, SmokeC;
    bool desno = true;
    bool done = false;
    glm::vec2 firstPressPos{0.0f}, secondPressPos{0.0f}, currentSwipe{0.0f};

    void on_enable() override;
    void start() override;
    void update() override;
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();
    void ReloadBack();
    void ReloadFwd();
    void ReloadBackReflect();
    void ReloadFwdReflect();

    // The tube's rounds on a see-through tube, for a count at opening.
    static void tube_sprites(Behaviour& part, int n);
    // After the action has been let go: an advert once enough shots have been fired.
    static void advert_check(Behaviour& part);

  private:
    void only(bool l1, bool l2, bool l3) { L1 = l1, L2 = l2, L3 = l3; }
    float x() const;
    glm::vec3 pointer_local() const;
    int count() const;
    void dec_count();
    void cev(bool on);
    Routine SettleOpen();
    Routine SettleClosed();
    Routine WaitReload();
    Routine MeciAnim();
    Routine CaureAnim();
    Routine RoundLanding();
    Routine ChamberSprite(bool now, bool later);
};

}  // namespace gr
