/*
 * Turns a touch on the trigger into a shot, a late shot or a dry pull of a muzzle-loading weapon.
 * The touch handler checks the set trigger, the hammer and the charge, then starts timed routines
 * that play the shot, clear the loading flags shared with the ball, powder, cap and ramrod parts,
 * and bring the loose cap and ball back. The shared animRun flag tells a firing pull from a dry
 * one, and pressed holds off a second pull until the finger lifts.
 */
#include "weapons/muzzleloader/triggerFlint.h"

#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/random.h"
#include "rig/effects.h"
#include "rig/finger.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/orozFlint.h"
#include "weapons/muzzleloader/setTrigger.h"
#include "weapons/muzzleloader/sipkaFlint.h"
#include "weapons/muzzleloader/stoppages.h"

namespace gr {

void triggerFlint::describe(ClassBuilder<triggerFlint>& c) {
    GR_FIELDS(c, setTriggerBool, Kapisla, MetakZrno, GO_To_Transform, GunShot, GunShotMetal,
              ZombieHit1, ZombieHit2, ZombieHit3, ZombieHit4, ZombieHit5, ZombieAct1, ZombieAct2,
              ZombieAct3, ZombieAct4, ZombieAct5, Glass1, Glass2, Glass3, Glass4, Capfire, Locked,
              LockedRelease, fireRate, nextFire, grs);
    GR_HANDLERS(c, TouchHeld, TouchEnded, SmokeEndAnim);
    c.finds(kSmoke);
    c.finds(kFlask);
    c.finds(kMuzzleFx);
    c.finds(kCapFx);
    c.finds(kMuzzleBall);
    c.finds("txt_bullets_num");
    c.sends(kFlask, "SetTrigerHelp", [](const triggerFlint& t) { return t.setTriggerBool; });
    c.sends_to_scene("_init", "SarzerReklama");
    c.plays_state(kTrigger, kBack);
    c.plays_state(kTrigger, kFwd);
    c.plays_state(kHammer, kDecock);
    c.plays_state(kRecoilObj, kRecoil);
    c.plays_state(kRecoilObj, kIdle);
    c.plays_state_on("Kapisla", &triggerFlint::Kapisla, DragCap::kSpawn);
    c.plays_state_on("MetakZrno", &triggerFlint::MetakZrno, DragBall::kSpawn);
}

void triggerFlint::on_enable() {
    OKA = Ref<AnimController>(object()->get<AnimController>());
    if (!grs) grs = Ref<AudioSource>(object()->get<AudioSource>());
    SmokeEndEff = Ref<Object>(find(kSmoke));
    if (rig::shell(app()).unlimited_ammo())
        mz::show_rounds(app(), 1);
    else if (shared<triggerFlint>().fired)
        mz::show_rounds(app(), 0);
}

void triggerFlint::start() {
    // A weapon without a set trigger counts as set from the start. This class clears isSet only
    // when setTriggerBool is true, so such a weapon passes the check in TouchHeld().
    if (!setTriggerBool) app().shared<setTrigger>().isSet = true;
    rig::shell(app()).show_tips_on_start();
    auto& s = shared<triggerFlint>();
    s.P = 0;
    s.fired = false;
    s.animRun = false;
    pressed = false;
    mz::show_rounds(app(), rig::shell(app()).unlimited_ammo() ? 1 : 0);
}

void triggerFlint::fx(const char* name) {
    Object* parent = object()->parent();
    Object* e = parent ? parent->find_child(name) : nullptr;
    if (auto* ps = e ? e->get<ParticleSystem>() : nullptr) ps->play();
}

// Makes one pull of a held touch: pressed latches on the first accepted call, before the set
// trigger is checked, so a refused pull also asks for its hint only once per press. nextFire
// spaces the accepted calls by fireRate.
void triggerFlint::TouchHeld() {
    if (rig::finger_down<DragCap, sipkaFlint, DragBarut, DragBall, setTrigger>(app())) return;
    if (!app().input().button_held()) return;
    if (!(time() > nextFire)) return;
    nextFire = static_cast<float>(time()) + fireRate;
    if (pressed) return;
    pressed = true;
    auto& st = app().shared<setTrigger>();
    if (!st.isSet) {
        send_message(find(kFlask), "SetTrigerHelp", {}, false);
        return;
    }
    auto& s = shared<triggerFlint>();
    auto& h = app().shared<orozFlint>();
    if (rig::shell(app()).unlimited_ammo() && h.cocked) {
        s.animRun = true;
        start_routine("shot", shot());
        start_routine(release_hammer());
    } else {
        const mz::Charge c = mz::charge(app());
        // charge_fails() has to stay last, because it may draw a malfunction and begin its drill,
        // which belongs only to a pull that would otherwise fire. A misfire leaves animRun false
        // and runs on into the dry pull, which spends the cap; a hangfire sets animRun and stops
        // at the check below.
        if (h.cocked && c.ball && c.powder && c.rammed && c.cap && st.isSet &&
            !MuzzleStoppages::charge_fails(*this)) {  // malfunctions: a misfire or a hangfire
            start_routine(release_hammer());
            start_routine("shot", shot());
        }
    }
    if (s.animRun) return;
    // A dry pull: the hammer, if cocked, falls on the nipple and fires whatever cap is there.
    rig::play_state(OKA, kBack);
    if (setTriggerBool) st.isSet = false;
    rig::one_shot(grs, Locked);
    if (!h.cocked) return;
    rig::play_state(find(kHammer), kDecock);
    auto& cap = app().shared<DragCap>();
    if (cap.capOn) {
        start_routine("capSpent", cap_spent());
        rig::one_shot(grs, Capfire);
        cap.capOn = false;
        fx(kCapFx);
    }
    start_routine(release_hammer());
}

// The flag drops only at the end of the frame, so code that still runs in the frame of the pull
// sees the hammer as cocked.
Routine triggerFlint::release_hammer() {
    co_await end_of_frame();
    app().shared<orozFlint>().cocked = false;
}

// Counted from the start, the recoil and the clearing of the charge come at 0.05 s, animRun is
// released at 0.4 s and the shot count is checked at 0.7 s. The unlimited setting is read once, so
// a change midway cannot mix the two cases.
Routine triggerFlint::shot() {
    auto& s = shared<triggerFlint>();
    s.animRun = true;
    co_await seconds(0.05f);
    const bool unlimited = rig::shell(app()).unlimited_ammo();
    rig::play_state(find(kRecoilObj), kRecoil);
    rig::muzzle_effect(*this, kMuzzleFx);
    s.P += 1;
    app().shared<sipkaFlint>().rodRammed = false;
    rig::play_state(find(kHammer), kDecock);
    rig::play_state(OKA, kBack);
    if (setTriggerBool) app().shared<setTrigger>().isSet = false;
    app().shared<DragBall>().zrnoIn = false;
    app().shared<DragCap>().capOn = false;
    app().shared<DragBarut>().powdered = false;
    mz::drawn_tree(find(kMuzzleBall), false);
    start_routine("capSpent", cap_spent());
    shot_sound();
    if (!unlimited) mz::show_rounds(app(), 0);
    co_await seconds(0.25f);
    co_await seconds(0.1f);
    s.fired = true;
    s.animRun = false;
    rig::play_state(find(kRecoilObj), kIdle);
    // A quick tap can end before the trigger is played back at 0.05 s, and its forward state would
    // then be overridden; this returns it. With the finger still down, TouchEnded() does so.
    if (!pressed) rig::play_state(OKA, kFwd);
    co_await seconds(0.3f);
    // With limited rounds the fourth shot makes P 4, which exceeds 3, so the message goes out and
    // the count restarts; with unlimited rounds it is the sixth.
    if (s.P > (unlimited ? 5 : 3)) {
        send_message(find("_init"), "SarzerReklama", {}, false);
        s.P = 0;
    }
}

// Serves both a full shot and a cap that goes off alone. The cap is hidden at once, put under
// GO_To_Transform at 0.25 s and sent to its spawn state at 0.35 s; at 0.75 s the ball follows and
// the cap is drawn again.
Routine triggerFlint::cap_spent() {
    Object* cap = Kapisla.get();
    rig::set_drawn(cap, false);
    mz::controller_on(cap, true);
    co_await seconds(0.25f);
    // The reference is resolved again after the wait, since the object may have gone in the
    // meantime.
    cap = Kapisla.get();
    if (cap && GO_To_Transform) cap->set_parent(GO_To_Transform.get(), false);
    mz::volume_on(cap, true);
    mz::controller_on(cap, true);
    co_await seconds(0.1f);
    auto& s = shared<triggerFlint>();
    s.fired = true;
    s.animRun = false;
    rig::play_state(find(kRecoilObj), kIdle);
    rig::play_state(Kapisla.get(), DragCap::kSpawn);
    mz::controller_on(MetakZrno.get(), true);
    co_await seconds(0.4f);
    rig::play_state(MetakZrno.get(), DragBall::kSpawn);
    mz::volume_on(MetakZrno.get(), true);
    mz::drawn_tree(MetakZrno.get(), true);
    rig::set_drawn(Kapisla.get(), true);
    co_await seconds(0.2f);
    if (Object* c = Kapisla.get()) c->set_local_scale({1, 1, 1});
}

void triggerFlint::shot_sound() {
    // The glass sound comes later than on the other families; every pitch drawn is kept.
    rig::ShotTune tune;
    tune.glass_delay = 0.15f;
    tune.keep_after_pitch = true;
    rig::theme_shot(*this, tune, *this, {grs.get(), &GunShot, grs.get(), &GunShotMetal, grs},
                    {RanRange, RanRangeSnd}, "shotSound");
}

void triggerFlint::TouchEnded() {
    rig::play_state(OKA, kFwd);
    rig::one_shot(grs, LockedRelease);
    pressed = false;
}

void triggerFlint::SmokeEndAnim() {
    if (Object* s = SmokeEndEff.get())
        if (auto* ps = s->get<ParticleSystem>()) ps->emit(40);
}

}  // namespace gr
