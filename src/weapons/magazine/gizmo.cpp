/*
 * Turns a drag or a button stroke of the slide into feeding, chambering and throwing out rounds. A
 * drag goes through TouchBegan, TouchDragged and TouchEnded, which act at position thresholds; the
 * button goes through ReloadBack and ReloadFwd, which play clips instead. Both paths meet in the
 * shared flags: reloaded marks a stroke that found rounds, OnceReloaded a loaded chamber, and
 * metakOut keeps one stroke from throwing out two rounds. A back stroke is offered to
 * MagazineStoppages::racked before it feeds, and feeds nothing when taken. The thresholds are
 * fractions of XlockMax and rely on it being negative, with rest at 0.
 */
#include "weapons/magazine/gizmo.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/part_names.h"
#include "rig/parts.h"
#include "rig/shakeRotate.h"
#include "rig/shell_view.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"
#include "weapons/magazine/stoppages.h"

namespace gr {

void gizmo::describe(ClassBuilder<gizmo>& c) {
    using T = gizmo;
    GR_FIELDS(c, XlockMin, XlockMax, sacmara, pistol, Transp, MetakSarzer, metakCev,
              Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall, L1, L2, L3, metakOut, animRun,
              NaKlik);
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded, ReloadBack, ReloadFwd, cockHammer);
    // The message name differs from the method because CaureAnim is the routine itself;
    // StartCaureAnim is the plain method that starts it.
    c.handler("CaureAnim", &T::StartCaureAnim);
    c.finds_all({rig::kRounds, rig::kCasings, rig::kPortSmoke, rig::kCaseSprite, rig::kTrigger,
                 rig::kCounter});
    c.plays_clip(rig::kSlide, "rel_part_back2");
    c.plays_clip(rig::kSlide, "rel_part_fwd2");
    c.plays_clip(rig::kSlide, "UbaciMetak");
    c.sends(rig::kTrigger, "triggerDoPola", [](const T& t) { return t.pistol; });
    c.sends(rig::kTrigger, "GasiMetkove", [](const T& t) { return t.Transp; });
}

void gizmo::on_enable() {
    // A missing object or component gives an empty Ref, which is why the effects test get() before
    // they emit.
    auto ps = [this](const char* n) {
        Object* o = find(n);
        return Ref<ParticleSystem>(o ? o->get<ParticleSystem>() : nullptr);
    };
    MetakEff = ps(rig::kRounds);
    CauraEff = ps(rig::kCasings);
    SmokeC = ps(rig::kPortSmoke);
}

void gizmo::start() {
    Object* p = object()->parent();
    Parent = Ref<Object>(p ? p->parent() : nullptr);
    // The drag moves the slide by the pointer's travel in world units; dividing by the scale
    // the slide's parent draws at keeps the slide under the finger on a scaled rig.
    Skala = p ? p->lossy_scale().x : object()->local_scale().x;
    // TouchDragged divides by this scale, so zero must not get through.
    if (Skala == 0.0f) Skala = 1.0f;
    animRun = false;
    NaKlik = false;
    auto& s = shared<gizmo>();
    s.MaxLeftPos = false;
    L1 = true;
    L2 = L3 = false;
    metakOut = true;
    s.prstDole = false;
    rig::set_drawn(metakCev, false);
    Object* rel = find(rig::kSlide);
    repetA = Ref<AnimController>(rel ? rel->get<AnimController>() : nullptr);
    relAnim = Ref<ClipPlayer>(rel ? rel->get<ClipPlayer>() : nullptr);
    aud = Ref<AudioSource>(rel ? rel->get<AudioSource>() : nullptr);
    if (auto* a = aud.get()) a->set_pitch(1.1f);
    // The chamber flags are shared by the whole app, so a new rig has to clear what the previous
    // one left.
    s.reloaded = false;
    s.OnceReloaded = false;
}

float gizmo::x() const {
    return object()->local_position().x;
}

int gizmo::count() const {
    return app().shared<bulletsNo>().Bullets;
}

// clip_script's Shake writes the same two shared fields, so the latest call from either class
// decides the tilt.
void gizmo::tilt(float angle, float easing) {
    auto& t = app().shared<shakeRotate>();
    t.rotate = angle;
    t.rotateFloat = easing;
}

void gizmo::sound(const SoundRef& s, float volume) {
    rig::one_shot_at(aud, s, volume);
}

// The top round of a pistol's magazine goes once the magazine has no more to give.
void gizmo::hide_top_round_if(int at_most) {
    // Besides the count, the magazine must be in; with it out, the top round that take_out has
    // just shown stays visible.
    if (!pistol || count() > at_most) return;
    Object* top = MetakSarzer.get();
    if (top && top->active_self() && app().shared<clip_script>().clip) top->set_active(false);
}

void gizmo::TouchBegan() {
    auto& s = shared<gizmo>();
    tilt(0.25f, 0.05f);
    L2 = true;
    s.isOn = true;
    s.prstDole = true;
    // The animators are switched off for the length of the drag; TouchEnded turns the object's own
    // one back on.
    if (auto* r = repetA.get()) {
        r->speed = 0.0f;
        r->set_enabled(false);
    }
    if (auto* own = object()->get<AnimController>()) own->set_enabled(false);
    lockedYPosition = 0.0f;
    Camera* cam = app().main_camera();
    if (!cam) return;
    // The slide's screen depth is kept so that pointer positions are unprojected at that same
    // depth, and the fixed y makes vertical pointer travel irrelevant.
    screenPoint = cam->world_to_screen(object()->position());
    const glm::vec2 p = app().input().pointer_position();
    const glm::vec3 w = cam->screen_to_world({p.x, lockedYPosition, screenPoint.z});
    // Remembers the gap between slide and pointer, so the slide does not jump to the finger when
    // grabbed.
    offset = object()->local_position() - w;
}

void gizmo::TouchDragged() {
    auto& s = shared<gizmo>();
    auto& trig = app().shared<mguntrigger>();
    s.prstDole = true;
    if (!sacmara) {
        if (Camera* cam = app().main_camera()) {
            const glm::vec2 p = app().input().pointer_position();
            const glm::vec3 w = cam->screen_to_world({p.x, lockedYPosition, screenPoint.z});
            // With Skala at 0.5, a pointer moved 0.4 units back from rest gives -0.4 / 0.5 = -0.8,
            // the full travel. A held-back slide uses a fixed factor instead. The result may lie
            // outside the travel until update() clamps it.
            const glm::vec3 to = trig.zadnjiMetak ? (w + offset) * 1.25f : (w + offset) / Skala;
            object()->set_local_position(to);
        }
    }
    const float px = x();
    const int n = count();
    // With XlockMax at -0.8 this is -0.72. Clearing animRun lets a second feed clip play on the
    // way forward.
    if (px <= 0.9f * XlockMax && !s.MaxLeftPos) {
        s.MaxLeftPos = true;
        animRun = false;
    }
    // Past -0.16 on the way back, a chambered round is shown leaving: the feed clip runs in
    // reverse from its end. animRun limits it to one start.
    if (px <= 0.2f * XlockMax && !s.MaxLeftPos && !animRun && s.OnceReloaded && n > 0) {
        rig::set_drawn(metakCev, true);
        if (auto* r = relAnim.get())
            if (r->crossfade("UbaciMetak", 0.05f))
                if (ClipState* st = r->state("UbaciMetak")) {
                    st->speed = -1.5f;
                    st->set_normalized_time(1.0);
                }
        animRun = true;
    }
    // From -0.288 up to -0.1 the back-stop event is disarmed and metakOut is cleared, so the next
    // full stroke may throw out a round again.
    if (px >= 0.36f * XlockMax && px < XlockMin - 0.1f) {
        s.isOn = false;
        L1 = L3 = false;
        L2 = true;
        metakOut = false;
    }
    if (px >= 0.63f * XlockMax && px < 0.36f * XlockMax) {
        s.isOn = false;
        tilt(0.52f, 0.016f);
    }
    // Between -0.616 and -0.504 the back-stop event is armed. For a pistol already past the 0.9
    // mark, this is the return, and the feed clip runs forward.
    if (px >= 0.77f * XlockMax && px <= 0.63f * XlockMax) {
        s.isOn = true;
        L3 = true;
        L1 = L2 = false;
        hide_top_round_if(1);
        if (s.MaxLeftPos && !animRun && pistol) {
            if (auto* r = relAnim.get())
                if (r->crossfade("UbaciMetak", 0.05f))
                    if (ClipState* st = r->state("UbaciMetak")) {
                        st->speed = 1.5f;
                        st->set_normalized_time(0.0);
                    }
            hide_top_round_if(1);
            animRun = true;
        }
        if (count() > 0 && s.OnceReloaded) rig::set_drawn(metakCev, true);
        tilt(0.88f, 0.016f);
    }
    // Clearing isOn inside makes the event fire once while the slide is held at the stop; it must
    // be armed again before it can repeat.
    if (s.isOn && px <= XlockMax) {
        if (pistol) cockHammer();
        L1 = true;
        L2 = L3 = false;
        s.MaxLeftPos = true;
        sound(Gun_Reload_Back, 0.7f);
        s.isOn = false;
        tilt(1.1f, 0.03f);
        if (MagazineStoppages::racked(*this)) return;  // malfunctions: a drill's stroke
        // Setting reloaded here makes the general feed below skip this stroke. The sprite message
        // goes out only if the chamber was empty and the panel is open.
        if (count() == 28 && !s.reloaded) {
            s.reloaded = true;
            if (Transp && rig::shell(app()).panel_open() && !s.OnceReloaded) {
                trig.gasiti = true;
                send_message(find(rig::kTrigger), "GasiMetkove");
            }
            rig::set_drawn(metakCev, true);
        }
        // A loaded chamber is emptied first, then refilled from what is left. The count is read
        // afresh at each test, so if throwing out the last round brings it to 0, nothing is fed
        // and OnceReloaded stays false.
        if (count() >= 1) {
            if (s.OnceReloaded && !metakOut && rig::shell(app()).panel_open()) {
                metakOut = true;
                start_routine("MeciAnim", MeciAnim());
                start_routine(round_lands());
                if (Object* gui = find(rig::kCounter))
                    if (auto* b = gui->get<bulletsNo>()) b->dec_bulets();
                s.OnceReloaded = false;
            }
            if (count() >= 1 && !s.reloaded) {
                s.reloaded = true;
                rig::set_drawn(metakCev, true);
            }
        }
        if (count() >= 1 && s.reloaded) s.OnceReloaded = true;
    }
    // update() clamps x to XlockMin, so this strict test is met when a drag has just pushed the
    // slide beyond rest, before the next clamp.
    if (px > XlockMin) {
        tilt(0.0f, 0.03f);
        L3 = true;
        L1 = L2 = false;
        metakOut = false;
        s.MaxLeftPos = false;
        animRun = false;
        trig.zadnjiMetak = false;
        hide_top_round_if(0);
        // If isOn is still set, the slide has not come forward from a stroke, and the closing
        // sound is not repeated.
        if (!s.isOn) {
            sound(Gun_Reload_Fwd, 0.45f);
            s.reloaded = false;
        }
        s.isOn = true;
        if (count() >= 1 && s.reloaded) s.OnceReloaded = true;
    }
}

void gizmo::update() {
    auto& s = shared<gizmo>();
    const float px = MagazineStoppages::slide_rest(*this, x());  // malfunctions: held short
    // Backs up TouchDragged when a quick drag jumps over a zone: between about -0.31 and -0.05 the
    // back-stop event is disarmed.
    if (XlockMax / 2.61f < px && px < XlockMin - 0.05f && s.isOn) {
        L2 = true;
        L1 = L3 = false;
        s.isOn = false;
    }
    // Between -0.8 and -0.625 the event is armed. The strict lower bound leaves out a slide
    // resting exactly on the stop, which would otherwise fire again at the next drag.
    if (XlockMax < px && px < XlockMax / 1.28f && !s.isOn) {
        L3 = true;
        L1 = L2 = false;
        s.isOn = true;
    }
    // std::clamp needs XlockMax to be no greater than XlockMin. Fixing y and z at 0 keeps the
    // slide on its axis whatever the drag wrote.
    object()->set_local_position({std::clamp(px, XlockMax, XlockMin), 0.0f, 0.0f});
}

void gizmo::TouchEnded() {
    auto& s = shared<gizmo>();
    const float px = x();
    if (px < XlockMin - 0.12f) s.isOn = false;
    s.prstDole = false;
    if (!sacmara) {
        if (auto* own = object()->get<AnimController>()) {
            own->set_enabled(true);
            own->speed = 1.0f;
        }
        metakOut = false;
        s.MaxLeftPos = false;
    }
    // The stroke's feed is used up here: reloaded is cleared so that it cannot count for the next
    // stroke as well.
    if (count() >= 1 && s.reloaded) {
        s.reloaded = false;
        s.OnceReloaded = true;
    }
    // Released within 0.02 of the stop, below -0.78 by default, the slide runs forward by its clip
    // and is no longer held back.
    if (px < XlockMax + 0.02f) {
        tilt(0.0f, 0.03f);
        if (!sacmara) {
            if (count() > 0 && s.OnceReloaded) rig::set_drawn(metakCev, true);
            if (auto* r = relAnim.get()) r->play("rel_part_fwd2");
            app().shared<mguntrigger>().zadnjiMetak = false;
            hide_top_round_if(1);
            animRun = true;
        }
    }
    // isOn is false when the slide was let go more than 0.12 from rest, so a slide released at
    // rest after an untouched press stays silent.
    if (!s.isOn && !sacmara) sound(Gun_Reload_Fwd, L2 ? 0.2f : L3 ? 0.45f : 0.7f);
    tilt(0.0f, 0.055f);
    start_routine(chamber_sprite());
    MagazineStoppages::keep_chamber(*this);  // malfunctions
}

// Hides the chamber sprite after the slide closes: at once for L2, after 0.05 s for L3. The last
// step hides it in every case and frees animRun for the next clip.
Routine gizmo::chamber_sprite() {
    if (L2) rig::set_drawn(metakCev, false);
    if (L3) {
        co_await seconds(0.05f);
        rig::set_drawn(metakCev, false);
    }
    co_await seconds(0.4f);
    rig::set_drawn(metakCev, false);
    animRun = false;
}

void gizmo::ReloadBack() {
    auto& s = shared<gizmo>();
    NaKlik = true;
    if (!sacmara) {
        // A held-back slide has no back stroke left to make; it is only nudged past BoltPos, and
        // the ReloadFwd that follows releases it.
        if (app().shared<mguntrigger>().zadnjiMetak) {
            if (Object* rel = find(rig::kSlide))
                rel->set_local_position(app().shared<mguntrigger>().BoltPos * 1.05f);
            return;
        }
        ReloadBackReflect();
        return;
    }
    // In shotgun mode MaxLeftPos remembers which end the slide is at, so a press with it already
    // back strokes it forward. ReloadFwd does nothing unless it is back.
    if (s.MaxLeftPos) {
        ReloadFwdReflect();
    } else {
        ReloadBackReflect();
        s.MaxLeftPos = true;
    }
}

void gizmo::ReloadFwd() {
    NaKlik = false;
    if (!(sacmara && !shared<gizmo>().MaxLeftPos)) ReloadFwdReflect();
}

void gizmo::ReloadBackReflect() {
    auto& s = shared<gizmo>();
    if (auto* own = object()->get<AnimController>()) own->set_enabled(false);
    if (s.OnceReloaded && count() >= 1) rig::set_drawn(metakCev, true);
    if (auto* r = relAnim.get()) r->play("rel_part_back2");
    sound(Gun_Reload_Back, aud ? aud.get()->volume : 1.0f);
    tilt(0.88f, 0.016f);
    if (MagazineStoppages::racked(*this)) {  // malfunctions: a drill's stroke
        if (pistol) cockHammer();
        return;
    }
    // Tested before OnceReloaded is set below, so only a round chambered before this stroke is
    // thrown out. ReloadBack sets MaxLeftPos after this call, so a shotgun's stroke passes the
    // test too.
    if (count() >= 1 && s.OnceReloaded && !s.MaxLeftPos) start_routine("WaitReload", WaitReload());
    if (pistol) {
        cockHammer();
        s.reloaded = true;
    }
    if (count() >= 1) s.reloaded = true;
    if (count() >= 1 && s.reloaded) s.OnceReloaded = true;
}

void gizmo::ReloadFwdReflect() {
    auto& s = shared<gizmo>();
    if (auto* r = relAnim.get()) r->play("rel_part_fwd2");
    if (pistol && count() <= 1) {
        Object* top = MetakSarzer.get();
        if (top && top->active_self() && app().shared<clip_script>().clip) top->set_active(false);
    }
    sound(Gun_Reload_Fwd, aud ? aud.get()->volume : 1.0f);
    s.MaxLeftPos = false;
    s.reloaded = false;
    tilt(0.0f, 0.055f);
    metakOut = false;
    app().shared<mguntrigger>().zadnjiMetak = false;
    if (count() >= 1) {
        rig::set_drawn(metakCev, true);
        // ReloadBack skips the back stroke for a held-back slide, so a pistol given a fresh
        // magazine chambers its round here.
        if (pistol) s.OnceReloaded = true;
    }
    MagazineStoppages::keep_chamber(*this);  // malfunctions
}

void gizmo::cockHammer() {
    auto& h = app().shared<orozS>();
    Object* t = find(rig::kTrigger);
    const mguntrigger* trig = t ? t->get<mguntrigger>() : nullptr;
    // Needs a trigger with Oroz set and a hammer not yet cocked, so repeated strokes send orozBack
    // once per cocking.
    if (h.cocked || !trig || !trig->Oroz) return;
    send_message(find(rig::kHammer), "orozBack");
    h.cocked = true;
    if (!app().shared<mguntrigger>().zadnjiMetak) send_message(t, "triggerDoPola");
}

Routine gizmo::WaitReload() {
    // The short wait lets ReloadBackReflect finish setting its flags first. With unlimited ammo
    // the round is still thrown out, but the count is not lowered.
    co_await seconds(0.0001f);
    if (!metakOut && rig::shell(app()).panel_open()) {
        metakOut = true;
        start_routine("MeciAnim", MeciAnim());
        start_routine(round_lands());
        if (!rig::shell(app()).unlimited_ammo())
            if (Object* gui = find(rig::kCounter))
                if (auto* b = gui->get<bulletsNo>()) b->dec_bulets();
    }
}

Routine gizmo::MeciAnim() {
    if (Transp && rig::shell(app()).panel_open()) {
        app().shared<mguntrigger>().gasiti = true;
        send_message(find(rig::kTrigger), "GasiMetkove");
    }
    co_await seconds(0.01f);
    if (auto* p = MetakEff.get()) p->emit(1);
    rig::set_drawn(metakCev, false);
    rig::set_drawn(find(rig::kCaseSprite), false);
    // Both callers lower the count before this wait is over, so 0 here means the last round has
    // gone and the flags set by the stroke must be cleared.
    if (count() == 0) {
        auto& s = shared<gizmo>();
        s.reloaded = false;
        s.OnceReloaded = false;
    }
    co_await seconds(0.05f);
}

Routine gizmo::round_lands() {
    co_await seconds(0.8f);
    sound(Bull_Fall, 0.5f);
}

void gizmo::StartCaureAnim() {
    start_routine("CaureAnim", CaureAnim());
}

// The casing and five smoke particles leave 0.19 s after the message, and the landing sounds a
// second later. Setting metakOut marks this cycle's ejection as done.
Routine gizmo::CaureAnim() {
    co_await seconds(0.17f);
    co_await seconds(0.02f);
    rig::set_drawn(metakCev, false);
    rig::set_drawn(find(rig::kCaseSprite), false);
    if (auto* p = CauraEff.get()) p->emit(1);
    if (auto* p = SmokeC.get()) p->emit(5);
    metakOut = true;
    co_await seconds(1.0f);
    sound(Shell_Fall, 0.5f);
}

}  // namespace gr
