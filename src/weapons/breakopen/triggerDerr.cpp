/*
 * Decides whether a held touch on the pocket pistol's trigger fires or is a dry pull, and runs the
 * shot as a timed routine. TouchHeld reads the shared state of barrels, lever, hammer and round
 * counter, then starts shot and hammer_release side by side. While a shot runs, animRun holds back
 * the dry pull and the release sound. The pressed flag limits a touch to one pull until TouchEnded
 * clears it.
 */
#include "weapons/breakopen/triggerDerr.h"

#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "rig/bulletsNo.h"
#include "rig/effects.h"
#include "rig/finger.h"
#include "rig/shell_view.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/derr_poses.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/stoppages.h"

namespace gr {

void triggerDerr::describe(ClassBuilder<triggerDerr>& c) {
    GR_FIELDS(c, Grenade_Launch, Locked, LockedRelease, fireRate, nextFire, OKA);
    GR_HANDLERS(c, TouchHeld, TouchEnded, SmokeEndAnim);
    c.finds("Smoke");
    c.finds("eff_pucaj");
    c.finds("eff_pucaj2");
    c.finds_in_scene("MasterParent");
    c.finds_in_scene(bo::kRainGO);
    c.plays_state("Oroz", "orozFwd");
    for (const char* st : {"Okidac_back", "Okidac_back2", "Okidac_fwd"})
        c.plays_state_on("OKA", &triggerDerr::OKA, st);
}

void triggerDerr::on_enable() {
    if (!OKA) OKA = Ref<AnimController>(object()->get<AnimController>());
    grs = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(grs, "grs");
    Object* mp = find("MasterParent");
    bta = Ref<ClipPlayer>(mp ? mp->get<ClipPlayer>() : nullptr);
    SmokeEndEff = Ref<Object>(find("Smoke"));
    RainGO = Ref<Object>(find(bo::kRainGO));
}

// The shared values can carry over from an earlier rig, so they are cleared here and not left to
// their initialisers.
void triggerDerr::start() {
    rig::shell(app()).hide_various_sounds();
    auto& s = shared<triggerDerr>();
    s.P = 0;
    s.metak1Puknut = s.metak2Puknut = s.fired = s.animRun = false;
    s.prvi = true;
    pressed = false;
    BreakOpenStoppages::reset(app());  // malfunctions: nothing drawn waits from another rig
}

void triggerDerr::TouchHeld() {
    if (rig::finger_down<DragDerr, lockDerr, barrelDerr>(app()) || !app().input().button_held())
        return;
    if (!(time() > nextFire)) return;
    // The time moves on even for a touch already counted: a hold renewed at 10.16 and then lifted
    // blocks the next pull until after 10.31.
    nextFire = static_cast<float>(time()) + fireRate;
    if (pressed) return;
    pressed = true;

    auto& s = shared<triggerDerr>();
    auto& h = app().shared<orozDerr>();
    const bool closed = !app().shared<barrelDerr>().barOpened;
    const bool at_fire = app().shared<lockDerr>().auto_;
    const int n = app().shared<bulletsNo>().Bullets;
    // Unlimited ammunition skips the lever, the counter and the stoppages; closed barrels and a
    // cocked hammer are enough.
    if (rig::shell(app()).unlimited_ammo()) {
        if (closed && h.cocked) shot_then_release();
    } else if (closed && at_fire && n > 0 && h.cocked &&
               !BreakOpenStoppages::derringer_pull(*this)) {  // malfunctions: a dud, or held
        shot_then_release();
    }
    // A dud has just set fired, so this turns false and the pull runs on into the dry click. The
    // count in n was copied before the dud took its round.
    const bool could_fire = !s.fired && closed && n > 0 && h.cocked;
    if (could_fire || s.animRun) return;
    // A dry pull.
    rig::one_shot(grs, Locked);
    if (at_fire) bo::play_state(OKA, "Okidac_back2");
    if (h.cocked) {
        bo::play_state(find("Oroz"), "orozFwd");
        start_routine(hammer_release());
    }
}

void triggerDerr::shot_then_release() {
    start_routine("shot", shot());
    // Set here as well as in shot, so TouchHeld's test sees it whether or not the routine has
    // begun to run.
    shared<triggerDerr>().animRun = true;
    start_routine(hammer_release());
}

// The wait keeps the hammer cocked for the rest of TouchHeld, which still reads it after starting
// this routine.
Routine triggerDerr::hammer_release() {
    co_await end_of_frame();
    app().shared<orozDerr>().cocked = false;
}

Routine triggerDerr::shot() {
    auto& s = shared<triggerDerr>();
    auto& d = app().shared<DragDerr>();
    s.animRun = true;
    if (auto* p = bta.get()) {
        if (ClipState* st = p->state(kRecoil)) {
            // Stopped and rewound first, so a second shot replays the recoil from its beginning.
            p->stop(kRecoil);
            st->time = 0;
            st->speed = 1.4f;
        }
        p->play(kRecoil);
    }
    co_await seconds(0.005f);
    bo::place(app(), RainGO, derr::kOpen);
    co_await seconds(0.005f);

    // The muzzle effect of the barrel that fires, from the chambers as they were.
    const bool unlimited = rig::shell(app()).unlimited_ammo();
    const bool full1 = !d.poz1free, full2 = !d.poz2free;
    // The name also tells derringer_fired the barrel: index 9 is '2' in "eff_pucaj2" and the
    // closing zero in "eff_pucaj".
    const char* fx = nullptr;
    if (unlimited) {
        fx = s.prvi ? "eff_pucaj" : "eff_pucaj2";
        s.prvi = !s.prvi;
    } else if (full2 && ((!full1 && !s.metak2Puknut) || (s.metak1Puknut && !s.metak2Puknut))) {
        fx = "eff_pucaj2";
    } else if (full1 && !s.metak1Puknut) {
        fx = "eff_pucaj";
    }
    if (fx) {
        rig::muzzle_effect(*this, fx);
    } else {
        rig::shell(app()).shot_feedback();
    }
    ++s.P;
    bo::play_state(find("Oroz"), "orozFwd");
    if (app().shared<lockDerr>().auto_)
        bo::play_state(OKA, app().shared<orozDerr>().cocked ? "Okidac_back" : "Okidac_back2");
    rig::one_shot(grs, Grenade_Launch);
    if (!unlimited) {
        auto& b = app().shared<bulletsNo>();
        b.Bullets = std::max(b.Bullets - 1, 0);
    }
    // Which barrel now holds a case.
    if (full2) {
        // Barrel 1's flag is tested before it is set below. With both loaded, the first shot marks
        // only barrel 1 and the second finds that mark and sets barrel 2; the other order would
        // spend both at once.
        if (s.metak1Puknut) s.metak2Puknut = true;
        if (!full1)
            s.metak2Puknut = true;
        else
            s.metak1Puknut = true;
    } else if (full1) {
        s.metak1Puknut = true;
    }
    // malfunctions: a stuck case drawn for this shot stays in the barrel that fired
    if (!unlimited && fx) BreakOpenStoppages::derringer_fired(app(), fx[9] == '2' ? 2 : 1);

    co_await seconds(0.03f);
    s.fired = true;
    s.animRun = false;
    // A finger lifted during the shot got no release sound from TouchEnded, so it is played here.
    if (!pressed) {
        bo::play_state(OKA, "Okidac_fwd");
        rig::one_shot(grs, LockedRelease);
    }
    bo::place(app(), RainGO, derr::kClosed);
}

void triggerDerr::TouchEnded() {
    if (app().shared<lockDerr>().auto_) bo::play_state(OKA, "Okidac_fwd");
    if (!shared<triggerDerr>().animRun) rig::one_shot(grs, LockedRelease);
    pressed = false;
}

void triggerDerr::SmokeEndAnim() {
    if (Object* o = SmokeEndEff.get())
        if (auto* ps = o->get<ParticleSystem>()) ps->emit(40);
}

}  // namespace gr
