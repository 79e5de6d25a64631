/*
 * Takes a ball from the finger or the tool button to the muzzle, or sends it back. Both ways meet
 * in drop, which checks the state of the charge and either seats the ball or starts a refusal.
 * Seating marks the ball as loaded at once and leaves the sound, the ball drawn at the muzzle and
 * the clean-up to timed routines. The shared `animRun` marks the part as busy meanwhile, and
 * NeedHelp points at the next loading step.
 */
#include "weapons/muzzleloader/DragBall.h"

#include "platform/core/volumes.h"
#include "rig/hint.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/sipkaFlint.h"

namespace gr {

void DragBall::describe(ClassBuilder<DragBall>& c) {
    describe_loose(c);
    GR_FIELDS(c, helpNapunjen, helpPositionCev, helpIspraviPusku, helpSveZavrseno, helpPosBarut,
              helpSipkaVodoravno, helpPosCap, helpTrigPos);
    GR_HANDLERS(c, TouchDragged, TouchEnded, DodajMetak, PrstGore);
    c.finds(kMuzzleBall);
    c.finds("txt_bullets_num");
    c.plays_state(kBall, kSpawn);
    c.plays_state(kBall, kInShort);
    c.plays_state(kBall, kIn);
    c.spawns(rig::kHintMarker);
}

void DragBall::on_enable() {
    // Enabling ends the busy state but leaves `zrnoIn` alone, so a loaded ball stays loaded; only
    // start clears it here.
    shared<DragBall>().animRun = false;
    MousePress = false;
    rig::play_state(object(), kSpawn);
}

void DragBall::start() {
    auto& s = shared<DragBall>();
    s.zrnoIn = s.prstDole = s.animRun = false;
    start_loose();
}

void DragBall::TouchDragged() {
    follow_finger();
    shared<DragBall>().prstDole = true;
}

void DragBall::TouchEnded() {
    drop();
}

void DragBall::DodajMetak() {
    auto& s = shared<DragBall>();
    s.prstDole = true;
    if (s.zrnoIn) {
        rig::one_shot(grA, PatronOff);
        MousePress = false;
        restart_help();
        return;
    }
    // The button has no drag to bring the ball to the muzzle, so it sets `entered` itself and then
    // takes the same path as a released finger.
    entered = true;
    drop();
}

void DragBall::PrstGore() {
    shared<DragBall>().prstDole = false;
}

void DragBall::drop() {
    auto& s = shared<DragBall>();
    s.prstDole = false;
    const mz::Charge c = mz::charge(app());
    if (entered) {
        if (c.powder && !c.ball) {
            seat();
        } else if (c.powder) {
            // There is powder but also a ball already, so a second one is refused. A hint that is
            // already showing is left in place.
            start_routine("refusal", refusal());
            if (!rig::hint_showing(app())) restart_help();
        } else {
            start_routine("refusal", refusal());
            if (!c.ball && !rig::hint_showing(app())) restart_help();
        }
        return;
    }
    start_routine("refusal", refusal());
    // The hint is skipped only when the charge is complete and the gun is not upright.
    if (!(!c.upright && c.complete())) start_or_stop();
}

void DragBall::seat() {
    auto& s = shared<DragBall>();
    // The ball waits for the powder and the flint part as well as for itself. DragBarut stays busy
    // for 5 s after a pour, so a ball dropped 2 s after it is refused.
    if (s.animRun || app().shared<DragBarut>().animRun || app().shared<sipkaFlint>().animRun) {
        start_routine("refusal", refusal());
        return;
    }
    mz::controller_on(object(), true);
    // `MousePress` picks the short state, with its sound after 0.1 s rather than 0.5 s, so it must
    // be read before it is cleared below.
    if (MousePress) {
        rig::play_state(object(), kInShort);
        start_routine(seat_sound(0.1f));
    } else {
        rig::play_state(object(), kIn);
        start_routine(seat_sound(0.5f));
    }
    MousePress = false;
    s.zrnoIn = true;
    mz::show_rounds(app(), 1);
    entered = false;
    s.animRun = true;
    start_routine("settle", settle());
}

Routine DragBall::seat_sound(float delay) {
    co_await seconds(delay);
    rig::one_shot(grA, grenadeIn);
    // The ball now sits in the mouth of the barrel until the rod drives it down.
    if (shared<DragBall>().zrnoIn) mz::drawn_tree(find(kMuzzleBall), true);
}

Routine DragBall::settle() {
    co_await seconds(1.0f);
    // Only a seated ball has its volume turned off; a refusal leaves it on and returns the ball to
    // its spawn state.
    mz::volume_on(object(), false);
    mz::controller_on(object(), false);
    shared<DragBall>().animRun = false;
}

Routine DragBall::refusal() {
    MousePress = false;
    rig::one_shot(grA, PatronOff);
    co_await seconds(0.05f);
    mz::controller_on(object(), true);
    co_await seconds(0.05f);
    rig::play_state(object(), kSpawn);
    co_await seconds(0.4f);
    mz::controller_on(object(), false);
    shared<DragBall>().animRun = false;
}

Routine DragBall::NeedHelp() {
    if (!rig::shell(app()).tips_on()) co_return;
    co_await seconds(0.25f);
    using mz::Spot;
    // Stays empty for a spot this part has no position for, and place_hint is then given no place.
    // The charge is read after the wait, so the hint fits the state at that time.
    std::optional<glm::vec2> at;
    switch (mz::loading_spot(mz::charge(app()), true)) {
        case Spot::napunjen:
            at = helpNapunjen;
            break;
        case Spot::cev:
            at = helpPositionCev;
            break;
        case Spot::ispraviPusku:
            at = helpIspraviPusku;
            break;
        case Spot::sveZavrseno:
            at = helpSveZavrseno;
            break;
        case Spot::posBarut:
            at = helpPosBarut;
            break;
        case Spot::sipkaVodoravno:
            at = helpSipkaVodoravno;
            break;
        case Spot::posCap:
            at = helpPosCap;
            break;
        case Spot::trigPos:
            at = helpTrigPos;
            break;
        default:
            break;
    }
    mz::place_hint(app(), GO_To_Transform.get(), at);
}

}  // namespace gr
