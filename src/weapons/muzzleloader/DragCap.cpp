/*
 * Carries the percussion cap from the finger to the weapon. A drag ends in drop(), and the tool
 * button reaches the same drop() through StaviKapislu(), so both ways meet the same hammer rule
 * before place() seats the cap. Two class-wide flags matter beyond one call: capOn, which
 * mz::charge() reads as the cap step, and animRun, which holds off a second placing until settle()
 * has run.
 */
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/stoppages.h"

#include "platform/core/volumes.h"
#include "rig/hint.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/orozFlint.h"

namespace gr {

void DragCap::describe(ClassBuilder<DragCap>& c) {
    describe_loose(c);
    GR_FIELDS(c, helpPosDecocked, helpNapunjen, helpPosNapunjen, helpIspraviPusku, helpSveZavrseno,
              helpTrigPos);
    GR_HANDLERS(c, TouchDragged, TouchEnded, StaviKapislu);
    c.finds(kBody);
    c.plays_state(kCap, kIdle);
    c.plays_state(kCap, kInShort);
    c.plays_state(kCap, kIn);
    c.plays_state(kCap, kSpawn);
    c.spawns(rig::kHintMarker);
}

void DragCap::on_enable() {
    // An animRun left over from a placing that never reached the end of settle() would make
    // place() refuse, so it is cleared here.
    shared<DragCap>().animRun = false;
    MousePress = false;
    rig::play_state(object(), kIdle);
}

void DragCap::start() {
    auto& s = shared<DragCap>();
    s.capOn = s.animRun = s.prstDole = false;
    start_loose();
}

void DragCap::TouchDragged() {
    follow_finger();
    shared<DragCap>().prstDole = true;
}

void DragCap::TouchEnded() {
    drop();
}

void DragCap::StaviKapislu() {
    if (!shared<DragCap>().capOn) {
        // The button has no drag behind it, so the part is marked as over the nipple by hand;
        // drop() still refuses it while the hammer is down.
        entered = true;
        drop();
        return;
    }
    rig::one_shot(grA, PatronOff);
    MousePress = false;
}

void DragCap::drop() {
    shared<DragCap>().prstDole = false;
    const auto& h = app().shared<orozFlint>();
    if (entered && (h.halfCocked || h.cocked)) {
        place();
    } else if (entered) {
        start_routine("refusal", refusal());
        start_or_stop();
    } else {
        start_routine("refusal", refusal());
        if (!rig::hint_showing(app())) restart_help();
    }
}

void DragCap::place() {
    auto& s = shared<DragCap>();
    if (s.animRun) {
        start_routine("refusal", refusal());
        return;
    }
    s.animRun = true;
    mz::controller_on(object(), true);
    // MousePress picks the short or the long way in, with the seat sound at 0.1 s or 0.5 s to
    // match, so it may be cleared only after this choice.
    if (MousePress) {
        rig::play_state(object(), kInShort);
        start_routine(seat_sound(0.1f));
    } else {
        rig::play_state(object(), kIn);
        start_routine(seat_sound(0.5f));
    }
    if (Object* body = find(kBody)) {
        object()->set_parent(body, false);
        object()->set_local_scale({1, 1, 1});
    }
    MousePress = false;
    s.capOn = true;
    MuzzleStoppages::capped(app());  // malfunctions: a misfire's new cap
    mz::volume_on(object(), false);
    entered = false;
    start_routine("settle", settle());
}

Routine DragCap::seat_sound(float delay) {
    co_await seconds(delay);
    if (auto* a = grA.get()) {
        a->set_pitch(1.35f);
        a->play_one_shot(grenadeIn);
    }
}

Routine DragCap::settle() {
    co_await seconds(1.1f);
    // The two waits make 1.4 s, well past the later seat sound at 0.5 s, before the controller
    // goes off and a new placing is allowed.
    co_await seconds(0.3f);
    mz::controller_on(object(), false);
    shared<DragCap>().animRun = false;
}

Routine DragCap::refusal() {
    MousePress = false;
    rig::one_shot(grA, PatronOff);
    co_await seconds(0.05f);
    mz::controller_on(object(), true);
    rig::play_state(object(), kIdle);
    co_await seconds(0.15f);
}

Routine DragCap::NeedHelp() {
    if (!rig::shell(app()).tips_on()) co_return;
    co_await seconds(0.5f);
    const mz::Charge c = mz::charge(app());
    std::optional<glm::vec2> at;
    if (c.upright) {
        // The first missing step wins: with powder in and no ball the marker goes to
        // helpPosNapunjen, whatever the ramming flag says.
        at = !c.powder   ? helpNapunjen
             : !c.ball   ? helpPosNapunjen
             : !c.rammed ? helpIspraviPusku
                         : helpSveZavrseno;
    } else if (app().shared<orozFlint>().halfCocked && entered) {
        if (c.complete()) at = helpTrigPos;
    } else {
        at = helpPosDecocked;
    }
    mz::place_hint(app(), GO_To_Transform.get(), at);
}

}  // namespace gr
