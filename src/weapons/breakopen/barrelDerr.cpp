/*
 * Opens and closes the pocket pistol's two barrels on a swipe or the reload command. Both inputs
 * pass may_move, which holds the interlocks, and then flip the shared barOpened flag, which
 * extractorDerr reads as well. The flag changes at once on opening, while the barrel animation,
 * sound and rain holder follow in a routine after a tilt lead; closing plays them straight away.
 * When the object is enabled again, restore redraws the barrels from that flag.
 */
#include "weapons/breakopen/barrelDerr.h"

#include "platform/core/input.h"
#include "rig/hint.h"
#include "rig/lever_swipe.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/derr_poses.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/stoppages.h"
#include "weapons/breakopen/tilt_steps.h"
#include "weapons/breakopen/triggerDerr.h"

namespace gr {

void barrelDerr::describe(ClassBuilder<barrelDerr>& c) {
    GR_FIELDS(c, barOpen, barClosed, Locked, brojPrikaza, helpExtract, GO_To_Transform);
    GR_HANDLERS(c, TouchBegan, TouchEnded, ReloadBack, ReloadFwd, PozHelp);
    c.finds(kBarrels);
    c.finds_in_scene(bo::kRainGO);
    c.plays_state(kBarrels, "BarrelOpen");
    c.plays_state(kBarrels, "BarrelClosed");
    c.plays_state(kBarrels, "idle");
    c.spawns(rig::kGestureMarker);
}

void barrelDerr::on_enable() {
    RainGO = Ref<Object>(find(bo::kRainGO));
    start_routine("restore", restore());
}

// Back in the gun view: the barrels and the rain holder as the state says.
Routine barrelDerr::restore() {
    co_await end_of_frame();
    // Read after the wait rather than in on_enable, so a change made during the rest of the frame
    // still counts.
    const bool open = shared<barrelDerr>().barOpened;
    bo::play_state(BA, open ? "BarrelOpen" : "idle");
    bo::place(app(), RainGO, open ? derr::kOpen : derr::kClosed);
}

void barrelDerr::start() {
    auto& s = shared<barrelDerr>();
    // A start closes the barrels in the state, and zeroing brojPrikaza makes the three extraction
    // hints available again.
    s.barOpened = s.prstDole = false;
    brojPrikaza = 0;
    sr2 = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(sr2, "sr2");
    Object* cev = find(kBarrels);
    BA = Ref<AnimController>(cev ? cev->get<AnimController>() : nullptr);
    if (!BA) rig::warn_once(app(), "barrelDerr/Cev", "barrelDerr: no barrels \"Cev\" to move");
    RainGO = Ref<Object>(find(bo::kRainGO));
    bo::place(app(), RainGO, derr::kClosed);
}

void barrelDerr::TouchBegan() {
    shared<barrelDerr>().prstDole = true;
    firstPressPos = app().input().pointer_position();
}

void barrelDerr::TouchEnded() {
    shared<barrelDerr>().prstDole = false;
    // A difference of (0, 0) fails the four strict tests below, so a finger that did not travel
    // leaves the barrels alone.
    const glm::vec2 d = rig::swipe_of(firstPressPos, app().input().pointer_position());
    // Each test that holds acts, so a nearly diagonal swipe may do two things.
    if (d.x > 0 && d.y > -0.5f && d.y < 0.5f) close();
    if (d.x < 0 && d.y > -0.5f && d.y < 0.5f) open();
    // The bands overlap: (0.88, 0.47) has y under 0.5 and x under 0.9, so close has already been
    // called when this test calls open.
    if (d.y > 0 && d.x > -0.9f && d.x < 0.9f) open();
    if (d.y < 0 && d.x > -0.9f && d.x < 0.9f) close();
}

// The interlocks and the lever test every barrel move shares: false when nothing may happen.
bool barrelDerr::may_move() {
    // A cartridge being inserted or refused, or a running trigger animation, blocks the move
    // silently; a lever away from open is answered with the Locked sound.
    if (app().shared<DragDerr>().animRun || app().shared<triggerDerr>().animRun) return false;
    if (!app().shared<lockDerr>().open_) {
        rig::one_shot(sr2, Locked, 1.0f);
        return false;
    }
    return true;
}

void barrelDerr::open() {
    if (!may_move()) return;
    auto& s = shared<barrelDerr>();
    if (s.barOpened) return;
    // Set before the routine plays anything, so a second swipe during the tilt lead stops at the
    // test above instead of starting another opening. Classes that read the flag count the barrels
    // as open from here on.
    s.barOpened = true;
    BreakOpenStoppages::derringer_opened(app());  // malfunctions: a drill's step
    start_routine(opening_shake());
}

void barrelDerr::close() {
    if (!may_move()) return;
    auto& s = shared<barrelDerr>();
    if (!s.barOpened) return;
    // This must come before the clip, the sound and the flag: a held closing then leaves the
    // barrels fully open, in state and in picture.
    if (BreakOpenStoppages::derringer_closing(*this)) return;  // malfunctions: not yet
    bo::play_state(BA, "BarrelClosed");
    bo::place(app(), RainGO, derr::kClosed);
    start_routine(closing_shake());
    rig::one_shot(sr2, barClosed, 1.0f);
    s.barOpened = false;
}

void barrelDerr::ReloadBack() {
    // Closing asks may_move a second time inside close; nothing changes in between, so the Locked
    // sound cannot play twice.
    if (!may_move()) return;
    auto& s = shared<barrelDerr>();
    if (s.barOpened) {
        close();
    } else {
        s.barOpened = true;
        BreakOpenStoppages::derringer_opened(app());  // malfunctions: a drill's step
        start_routine(opening_shake());
    }
}

Routine barrelDerr::opening_shake() {
    // The pistol tilts first and the barrels swing after it, so the clip, the sound and the new
    // holder pose wait for the lead to end.
    co_await bo::tilt_steps(app(), bo::kOpenLead);
    bo::play_state(BA, "BarrelOpen");
    rig::one_shot(sr2, barOpen, 0.85f);
    bo::place(app(), RainGO, derr::kOpen);
    // The chambers are looked at after the lead, not at the swipe. One occupied chamber is enough:
    // poz1free false with poz2free true still brings the hint.
    const auto& d = app().shared<DragDerr>();
    if (!d.poz1free || !d.poz2free) PozHelp();
}

Routine barrelDerr::closing_shake() {
    co_await bo::tilt_steps(app(), bo::kCloseLead);
}

void barrelDerr::PozHelp() {
    // Stopping the old run first keeps two hint routines from overlapping. A run stopped in its
    // first wait has not yet been counted in brojPrikaza.
    stop_routine("NeedHelp");
    start_routine("NeedHelp", NeedHelp());
}

// Where to tap to empty the chambers; shown whatever the tips setting, at most three times.
Routine barrelDerr::NeedHelp() {
    auto& s = shared<barrelDerr>();
    // Counts 0, 1 and 2 pass and the fourth call finds 3, which ends the hints. This branch also
    // clears helpAnimRun, which stays true when PozHelp stops a run during its last wait.
    if (s.helpAnimRun || brojPrikaza > 2) {
        co_await seconds(0.45f);
        s.helpAnimRun = false;
        co_return;
    }
    co_await seconds(0.45f);
    ++brojPrikaza;
    Object* m =
        rig::spawn_hint(app(), GO_To_Transform.get(), rig::kGestureMarker, helpExtract, kHintState);
    // The marker or its hand may be missing; helpSanim is then null, though the showing has
    // already been counted.
    helpSanim = Ref<AnimController>(
        m ? [&]() -> AnimController* {
            Object* h = rig::find_descendant(m, kHand);
            return h ? h->get<AnimController>() : nullptr;
        }()
          : nullptr);
    s.helpAnimRun = true;
    co_await seconds(0.45f);
    s.helpAnimRun = false;
}

}  // namespace gr
