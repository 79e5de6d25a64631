/*
 * Fires the flare pistol from a held touch, or gives a dry click when it can't fire. TouchHeld
 * checks barrel, chamber and hammer, and shot then plays the recoil, empties the chamber and
 * updates the counter after timed waits. The hammer's shared flag falls at the end of the frame,
 * so the tests within one pull agree. TouchEnded and shot share the release sound through pressed
 * and animRun.
 */
#include "weapons/breakopen/triggerS.h"

#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/ui.h"
#include "rig/effects.h"
#include "rig/shell_view.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/derr_poses.h"
#include "weapons/breakopen/stoppages.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/magazine/orozS.h"

namespace gr {

void triggerS::describe(ClassBuilder<triggerS>& c) {
    GR_FIELDS(c, Grenade_Launch, Locked, LockedRelease, fireRate, nextFire, OKA);
    GR_HANDLERS(c, TouchHeld, TouchEnded, SmokeEndAnim);
    c.finds(kText);
    c.finds("Smoke");
    c.finds("eff_pucaj");
    c.finds(barrelS::kgPart);
    c.finds_in_scene("MasterParent");
    c.finds_in_scene(bo::kRainGO);
    c.plays_state("Oroz", "orozBack");
    c.plays_state("Oroz", "orozFwd");
    for (const char* st : {"Okidac_back", "Okidac_fwd"})
        c.plays_state_on("OKA", &triggerS::OKA, st);
}

// Does nothing on a rig that has no counter text.
void triggerS::counter(const char* text) {
    if (Object* t = find(kText)) set_text(t, text);
}

void triggerS::on_enable() {
    if (!OKA) OKA = Ref<AnimController>(object()->get<AnimController>());
    grs = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(grs, "grs");
    hg_go = Ref<Object>(find("MasterParent"));
    bta = Ref<ClipPlayer>(hg_go ? hg_go->get<ClipPlayer>() : nullptr);
    SmokeEndEff = Ref<Object>(find("Smoke"));
    RainGO = Ref<Object>(find(bo::kRainGO));
    // With limited ammunition and no shot made, the text stays as it stands.
    if (rig::shell(app()).unlimited_ammo())
        counter("1/1");
    else if (shared<triggerS>().fired)
        counter("0/1");
}

void triggerS::start() {
    rig::shell(app()).hide_various_sounds();
    auto& s = shared<triggerS>();
    s.P = 0;
    s.fired = s.animRun = false;
    pressed = false;
    BreakOpenStoppages::reset(app());  // malfunctions: nothing drawn waits from another rig
    counter(rig::shell(app()).unlimited_ammo() ? "1/1" : "0/1");
}

void triggerS::TouchHeld() {
    if (app().shared<DragObject>().prstDole || !app().input().button_held()) return;
    if (!(time() > nextFire)) return;
    nextFire = static_cast<float>(time()) + fireRate;
    // One touch gives one pull; holding on does not fire again until TouchEnded clears the flag.
    if (pressed) return;
    pressed = true;

    auto& s = shared<triggerS>();
    auto& hammer = app().shared<orozS>();
    const bool closed = !app().shared<barrelS>().barOpened;
    const bool in = app().shared<DragObject>().grIn;
    Object* oroz = find("Oroz");
    if (!rig::shell(app()).unlimited_ammo()) {
        if (closed && in && hammer.cocked &&
            !BreakOpenStoppages::flare_pull(*this)) {  // malfunctions: a dud, or held
            start_routine(hammer_release());
            start_routine("shot", shot());
        }
    } else if (closed) {
        // An uncocked hammer is cocked for the player here, and the chamber is not consulted.
        if (!hammer.cocked) {
            bo::play_state(oroz, "orozBack");
            hammer.cocked = true;
        }
        start_routine("shot", shot());
        s.animRun = true;
        start_routine(hammer_release());
    }
    // A dud clears grIn, but the copy in `in` is still true; it is fired, set by flare_pull, that
    // sends the pull on to the dry click.
    const bool could_fire = !s.fired && closed && in && hammer.cocked;
    if (could_fire || s.animRun) return;
    rig::one_shot(grs, Locked);
    bo::play_state(OKA, "Okidac_back");
    if (hammer.cocked) {
        bo::play_state(oroz, "orozFwd");
        start_routine(hammer_release());
    }
}

// Waits out the frame because TouchHeld reads cocked again after starting this.
Routine triggerS::hammer_release() {
    co_await end_of_frame();
    app().shared<orozS>().cocked = false;
}

Routine triggerS::shot() {
    auto& s = shared<triggerS>();
    s.animRun = true;
    if (auto* p = bta.get()) {
        if (ClipState* st = p->state(kRecoil)) {
            p->stop(kRecoil);
            st->time = 0;
            st->speed = 1.0f;
        }
        p->play(kRecoil);
    }
    co_await seconds(0.12f);
    bo::place(app(), RainGO, flare::kFiring);
    // The flare leaves about 0.54 s after the pull (0.12 + 0.42). Until then grIn stays set, but
    // the hammer is already down, so with limited ammunition another pull can't fire unless it is
    // cocked again.
    co_await seconds(0.42f);
    rig::muzzle_effect(*this, "eff_pucaj");
    ++s.P;
    bo::play_state(find("Oroz"), "orozFwd");
    bo::play_state(OKA, "Okidac_back");
    bo::set_drawn(find(barrelS::kgPart), false);
    // Cleared together with hiding the part, so the chamber's state matches what is drawn.
    app().shared<DragObject>().grIn = false;
    rig::one_shot(grs, Grenade_Launch);
    // With unlimited ammunition the pistol is never empty, whenever the switch was set.
    counter(rig::shell(app()).unlimited_ammo() ? "1/1" : "0/1");
    co_await seconds(0.3f);
    // Set only at the end, some 0.84 s after the pull; animRun covers the time before and keeps
    // dry clicks out.
    s.fired = true;
    s.animRun = false;
    if (!pressed) {
        bo::play_state(OKA, "Okidac_fwd");
        rig::one_shot(grs, LockedRelease);
    }
    bo::place(app(), RainGO, flare::kClosed);
}

void triggerS::TouchEnded() {
    bo::play_state(OKA, "Okidac_fwd");
    // During a shot the sound is left to shot, which plays it at its end if the finger is up by
    // then.
    if (!shared<triggerS>().animRun) rig::one_shot(grs, LockedRelease);
    pressed = false;
}

// Emits 40 particles in one burst, or nothing when the rig has no smoke object or particle system.
void triggerS::SmokeEndAnim() {
    if (Object* o = SmokeEndEff.get())
        if (auto* ps = o->get<ParticleSystem>()) ps->emit(40);
}

}  // namespace gr
