#pragma once
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// A second action for "rel_button" of a lever gun: the lever turned by dragging it about its
// pivot, with an angle limit, instead of thrown by a swipe. It keeps its own copy of the chamber
// state; the rounds reach the shared chamber state (which the trigger and the round drag read)
// only through tool button 2's open and close strokes. Lever mode only: with `leverAction` off
// the touches are ignored (and logged once); the lever gun is the one rig that carries it.
class gizmoShotgunTest : public Behaviour {
  public:
    GR_COMPONENT(gizmoShotgunTest)
    // Its own copy of the chamber state; the trigger and the round drag read gizmoShotgun's.
    struct Shared {
        bool isOn = false;          // the pump's back-stop event is armed
        bool reloaded = false;      // the action is open with a round being fed
        bool OnceReloaded = false;  // a live round is chambered (this action's own reckoning)
        bool prstDole = false;      // a finger is on the action
        bool MaxLeftPos = false;    // tool button 2 left the action open (`sacmara`)
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, isOn, reloaded, OnceReloaded, prstDole, MaxLeftPos);
        }
    };
    static void describe(ClassBuilder<gizmoShotgunTest>& c);

    bool leverAction = true;  // lever mode: the rotary lever turns (else a pump)
    bool sacmara = false;     // tool button 2 toggles between the strokes
    bool gatling = false;     // opening with a live round chambered throws it out
    bool Transp = false;      // the tube's rounds are the sprites "MetakT1".."MetakT4"
    // The sprite of the round in the chamber, and a part moved sideways with the lever.
    Ref<Object> metakCev, objToDrag;
    float maxRotation = 40.0f;    // the lever's largest angle (degrees, 40)
    bool invertRotation = false;  // the lever turns the other way
    // Sounds: the stroke back, the stroke forward, a round falling, a case falling, the lever left
    // in between.
    SoundRef Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall, izmedju;

    float _sensitivity = 2.0f;
    glm::vec3 _mouseReference{0.0f}, _mouseOffset{0.0f}, _rotation{0.0f}, noviOffset{0.0f};
    bool _isRotating = false;
    float trenutnaRot = 0.0f;
    Ref<AnimController> repetA;
    Ref<ClipPlayer> relAnim;
    Ref<AudioSource> aud;
    Ref<Object> MetakEff, CauraEff, SmokeC;
    bool metakOut = true;
    bool NaKlik = false;

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();
    void ReloadBack();
    void ReloadFwd();
    void ReloadBackReflect();
    void ReloadFwdReflect();

    // The lever's angle about its pivot, 0 to 360 degrees.
    float angle() const;

  private:
    void turn(float degrees);
    void set_angle(float degrees);
    int count() const;
    void cev(bool on);
    Routine WaitReload();
    Routine MeciAnim();
    Routine CaureAnim();
    Routine RoundLanding();
};

// Switches the lever gun between its thrown lever and the rotary lever (a toggle on the gun's
// own view): the two actions sit on "rel_button" and one of them is enabled at a time.
class leverActionToggle : public Behaviour {
  public:
    GR_COMPONENT(leverActionToggle)
    static void describe(ClassBuilder<leverActionToggle>& c);
    Ref<Object> action;      // "rel_button"
    Ref<Object> markSwipe;   // drawn while the thrown lever is in use
    Ref<Object> markRotary;  // drawn while the rotary lever is in use
    SoundRef click;          // the toggle pressed
    bool rotary = false;     // the rotary lever is in use (else the thrown lever)
    void start() override;
    void TouchBegan();

  private:
    void show();
};

// Moves the bolt with the lever: the bolt is back by `travel` when the lever is open by
// `maxAngle` degrees, whichever way the lever was turned (its own turn and its child's).
class LeverLink : public Behaviour {
  public:
    GR_COMPONENT(LeverLink)
    static void describe(ClassBuilder<LeverLink>& c);
    Ref<Object> lever, leverChild;  // the lever and its child, whose turns add up
    float maxAngle = 48.0f;  // the lever's angle at which the bolt is fully back (degrees, 48)
    float travel = -1.0f;    // the bolt's local x at full open (world units, -1)
    void late_update() override;
};

}  // namespace gr
