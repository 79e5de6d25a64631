/*
 * Turns a held trigger into shots and drives what a shot shows: recoil, slide, hammer, cases,
 * smoke and count. TouchHeld limits the rate and starts trigger_sequence, which picks the trigger
 * and hammer motion and calls Pucaj. Pucaj fires or gives a dry click, then leaves the ejected
 * case, the slide's return and the held-back slide to timed routines. The chamber flag, the
 * safety, the hammer and the round count are shared state of other classes. on_enable has to find
 * the parts before a shot can show them.
 */
#include "weapons/magazine/mguntrigger.h"

#include <string>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/effects.h"
#include "rig/finger.h"
#include "rig/part_names.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/orozS.h"
#include "weapons/magazine/stoppages.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr {

namespace {

std::string see_through_name(int k) {
    return "MetakT" + std::to_string(k);
}

// Plays a clip from a normalised time at a speed; `fade` > 0 cross-fades into it.
void play_from(ClipPlayer* p, const char* clip, float from, float speed, float fade) {
    if (!p) return;
    const bool ok = fade > 0 ? p->crossfade(clip, fade) : p->play(clip);
    if (!ok) return;
    // Time and speed are set on the clip's state once it has started. A `from` of 1.0 with speed
    // -2.5 runs the clip backwards from its end; 0.0 with 3.3 runs it forwards from its start.
    if (ClipState* s = p->state(clip)) {
        s->speed = speed;
        s->set_normalized_time(from);
    }
}

}  // namespace

void mguntrigger::describe(ClassBuilder<mguntrigger>& c) {
    using T = mguntrigger;
    GR_FIELDS(c, MetakSarzer, objToMove, fireRate, lockFree, GunShot, GunShotMetal, ZombieHit1,
              ZombieHit2, ZombieHit3, ZombieHit4, ZombieHit5, ZombieAct1, ZombieAct2, ZombieAct3,
              ZombieAct4, ZombieAct5, Glass1, Glass2, Glass3, Glass4, Shells_falls, Locked,
              LockedReleased, Velo, Carvel, Tessa, Brum, Transp, Pistol, BoltBack, Oroz, panelAnim,
              MeciOff, nextFire, bulFired);
    GR_HANDLERS(c, TouchHeld, TouchEnded, triggerDoPola, triggerOdPola, triggerOdPolaDoKraja,
                GasiMetkove, BulletsOn, BulletsOff, BulletsAnim, ShellsAnim, SmokeAnim, SmokeCAnim);
    c.finds_all({rig::kSlide, kLock, rig::kCounter, rig::kCasings, rig::kRounds, rig::kSmoke,
                 rig::kPortSmoke, rig::kCaseSprite, rig::kMuzzleFlash, rig::kBarrelSmoke});
    c.finds_in_scene(rig::kAnchor);
    c.finds_in_scene(rig::kRain);
    c.finds_in_scene(rig::kRainPiece);
    // The conditions from here on mirror the branches of the run-time code, so the two must change
    // together. With no weapon flag set, for example, "PistolRecoil" is declared because Pucaj
    // falls back to it.
    c.finds(rig::kHammer, [](const T& t) { return t.Oroz; });
    c.finds(kChambered, [](const T& t) { return t.BoltBack; });
    c.finds(kPanelSlide, [](const T& t) { return !t.BoltBack || !t.Pistol || t.panelAnim; });
    c.finds(kSpring, [](const T& t) { return t.Transp; });
    c.sends(rig::kHammer, "orozBack", [](const T& t) { return t.Oroz; });
    c.plays_state(rig::kHammer, "orozFwd", [](const T& t) { return t.Oroz; });
    c.plays_clip(rig::kSlide, "rel_part_back2",
                 [](const T& t) { return t.BoltBack && t.Pistol && !t.panelAnim; });
    c.plays_clip(rig::kSlide, "rel_part_fwd2",
                 [](const T& t) { return t.BoltBack && t.Pistol && !t.panelAnim; });
    c.plays_clip(kPanelSlide, "rel_panel",
                 [](const T& t) { return !t.BoltBack || !t.Pistol || t.panelAnim; });
    c.plays_clip("trigger", "trigger_back");
    c.plays_clip("trigger", "trigger_idle");
    c.plays_clip("trigger", "trigger_lil", [](const T& t) { return t.Oroz; });
    c.plays_clip("trigger", "trigger_lil_back", [](const T& t) { return t.Oroz; });
    c.plays_clip("trigger", "trigger_idle_half", [](const T& t) { return t.Oroz; });
    c.plays_clip("trigger", "triggerDoPola", [](const T& t) { return t.Oroz; });
    c.plays_clip("trigger", "triggerOdPola", [](const T& t) { return t.Oroz; });
    c.plays_clip("trigger", "triggerOdPolaDoKraja", [](const T& t) { return t.Oroz; });
    c.plays_clip_in_scene(rig::kAnchor, "PistolRecoil",
                          [](const T& t) { return t.Velo || !(t.Carvel || t.Tessa || t.Brum); });
    c.plays_clip_in_scene(rig::kAnchor, "Carvel_Recoil",
                          [](const T& t) { return !t.Velo && t.Carvel; });
    c.plays_clip_in_scene(rig::kAnchor, "Tessa Recoil",
                          [](const T& t) { return !t.Velo && !t.Carvel && t.Tessa; });
    c.plays_clip_in_scene(rig::kAnchor, "Brum recoil",
                          [](const T& t) { return !t.Velo && !t.Carvel && !t.Tessa && t.Brum; });
    for (int k = 1; k <= kSeeThrough; ++k)
        c.finds(see_through_name(k), [](const T& t) { return t.Transp; });
}

// A missing object or component leaves an empty Ref here, which is why the methods test a part
// before they play or move it.
void mguntrigger::find_parts() {
    auto ps = [this](const char* n) {
        Object* o = find(n);
        return Ref<ParticleSystem>(o ? o->get<ParticleSystem>() : nullptr);
    };
    CauraEff = ps(rig::kCasings);
    MetakEff = ps(rig::kRounds);
    SmokeEff = ps(rig::kSmoke);
    SmokeC = ps(rig::kPortSmoke);
    Object* mp = find(rig::kAnchor);
    bta = Ref<ClipPlayer>(mp ? mp->get<ClipPlayer>() : nullptr);
    m16_go = Ref<Object>(find(kPanelSlide));
    anim2 = Ref<ClipPlayer>(m16_go ? m16_go->get<ClipPlayer>() : nullptr);
    relGO = Ref<Object>(find(rig::kSlide));
    relGOAn = Ref<ClipPlayer>(relGO ? relGO->get<ClipPlayer>() : nullptr);
    cauraGO = Ref<Object>(find(rig::kCaseSprite));
    anim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
    RainGO = Ref<Object>(find(rig::kRain));
}

void mguntrigger::on_enable() {
    // RainGO is still empty on the first enable, so place_rain looks the rain up itself; start()
    // places it again after find_parts has run.
    place_rain();
    // Pucaj refuses to fire while this shared flag is set, so a weapon without a safety clears it
    // here.
    if (lockFree) shared<swipeHoriz>().locked = false;
    // Names count from 1 and slots from 0: "MetakT1" goes to slot 0 and "MetakT28" to slot 27.
    if (Transp)
        for (int k = 1; k <= kSeeThrough; ++k)
            MetakIn[static_cast<size_t>(k - 1)] = Ref<Object>(find(see_through_name(k)));
    find_parts();
}

void mguntrigger::start() {
    Object* rel = find(rig::kSlide);
    repetirAnimator = Ref<AnimController>(rel ? rel->get<AnimController>() : nullptr);
    if (Transp) Spring = Ref<Object>(find(kSpring));
    auto& s = shared<mguntrigger>();
    s.gasiti = false;
    s.zadnjiMetak = false;
    bulFired = 0;
    s.P = 0;
    opalio_cekaj = false;
    const gizmo* g = rel ? rel->get<gizmo>() : nullptr;
    if (!g)
        rig::warn_once(app(), "mguntrigger/rel_button",
                       "the trigger finds no slide \"rel_button\"");
    // The held-back slide rests 0.1 beyond the gizmo's limit: an `XlockMax` of 0.5 gives x = 0.6,
    // and a missing gizmo gives 0.1.
    s.BoltPos = glm::vec3((g ? g->XlockMax : 0.0f) + 0.1f, 0.0f, 0.0f);
    rig::set_drawn(cauraGO, false);
    place_rain();
}

void mguntrigger::place_rain() {
    if (Object* piece = find(rig::kRainPiece)) piece->set_position({-30.0f, 30.0f, 30.0f});
    Object* rain = RainGO ? RainGO.get() : find(rig::kRain);
    if (!rain) return;
    Camera* cam = app().main_camera();
    // Splits the layouts by screen shape: 16:9 (1.78) is wide, while 3:2 (1.5) and 4:3 (1.33) are
    // not. Without a camera the narrow layout is used.
    const bool wide = cam && cam->aspect() >= 1.55f;
    struct Place {
        float yaw;
        glm::vec3 at;
    };
    Place p{};
    // The flags are tested in the same order as for the recoil in Pucaj, so both follow the same
    // weapon. With none set the rain keeps its place.
    if (Velo)
        p = wide ? Place{311.8f, {-3.84f, 1.5f, -18.0f}} : Place{335.0f, {-6.3f, 0.77f, -16.0f}};
    else if (Carvel)
        p = wide ? Place{217.1f, {11.84f, -0.65f, -23.82f}}
                 : Place{343.0f, {-3.9f, -0.42f, -12.64f}};
    else if (Tessa)
        p = wide ? Place{300.0f, {-3.06f, -0.52f, -23.11f}}
                 : Place{345.0f, {-4.66f, -0.3f, -12.64f}};
    else if (Brum)
        p = wide ? Place{214.7f, {8.63f, 1.14f, -21.89f}} : Place{340.0f, {-6.4f, 0.6f, -12.64f}};
    else
        return;
    rain->set_local_euler({0.0f, p.yaw, 0.0f});
    rain->set_local_position(p.at);
}

void mguntrigger::play_trigger(const char* clip) {
    if (auto* p = anim.get()) p->play(clip);
}

// Plays the fall and clears the shared `cocked` together, so the picture and the flag agree.
// WaitShells sets the flag again after a shot.
void mguntrigger::hammer_falls() {
    rig::play_state(find(rig::kHammer), "orozFwd");
    app().shared<orozS>().cocked = false;
}

void mguntrigger::TouchHeld() {
    if (rig::finger_down<gizmo, clip_script, swipeHoriz>(app())) return;
    if (!app().input().button_held()) return;
    if (!(time() > nextFire)) return;
    // Booked before the fire-mode tests, so a refused request uses up the interval too. With
    // `fireRate` 0.12, a request at 10.00 holds off the next until after 10.12.
    nextFire = static_cast<float>(time()) + fireRate;
    if (Pistol) {
        // This latch limits a pistol to one sequence a press; TouchEnded clears it.
        if (opalio_single_ne_pucaj_vise) return;
        opalio_single_ne_pucaj_vise = true;
    } else if (!app().shared<swipeHoriz>().auto_ && !lockFree) {
        return;
    }
    start_routine(trigger_sequence());
}

Routine mguntrigger::trigger_sequence() {
    if (auto* r = repetirAnimator.get()) r->set_enabled(false);
    Object* lock = find(kLock);
    const swipeHoriz* lever = lock ? lock->get<swipeHoriz>() : nullptr;
    if (!lever) {
        rig::warn_once(app(), "mguntrigger/lock", "the trigger finds no lever \"lock\"");
        co_return;
    }
    if (lever->openPanel && !rig::shell(app()).panel_open()) {
        play_trigger("trigger_back");
        rig::one_shot(aud, Locked);
        co_return;
    }
    // Read before Pucaj runs, because Pucaj sets `zadnjiMetak` on the last round. The trigger clip
    // has to suit the slide as it stood when the pull began.
    const bool held_back = shared<mguntrigger>().zadnjiMetak;
    if (!Oroz) {
        Pucaj();
        play_trigger("trigger_back");
        co_return;
    }
    if (app().shared<orozS>().cocked) {
        Pucaj();
        play_trigger(held_back ? "trigger_lil" : "triggerOdPolaDoKraja");
        co_return;
    }
    // Double action: the pull brings the hammer back, then lets it fall.
    play_trigger(held_back ? "trigger_lil" : "trigger_back");
    // The hammer starts back after 0.02 s and falls 0.02 s later, so the shot comes about 0.04 s
    // after the pull.
    co_await seconds(0.02f);
    send_message(find(rig::kHammer), "orozBack");
    co_await seconds(0.02f);
    hammer_falls();
    Pucaj();
}

void mguntrigger::Pucaj() {
    if (opalio_cekaj) return;
    // Keeps a second call out while a shot is being worked through. Each way out below has to
    // clear it, or later shots would stop at the test above.
    opalio_cekaj = true;
    auto& s = shared<mguntrigger>();
    auto& b = app().shared<bulletsNo>();
    const auto& g = app().shared<gizmo>();
    const bool unlimited = rig::shell(app()).unlimited_ammo();
    // The count before this shot. The tests below rely on that: 1 means the last round is being
    // fired, even after `Bullets` has been set to 0.
    const int n = b.Bullets;
    if (!g.OnceReloaded || n <= 0 || app().shared<swipeHoriz>().locked) {
        rig::one_shot(aud, Locked);
        // A dry pull drops the hammer as well, so the next pull takes the double-action path
        // unless the hammer is cocked in between.
        if (Oroz) hammer_falls();
        opalio_cekaj = false;
        return;
    }
    if (MagazineStoppages::before_shot(*this)) {  // malfunctions: a stoppage or a dud
        opalio_cekaj = false;
        return;
    }
    if (auto* r = repetirAnimator.get()) r->set_enabled(false);
    if (Oroz) hammer_falls();
    ZvukPucnja();
    rig::muzzle_effect(*this, rig::kMuzzleFlash);
    if (auto* p = SmokeEff.get()) p->emit(15);
    if (auto* p = SmokeC.get()) p->emit(15);
    s.P += 1;

    const char* recoil = "PistolRecoil";
    float speed = 1.0f;
    if (Velo) {
        speed = 1.5f;
    } else if (Carvel) {
        recoil = "Carvel_Recoil";
        speed = 1.1f;
    } else if (Tessa) {
        recoil = "Tessa Recoil";
    } else if (Brum) {
        recoil = "Brum recoil";
    }
    if (auto* p = bta.get()) {
        // Stopped first so that a quick second shot restarts the recoil from its beginning.
        p->stop(recoil);
        play_from(p, recoil, 0.0f, speed, 0.0f);
    }

    start_routine(shells_fall());
    start_routine("WaitShells", WaitShells());
    rig::set_drawn(cauraGO, false);

    // This is only the backward stroke; WaitShells runs the same clip in reverse 0.052 s later
    // (0.024 + 0.028).
    if (!BoltBack) {
        slide_clip(0.0f, 3.3f);
    } else {
        // The chambered round disappears with the shot; WaitShells draws it again if the count is
        // still above 0.
        rig::set_drawn(find(kChambered), false);
        if (n >= 2) {
            if (!Pistol)
                slide_clip(0.0f, 3.3f);
            else if (panelAnim)
                slide_clip(0.0f, 1.3f);
            else if (auto* p = relGOAn.get())
                p->play("rel_part_back2");
        } else if (n == 1 && !unlimited) {
            // With the last round gone the slide must stay at `BoltPos`, so its controller is
            // switched off before the position is written. hold_back writes it once more after
            // 0.06 s, in case something moved the slide meanwhile.
            if (Object* rel = relGO.get())
                if (auto* a = rel->get<AnimController>()) a->set_enabled(false);
            if (Object* o = objToMove.get()) o->set_local_position(s.BoltPos);
            s.zadnjiMetak = true;
            start_routine(hold_back());
            Object* top = MetakSarzer.get();
            if (top && top->active_self() && app().shared<clip_script>().clip)
                top->set_active(false);
        }
    }

    bulFired += 1;
    if (n == 1) {
        if (Transp && !app().shared<clip_script>().clip) BulletsOn();
        // Barrel smoke needs more than two thirds of a full load fired since the last smoke, and
        // shows only on a last round. With `max_bullets` 30 the limit is 20, so 21 shots are
        // enough and 20 are not.
        if (static_cast<float>(bulFired) > static_cast<float>(b.max_bullets) / 1.5f) {
            Object* parent = object()->parent();
            if (Object* sm = parent ? parent->find_child(rig::kBarrelSmoke) : nullptr)
                if (auto* p = sm->get<ParticleSystem>()) p->play();
            bulFired = 0;
        }
    }
    if (Transp) {
        // Must come before the count drops: GasiMetkove picks the sprite from the count that still
        // includes this round.
        s.gasiti = true;
        GasiMetkove();
    }
    // The last round leaves the chamber empty; with unlimited ammunition no round is used up,
    // so the chamber and the count stay as they were.
    if (n <= 1 && !unlimited) {
        app().shared<gizmo>().OnceReloaded = false;
        b.Bullets = 0;
    }
    // After the last round dec_bulets runs with the shared count already at 0, not 1.
    if (!unlimited)
        if (Object* gui = find(rig::kCounter))
            if (auto* counter = gui->get<bulletsNo>()) counter->dec_bulets();
    MagazineStoppages::after_shot(*this);  // malfunctions: one drawn for this shot holds now
    opalio_cekaj = false;
}

// Moves the "rel_panel" part with a 0.03 s cross-fade; a negative speed from 1.0 is the return
// stroke.
void mguntrigger::slide_clip(float from, float speed) {
    play_from(anim2.get(), "rel_panel", from, speed, 0.03f);
}

Routine mguntrigger::hold_back() {
    co_await seconds(0.06f);
    auto& s = shared<mguntrigger>();
    if (Object* o = objToMove.get()) o->set_local_position(s.BoltPos);
    s.zadnjiMetak = true;
}

Routine mguntrigger::shells_fall() {
    co_await seconds(0.8f);
    rig::one_shot(aud, Shells_falls);
}

// The second half of a shot: ejects the case, recocks the hammer and brings the slide forward,
// each on its own delay after Pucaj.
Routine mguntrigger::WaitShells() {
    co_await seconds(0.024f);
    if (auto* p = CauraEff.get()) p->emit(1);
    if (Oroz) {
        send_message(find(rig::kHammer), "orozBack");
        // The next pull now finds the hammer cocked and fires at once, without the double-action
        // delay.
        app().shared<orozS>().cocked = true;
    }
    if (!BoltBack) {
        co_await seconds(0.028f);
        slide_clip(1.0f, -2.5f);
        co_return;
    }
    // Pucaj has lowered the count by now. At 0 the chamber stays empty and the slide stays back.
    // Otherwise the round is drawn 0.032 s after the shot and the slide starts forward at 0.040 s.
    if (app().shared<bulletsNo>().Bullets <= 0) co_return;
    co_await seconds(0.008f);
    rig::set_drawn(find(kChambered), true);
    co_await seconds(0.008f);
    if (Pistol && panelAnim)
        slide_clip(1.0f, -1.0f);
    else if (Pistol) {
        if (auto* p = relGOAn.get()) p->play("rel_part_fwd2");
    } else
        slide_clip(1.0f, -2.5f);
}

void mguntrigger::ZvukPucnja() {
    // The glass sound follows the shot sooner than on the other families.
    rig::ShotTune tune;
    tune.glass_delay = 0.08f;
    rig::theme_shot(*this, tune, *this, {aud.get(), &GunShot, aud.get(), &GunShotMetal, aud},
                    {RanRange, RanRangeSnd});
}

void mguntrigger::TouchEnded() {
    // Until the next shot sets it again, a "GasiMetkove" message can hide a round but not turn the
    // spring.
    shared<mguntrigger>().gasiti = false;
    rig::one_shot(aud, LockedReleased);
    opalio_single_ne_pucaj_vise = false;
    if (!Oroz) {
        play_trigger("trigger_idle");
        return;
    }
    // The resting pose follows the chamber: loaded, it depends on the safety; empty, on whether
    // the slide is held back, which pairs "trigger_lil_back" with the "trigger_lil" of the pull.
    if (app().shared<gizmo>().OnceReloaded)
        play_trigger(app().shared<swipeHoriz>().locked ? "trigger_idle" : "trigger_idle_half");
    else
        play_trigger(shared<mguntrigger>().zadnjiMetak ? "trigger_lil_back" : "trigger_idle");
}

// Sent by orozS when the hammer is cocked by hand; "triggerOdPola" answers the lowering.
void mguntrigger::triggerDoPola() {
    play_trigger("triggerDoPola");
}
void mguntrigger::triggerOdPola() {
    play_trigger("triggerOdPola");
}
void mguntrigger::triggerOdPolaDoKraja() {
    play_trigger("triggerOdPolaDoKraja");
}

// Shows one round leaving the see-through magazine. The spring turns a further -1.453 degrees each
// time, so ten shots add up to -14.53, but only with a magazine in and limited ammunition.
void mguntrigger::GasiMetkove() {
    auto& s = shared<mguntrigger>();
    if (app().shared<clip_script>().clip && !rig::shell(app()).unlimited_ammo() && Transp &&
        s.gasiti)
        if (Object* sp = Spring.get())
            sp->set_local_rotation(sp->local_rotation() *
                                   glm::angleAxis(glm::radians(-1.453f), glm::vec3(0, 0, 1)));
    const int n = app().shared<bulletsNo>().Bullets;
    int hide = -1;  // index into MetakIn
    // A count of 5 hides slot 5, which is "MetakT6"; 0 hides slot 0. A count of 28 or more is past
    // the last slot and hides nothing.
    if (n == 0)
        hide = 0;
    else if (n >= 1 && n <= kSeeThrough - 1)
        hide = n;
    if (hide >= 0) rig::set_drawn(MetakIn[static_cast<size_t>(hide)], false);
}

// Undoes the sprite hiding for the `MeciOff` list and puts the spring back to 14 degrees, the
// angle from which GasiMetkove turns it on.
void mguntrigger::BulletsOn() {
    for (auto& m : MeciOff) rig::set_drawn(m, true);
    if (Transp)
        if (Object* sp = Spring.get()) sp->set_local_euler({0.0f, 0.0f, 14.0f});
}

// Leaves the spring alone; BulletsOn resets it when the sprites return.
void mguntrigger::BulletsOff() {
    for (auto& m : MeciOff) rig::set_drawn(m, false);
}

void mguntrigger::BulletsAnim() {
    if (auto* p = MetakEff.get()) p->emit(1);
}
// Emits a case without a shot, from the same particle system that WaitShells uses.
void mguntrigger::ShellsAnim() {
    if (auto* p = CauraEff.get()) p->emit(1);
}
void mguntrigger::SmokeAnim() {
    if (auto* p = SmokeEff.get()) p->emit(15);
}
void mguntrigger::SmokeCAnim() {
    if (auto* p = SmokeC.get()) p->emit(15);
}

}  // namespace gr
