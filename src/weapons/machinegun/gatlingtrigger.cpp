/*
 * Fires the gun while the trigger is held and keeps the drawn belt in step with the round count.
 * TouchHeld paces the shots and chooses between single and automatic fire, Pucaj tests whether the
 * round can go and sets off its effects, and routines play the delayed parts. Count, chamber, belt
 * and safety live in the shared state of bulletsNo, gizmo, clip_script, swipeHoriz and kalasLock,
 * read afresh at each attempt. on_enable must run before start, which draws the belt through the
 * references found there.
 */
#include "weapons/machinegun/gatlingtrigger.h"

#include <string>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/effects.h"
#include "rig/finger.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/machinegun/stoppages.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr {

namespace {

std::string belt_name(int k) {
    return "MetakR" + std::to_string(k);
}

// Plays a clip from a normalised time at a speed, cross-faded.
void crossfade_from(ClipPlayer* p, const char* clip, float from, float speed) {
    // Start point and speed are set only once the cross-fade has been accepted; a missing player
    // or a refused clip leaves everything as it was.
    if (!p || !p->crossfade(clip, 0.03f)) return;
    if (ClipState* s = p->state(clip)) {
        s->speed = speed;
        s->set_normalized_time(from);
    }
}

struct Recoil {
    const char* clip;
    float pitch;  // 0: the sound source's pitch is left as it is
};

}  // namespace

void gatlingtrigger::describe(ClassBuilder<gatlingtrigger>& c) {
    using T = gatlingtrigger;
    GR_FIELDS(c, shortRed, noReload, doubleBarrel, fireRate, nextFire, GunShot, Shells_falls,
              Locked, SmokedBarrel, MG1, MG2, MG3, MG4, MG5, MG8, MG9, MG11);
    GR_HANDLERS(c, TouchHeld, TouchEnded, RedDelay, redenikOn, redenikOff, shortRON, trigger_back,
                trigger_fwd, smokeAnim1);
    c.finds(kSlide);
    c.finds(kMagazine);
    c.finds(kCounter);
    c.finds(kCasings);
    c.finds(kLinks);
    c.finds(kSmoke);
    c.finds(kSmoke1);
    c.finds(kBeltHolder);
    c.finds(kCasingSprite);
    c.finds(kFlash);
    c.finds(kBarrelSmoke);
    c.finds_in_scene(kAnchor);
    c.plays_state(kMagazine, "clip_down");
    c.sends(kSlide, "rel_part_fwdS", [](const T& t) { return t.doubleBarrel; });
    c.plays_clip("trigger", "trigger_back");
    c.plays_clip("trigger", "trigger_idle");
    // These conditions repeat the order of the recoil choice in Pucaj: MG9, MG3, MG4, MG5, MG11,
    // MG1, MG2, MG8, then plain "recoil". With MG9 and MG3 both set, only "mg9recoil" is declared,
    // and only it is played. A new model switch has to take the same place in both lists.
    c.plays_clip_in_scene(kAnchor, "mg9recoil", [](const T& t) { return t.MG9; });
    c.plays_clip_in_scene(kAnchor, "mg3recoil", [](const T& t) { return !t.MG9 && t.MG3; });
    c.plays_clip_in_scene(kAnchor, "mg4recoil",
                          [](const T& t) { return !t.MG9 && !t.MG3 && t.MG4; });
    c.plays_clip_in_scene(kAnchor, "mg5recoil",
                          [](const T& t) { return !t.MG9 && !t.MG3 && !t.MG4 && t.MG5; });
    c.plays_clip_in_scene(kAnchor, "mg11recoil", [](const T& t) {
        return !t.MG9 && !t.MG3 && !t.MG4 && !t.MG5 && t.MG11;
    });
    c.plays_clip_in_scene(kAnchor, "mg1recoil", [](const T& t) {
        return !t.MG9 && !t.MG3 && !t.MG4 && !t.MG5 && !t.MG11 && t.MG1;
    });
    c.plays_clip_in_scene(kAnchor, "mg2recoil", [](const T& t) {
        return !t.MG9 && !t.MG3 && !t.MG4 && !t.MG5 && !t.MG11 && !t.MG1 && t.MG2;
    });
    c.plays_clip_in_scene(kAnchor, "mg8recoil", [](const T& t) {
        return !t.MG9 && !t.MG3 && !t.MG4 && !t.MG5 && !t.MG11 && !t.MG1 && !t.MG2 && t.MG8;
    });
    c.plays_clip_in_scene(kAnchor, "recoil", [](const T& t) {
        return !(t.MG9 || t.MG3 || t.MG4 || t.MG5 || t.MG11 || t.MG1 || t.MG2 || t.MG8);
    });
    for (int k = 1; k <= kBelt; ++k) c.finds(belt_name(k));
}

void gatlingtrigger::on_enable() {
    for (int k = 1; k <= kBelt; ++k)
        MetakR[static_cast<size_t>(k - 1)] = Ref<Object>(find(belt_name(k)));
    anim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
    Object* mp = find(kAnchor);
    bta = Ref<ClipPlayer>(mp ? mp->get<ClipPlayer>() : nullptr);
    CauraEff = Ref<Object>(find(kCasings));
    shellseff = Ref<ParticleSystem>(CauraEff ? CauraEff->get<ParticleSystem>() : nullptr);
    smokeEff = Ref<Object>(find(kSmoke));
    smokeEff1 = Ref<Object>(find(kSmoke1));
    beltLinks = Ref<Object>(find(kLinks));
    clipHold = Ref<Object>(find(kBeltHolder));
    cauraGO = Ref<Object>(find(kCasingSprite));
    panelGO = Ref<Object>(find(kSlide));
    panelAnim = Ref<ClipPlayer>(panelGO ? panelGO->get<ClipPlayer>() : nullptr);
    // The casings keep the size the template gives them: particle sizes here are world units
    // and the gun view already scales the rig to the screen's shape.
}

// A rig that goes (Back, another row) while the trigger is held never hears its TouchEnded:
// the press ends with it, so that the next rig's first press is a first press again.
void gatlingtrigger::on_disable() {
    shared<gatlingtrigger>().pressed = false;
}

void gatlingtrigger::start() {
    auto& s = shared<gatlingtrigger>();
    s.P = 0;
    s.trig_clicked = false;
    opalio_cekaj = false;
    rig::set_drawn(cauraGO, false);
    clip = Ref<Object>(find(kMagazine));
    clipA = Ref<ClipPlayer>(clip ? clip->get<ClipPlayer>() : nullptr);
    // Hidden before redenikOn, which shows 13 again but skips 14 to 23 when shortRed is set. That
    // leaves the gap of the short belt; without shortRed all 50 are drawn.
    show_belt(13, 23, false);
    redenikOn();
    MachineGunStoppages::reset(app());  // malfunctions: nothing waits from another rig
}

void gatlingtrigger::update() {
    // The belt follows the count: with n rounds left (1 to 49) no cartridge above n is drawn.
    // Every one above n is hidden, not only n + 1, so that a belt shown again by a late
    // `ShowRed` (a new box fired from within 0.75 s of the old one going) still matches.
    const int n = app().shared<bulletsNo>().Bullets;
    // A count of 0 is left out on purpose: after the last shot ShowRed draws a fresh belt while no
    // rounds are counted, and hiding from 1 up would wipe it again. At 49 only cartridge 50 is
    // hidden. This line never shows a cartridge, so a raised count needs redenikOn.
    if (n >= 1 && n <= kBelt - 1) show_belt(n + 1, kBelt, false);
}

void gatlingtrigger::show_belt(int from, int to, bool on) {
    for (int k = from; k <= to; ++k) rig::set_drawn(MetakR[static_cast<size_t>(k - 1)], on);
}

// Draws the belt without looking at the count. With 30 rounds left, update() then hides 31 to 50.
void gatlingtrigger::redenikOn() {
    show_belt(1, 13, true);
    if (!shortRed) show_belt(kShortFirst, kShortLast, true);
    show_belt(kShortLast + 1, kBelt, true);
}

void gatlingtrigger::redenikOff() {
    show_belt(1, kBelt, false);
}

void gatlingtrigger::shortRON() {
    show_belt(13, kShortLast, true);
}

void gatlingtrigger::trigger_back() {
    crossfade_from(anim.get(), "trigger_back", 0.0f, 3.0f);
}

void gatlingtrigger::trigger_fwd() {
    // Runs the pull clip backwards from its end, a little slower than the pull (2.5 against 3).
    crossfade_from(anim.get(), "trigger_back", 1.0f, -2.5f);
}

void gatlingtrigger::smokeAnim1() {
    emit(smokeEff1, 1);
}

void gatlingtrigger::RedDelay() {
    start_routine("ShowRed", ShowRed());
}

void gatlingtrigger::one_shot(const SoundRef& s) {
    rig::one_shot(aud, s);
}

void gatlingtrigger::emit(const Ref<Object>& o, int n) {
    // A part without the object or without a particle system simply emits nothing, so a rig may
    // leave these effects out.
    if (!o) return;
    if (auto* p = o->get<ParticleSystem>()) p->emit(n);
}

void gatlingtrigger::TouchHeld() {
    const auto& sel = app().shared<kalasLock>();
    // A finger on another control or a dragged view blocks firing before the timer or the press is
    // touched, so the press still counts as a first press afterwards.
    if (rig::finger_down<gizmo, clip_script, swipeHoriz>(app()) || sel.down ||
        rig::shell(app()).view_dragged())
        return;
    if (!app().input().button_held()) return;
    if (!(time() > nextFire)) return;
    // The interval wanders by about 3 % from shot to shot, as a real action's does.
    nextFire = static_cast<float>(time()) + fireRate * random().range(0.97f, 1.03f);
    auto& s = shared<gatlingtrigger>();
    const auto& lever = app().shared<swipeHoriz>();
    if (!s.pressed) {
        s.pressed = true;
        rig::play_clip(object(), "trigger_back");
        // One refusal click for each thing that keeps the gun from firing.
        const bool refusals[] = {
            !app().shared<gizmo>().OnceReloaded, !app().shared<clip_script>().clip,
            app().shared<bulletsNo>().Bullets == 0, lever.locked || sel.locked};
        for (bool r : refusals)
            if (r) one_shot(Locked);
    }
    if (sel.semi) {
        // The latch is set before Pucaj, so a press spends its single attempt even if the shot is
        // refused. TouchEnded clears it.
        if (opalio_single_ne_pucaj_vise) return;
        opalio_single_ne_pucaj_vise = true;
        Pucaj();
    } else if (lever.auto_ || sel.auto_) {
        Pucaj();
    }
}

// Ends both the press and the single-shot latch. nextFire is left alone, so tapping quickly cannot
// beat the fire interval.
void gatlingtrigger::TouchEnded() {
    shared<gatlingtrigger>().pressed = false;
    rig::play_clip(object(), "trigger_idle");
    opalio_single_ne_pucaj_vise = false;
}

void gatlingtrigger::Pucaj() {
    // Up for the length of the call, this keeps a Pucaj reached from inside a shot from firing
    // another.
    if (opalio_cekaj) return;
    opalio_cekaj = true;
    auto& b = app().shared<bulletsNo>();
    auto& g = app().shared<gizmo>();
    // The stoppage is asked about last, so it is consulted only for a shot that would otherwise
    // go.
    if (g.OnceReloaded && b.Bullets > 0 && !app().shared<swipeHoriz>().locked &&
        !MachineGunStoppages::stops(*this)) {  // malfunctions: the bolt stops forward
        // Taken before dec_bulets runs at the end, so n == 1 means that this shot is the last
        // round.
        const int n = b.Bullets;
        one_shot(GunShot);
        emit(smokeEff, 2);
        shared<gatlingtrigger>().P += 1;

        const Recoil r = MG9    ? Recoil{"mg9recoil", 0.8f}
                         : MG3  ? Recoil{"mg3recoil", 0.0f}
                         : MG4  ? Recoil{"mg4recoil", 0.0f}
                         : MG5  ? Recoil{"mg5recoil", 0.0f}
                         : MG11 ? Recoil{"mg11recoil", 1.3f}
                         : MG1  ? Recoil{"mg1recoil", 0.0f}
                         : MG2  ? Recoil{"mg2recoil", 1.1f}
                         : MG8  ? Recoil{"mg8recoil", 0.0f}
                                : Recoil{"recoil", 0.0f};
        // The pitch goes on the source that also plays the clicks and casings, and stays there
        // after the shot.
        if (r.pitch > 0.0f)
            if (auto* a = aud.get()) a->set_pitch(r.pitch);
        crossfade_from(bta.get(), r.clip, 0.0f, 1.0f);

        rig::muzzle_effect(*this, kFlash);
        start_routine(Shells());
        rig::set_drawn(cauraGO, true);
        start_routine("WaitShells", WaitShells());
        start_routine("WaitAnim", WaitAnim());

        if (n == 1) {
            // The belt runs out: the magazine drops and a fresh belt shows a little later.
            rig::set_drawn(MetakR[0], false);
            rig::play_state(clip.get(), "clip_down");
            app().shared<clip_script>().clip = false;
            start_routine(PozReklamu());
            start_routine("ShowRed", ShowRed());
            start_routine(SmokeSound());
            Object* parent = object()->parent();
            if (Object* sm = parent ? parent->find_child(kBarrelSmoke) : nullptr)
                if (auto* p = sm->get<ParticleSystem>()) p->play();
        }
        // Clearing OnceReloaded makes Pucaj refuse until it is set again, even with new rounds
        // counted; noReload spares the gun that step.
        if (n <= 1 && !noReload) g.OnceReloaded = false;
        // Knocks the belt holder aside; WaitAnim brings it back after 0.055 s, well before the
        // next shot at the default fireRate.
        if (Object* h = clipHold.get()) h->set_local_position({-0.074f, 0.03f, 0.0f});
        if (Object* gui = find(kCounter))
            if (auto* counter = gui->get<bulletsNo>()) counter->dec_bulets();
    }
    opalio_cekaj = false;
}

Routine gatlingtrigger::Shells() {
    // Each shot starts its own wait, so at 0.12 s a shot about ten of these are pending during a
    // long burst.
    co_await seconds(1.3f);
    one_shot(Shells_falls);
}

Routine gatlingtrigger::WaitShells() {
    co_await seconds(0.003f);
    emit(CauraEff, 1);
    emit(beltLinks, 1);
}

Routine gatlingtrigger::WaitAnim() {
    rig::set_drawn(cauraGO, false);
    co_await seconds(0.055f);
    if (Object* h = clipHold.get()) h->set_local_position({0.0f, 0.0f, 0.0f});
    if (doubleBarrel) send_message(find(kSlide), "rel_part_fwdS");
}

Routine gatlingtrigger::ShowRed() {
    co_await seconds(0.75f);
    redenikOn();
}

Routine gatlingtrigger::SmokeSound() {
    co_await seconds(1.0f);
    one_shot(SmokedBarrel);
}

Routine gatlingtrigger::PozReklamu() {
    co_await seconds(0.74f);
    auto& s = shared<gatlingtrigger>();
    // Checked only when a belt runs out, though P grows with each shot. With max_bullets at 100,
    // the request needs 200 shots since P was last cleared.
    if (s.P >= 2 * app().shared<bulletsNo>().max_bullets) {
        rig::shell(app()).request_advert();
        s.P = 0;
    }
}

}  // namespace gr
