#pragma once
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/particles.h"
#include "rig/slide_drag.h"

namespace gr {

// The slide or charging handle of the magazine-fed weapons, on "rel_button": dragged back and
// let go, or worked by tool button 2. It owns the chamber: pulling back with rounds feeds one,
// pulling back with one chambered and the panel open throws that live round out.
class gizmo : public Behaviour, public rig::SlideDragFields {
  public:
    GR_COMPONENT(gizmo)
    struct Shared {
        bool OnceReloaded = false;  // a round is in the chamber
        bool reloaded = false;      // this stroke passed the back stop with rounds available
        bool prstDole = false;      // the slide is pressed
        bool isOn = false;          // the back-stop event is armed
        bool MaxLeftPos = false;    // the slide was at least 0.9 of the way back this stroke
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, OnceReloaded, reloaded, prstDole, isOn, MaxLeftPos);
        }
    };
    static void describe(ClassBuilder<gizmo>& c);

    // Template settings.
    float XlockMin = 0.0f;   // local x at rest, the forward end of travel (world units, 0)
    float XlockMax = -0.8f;  // local x fully back, below XlockMin (world units, -0.8)
    // Shotgun mode: the slide keeps still and tool button 2 strokes it back or forward.
    bool sacmara = false;
    // A pistol: the slide cocks the hammer and the button's forward stroke chambers.
    bool pistol = false;
    bool Transp = false;  // see-through magazine: the first feed from 28 rounds updates its sprites
    Ref<Object> MetakSarzer;  // the round drawn on top of the magazine
    Ref<Object> metakCev;     // the sprite of the round in the chamber

    // Run-time.
    Ref<Object> Parent;
    float Skala = 1.0f;
    Ref<ParticleSystem> MetakEff, CauraEff, SmokeC;

    void on_enable() override;
    void start() override;
    void update() override;

    void TouchBegan();
    void TouchDragged();
    void TouchEnded();
    void ReloadBack();
    void ReloadFwd();
    void cockHammer();
    void StartCaureAnim();

  private:
    friend struct MagazineStoppages;  // malfunctions: the drills work the slide's parts
    float x() const;
    int count() const;
    void tilt(float angle, float easing);
    void sound(const SoundRef& s, float volume);
    void hide_top_round_if(int at_most);
    void ReloadBackReflect();
    void ReloadFwdReflect();
    void throw_live_round(bool decrement);
    Routine WaitReload();
    Routine MeciAnim();
    Routine CaureAnim();
    Routine round_lands();
    Routine chamber_sprite();
};

}  // namespace gr
