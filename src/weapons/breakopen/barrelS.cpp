/*
 * Breaks the flare pistol open or shuts it, on a released touch or the reload command, and moves
 * latch, barrel, rain holder and tilt through timed routines. Both inputs end in toggle, which
 * refuses while an animation runs here, in DragObject or in triggerS, and otherwise flips
 * barOpened at once. The first opening after a shot also starts shell_out, which keeps animRun set
 * until the fresh flare is back. When the object is enabled again, restore redraws the barrel from
 * barOpened.
 */
#include "weapons/breakopen/barrelS.h"

#include "rig/shell_view.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/derr_poses.h"
#include "weapons/breakopen/stoppages.h"
#include "weapons/breakopen/tilt_steps.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"

namespace gr {

void barrelS::describe(ClassBuilder<barrelS>& c) {
    GR_FIELDS(c, barOpen, barClosed, Grenade_Fall, grenadeOut, Locked);
    GR_HANDLERS(c, TouchBegan, TouchEnded, ReloadBack, ReloadFwd);
    c.finds(kBarrel);
    c.finds(kLatch);
    c.finds(kCartridge);
    c.finds(kgPart);
    c.finds_in_scene(bo::kRainGO);
    c.sends_to_scene("_init", "SarzerReklama");
    c.plays_state(kBarrel, "BarrelOpen");
    c.plays_state(kBarrel, "BarrelClosed");
    c.plays_state(kBarrel, "idle");
    c.plays_state(kLatch, "otvOtv");
    c.plays_state(kLatch, "otvZatv");
    c.plays_clip(kCartridge, "GranIzlazi");
    c.plays_clip(kCartridge, "GranSpawn");
}

void barrelS::on_enable() {
    RainGO = Ref<Object>(find(bo::kRainGO));
    start_routine("restore", restore());
}

Routine barrelS::restore() {
    co_await end_of_frame();
    // The flag is read after the wait, so the pose follows the state at the end of the frame.
    const bool open = shared<barrelS>().barOpened;
    bo::play_state(BA, open ? "BarrelOpen" : "idle");
    bo::place(app(), RainGO, open ? flare::kOpen : flare::kClosed);
}

void barrelS::start() {
    auto& s = shared<barrelS>();
    s.barOpened = s.animRun = s.prstDole = false;
    Object* cev = find(kBarrel);
    BA = Ref<AnimController>(cev ? cev->get<AnimController>() : nullptr);
    Object* latch = find(kLatch);
    otvA = Ref<AnimController>(latch ? latch->get<AnimController>() : nullptr);
    // The sounds come from the latch's audio source, not the barrel's, so a missing latch leaves
    // both otvA and sr2 null.
    sr2 = Ref<AudioSource>(latch ? latch->get<AudioSource>() : nullptr);
    rig::name_source(sr2, "sr2");
    if (!BA) rig::warn_once(app(), "barrelS/Cev", "barrelS: no barrel \"Cev\" to move");
    RainGO = Ref<Object>(find(bo::kRainGO));
    bo::place(app(), RainGO, flare::kClosed);
}

void barrelS::TouchBegan() {
    shared<barrelS>().prstDole = true;
}

// The release moves the barrel, not the press, and the path of the finger plays no part.
void barrelS::TouchEnded() {
    toggle();
}

void barrelS::ReloadBack() {
    toggle();
}

void barrelS::toggle() {
    auto& s = shared<barrelS>();
    // Cleared ahead of the refusal below, so a touch that moves nothing does not leave the finger
    // flag up.
    s.prstDole = false;
    const auto& drag = app().shared<DragObject>();
    auto& t = app().shared<triggerS>();
    if (s.animRun || drag.animRun || t.animRun) return;
    if (!s.barOpened) {
        s.barOpened = true;
        bo::play_state(otvA, "otvOtv");
        // A loaded flare is drawn in the chamber while the barrel is open; hide_part removes it
        // after closing.
        if (drag.grIn) bo::set_drawn(find(kgPart), true);
        // The stoppage is asked only after a shot. If it holds the case back, fired stays true and
        // the next opening tries again.
        if (t.fired && BreakOpenStoppages::flare_case_out(*this)) {  // malfunctions: stuck
            start_routine("shellOut", shell_out());
            // Blocks toggle, and through the flare gate a new flare too, until shell_out clears it
            // after waits of 2.48 s in total.
            s.animRun = true;
            t.fired = false;
        }
        start_routine(opening_shake());
    } else {
        // The closing clip starts at once, while the flare stays drawn for the first 0.35 s of it
        // and the latch follows after 0.15 s.
        if (drag.grIn) start_routine("hidePart", hide_part());
        bo::play_state(BA, "BarrelClosed");
        bo::place(app(), RainGO, flare::kClosed);
        start_routine(closing_shake());
        start_routine("latchClose", latch_close());
        rig::one_shot(sr2, barClosed);
        s.barOpened = false;
        BreakOpenStoppages::flare_closed(app());  // malfunctions: a drill's step
    }
}

Routine barrelS::hide_part() {
    co_await seconds(0.35f);
    bo::set_drawn(find(kgPart), false);
}

Routine barrelS::latch_close() {
    co_await seconds(0.15f);
    bo::play_state(otvA, "otvZatv");
}

// After the lead both pistols share, the flare pistol's ring swings on and settles.
constexpr bo::TiltStep kRingSettleOpen[] = {
    {0.12f, {}, bo::Tilt{55.0f, 0.04f}},
    {0.17f, {}, bo::Tilt{-30.0f, 0.04f}},
    {0.17f, {}, bo::Tilt{10.0f, 0.04f}},
    {0.13f, {}, bo::Tilt{0.0f, 0.03f}},
};
// Mirrors the opening settle with the signs turned: -55, 30, -10 and 0 against 55, -30, 10 and 0.
// Only the first step's leading value differs, 0.09 against 0.12.
constexpr bo::TiltStep kRingSettleClose[] = {
    {0.09f, {}, bo::Tilt{-55.0f, 0.04f}},
    {0.17f, {}, bo::Tilt{30.0f, 0.04f}},
    {0.17f, {}, bo::Tilt{-10.0f, 0.04f}},
    {0.13f, {}, bo::Tilt{0.0f, 0.03f}},
};

Routine barrelS::opening_shake() {
    // The lead has to finish before the barrel swings, and the ring settles only after the barrel
    // has been set moving.
    co_await bo::tilt_steps(app(), bo::kOpenLead);
    bo::play_state(BA, "BarrelOpen");
    rig::one_shot(sr2, barOpen);
    bo::place(app(), RainGO, flare::kOpen);
    co_await bo::tilt_steps(app(), kRingSettleOpen);
}

Routine barrelS::closing_shake() {
    co_await bo::tilt_steps(app(), bo::kCloseLead);
    co_await bo::tilt_steps(app(), kRingSettleClose);
}

// The spent case of a fired flare leaves the open chamber and a fresh flare comes back to its
// starting place.
Routine barrelS::shell_out() {
    auto& s = shared<barrelS>();
    co_await seconds(0.7f);
    // Borrowed for its tilt alone: closing_shake touches neither the barrel clip nor barOpened, so
    // the barrel stays open while the pistol jerks.
    start_routine(closing_shake());
    co_await seconds(0.25f);
    bo::play_clip(find(kCartridge), "GranIzlazi");
    co_await seconds(0.03f);
    rig::one_shot(sr2, grenadeOut);
    co_await seconds(0.4f);
    auto& t = app().shared<triggerS>();
    // The test is strict: with a limit of 3 the message goes out at P = 4, with 5 at P = 6, and P
    // then restarts from 0.
    const int limit = rig::shell(app()).unlimited_ammo() ? 5 : 3;
    if (t.P > limit) {
        send_message(find("_init"), "SarzerReklama");
        t.P = 0;
    }
    co_await seconds(0.6f);
    bo::play_clip(find(kCartridge), "GranSpawn");
    // Resets whatever pitch the shared source was left with, so the falling case sounds at normal
    // pitch.
    if (auto* a = sr2.get()) a->set_pitch(1.0f);
    rig::one_shot(sr2, Grenade_Fall);
    co_await seconds(0.5f);
    // Comes last, because clearing it earlier would let the barrel close or a flare go in before
    // the fresh one is back.
    s.animRun = false;
}

}  // namespace gr
