/*
 * Pours the powder charge when it is dropped at the barrel with the gun upright, and sends it back
 * otherwise. A released finger and the tool button both end in drop, which chooses between pour
 * and refuse. Pouring sets the shared `powdered` at once, while `animRun` stays set for 5 s and
 * holds off both another pour and the seating of a ball. The hint routine shows where to go next,
 * from the state of the whole charge.
 */
#include "weapons/muzzleloader/DragBarut.h"

#include "platform/core/volumes.h"
#include "rig/hint.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/sipkaFlint.h"

namespace gr {

void DragBarut::describe(ClassBuilder<DragBarut>& c) {
    describe_loose(c);
    GR_FIELDS(c, helpPositionCev, helpPosNapunjen, helpIspraviPusku, helpSveZavrseno,
              helpPositionRot, helpSipkaVodoravno, helpPosCap, helpTrigPos, setTrigPos);
    GR_HANDLERS(c, TouchDragged, TouchEnded, DodajBarut, PozHelp, SetTrigerHelp);
    c.plays_clip("Barut", kIdle);
    c.plays_clip("Barut", kInShort);
    c.plays_clip("Barut", kIn);
    c.spawns(rig::kHintMarker);
}

void DragBarut::on_enable() {
    shared<DragBarut>().animRun = false;
    MousePress = false;
    rig::play_clip(object(), kIdle);
}

void DragBarut::start() {
    auto& s = shared<DragBarut>();
    s.powdered = s.prstDole = s.animRun = false;
    start_loose();
}

void DragBarut::TouchDragged() {
    follow_finger();
    shared<DragBarut>().prstDole = true;
}

void DragBarut::TouchEnded() {
    drop();
}

void DragBarut::DodajBarut() {
    // Powder already in is answered here with the sound and a hint, without drop, so the part
    // neither moves nor pours again.
    if (shared<DragBarut>().powdered) {
        rig::one_shot(grA, PatronOff);
        MousePress = false;
        PozHelp();
        return;
    }
    entered = true;
    drop();
}

void DragBarut::drop() {
    shared<DragBarut>().prstDole = false;
    const mz::Charge c = mz::charge(app());
    // Being at the barrel is not enough: the gun must also be upright. Tilted, the powder is
    // refused and `powdered` keeps its value.
    if (entered && c.upright) {
        pour();
    } else if (entered) {
        refuse();
        start_or_stop();
    } else {
        refuse();
        // A complete charge restarts the hint outright; an incomplete one leaves it to
        // start_or_stop.
        if (c.complete())
            PozHelp();
        else
            start_or_stop();
    }
}

void DragBarut::pour() {
    auto& s = shared<DragBarut>();
    // This return comes before any state changes, so a refused pour leaves the charge as it was
    // and the running 5 s wait goes on.
    if (s.animRun || app().shared<sipkaFlint>().animRun) return refuse();
    mz::controller_on(object(), true);
    if (MousePress) {
        rig::play_clip(object(), kInShort);
        start_routine(seat_sound(0.1f));
    } else {
        rig::play_clip(object(), kIn);
        start_routine(seat_sound(1.0f));
    }
    // Set before the clip has finished, so a button press during the pour already counts the
    // powder as in.
    s.powdered = true;
    entered = false;
    s.animRun = true;
    start_routine("busy", busy());
}

Routine DragBarut::seat_sound(float delay) {
    co_await seconds(delay);
    rig::one_shot(grA, grenadeIn);
    // Cleared only after the delay, by which time pour has used it to choose the clip.
    MousePress = false;
}

Routine DragBarut::busy() {
    co_await seconds(5.0f);
    shared<DragBarut>().animRun = false;
}

void DragBarut::refuse() {
    start_routine("refusal", refusal());
}

Routine DragBarut::refusal() {
    MousePress = false;
    rig::one_shot(grA, PatronOff);
    mz::controller_on(object(), true);
    co_await seconds(0.05f);
    rig::play_clip(object(), kIdle);
    co_await seconds(0.35f);
}

void DragBarut::PozHelp() {
    restart_help();
}

Routine DragBarut::NeedHelp() {
    if (!rig::shell(app()).tips_on()) co_return;
    co_await seconds(0.5f);
    using mz::Spot;
    // A spot without a case leaves this empty. The spots differ from the ball's: posNapunjen and
    // positionRot have places here, napunjen and posBarut do not.
    std::optional<glm::vec2> at;
    switch (mz::loading_spot(mz::charge(app()), false)) {
        case Spot::cev:
            at = helpPositionCev;
            break;
        case Spot::posNapunjen:
            at = helpPosNapunjen;
            break;
        case Spot::ispraviPusku:
            at = helpIspraviPusku;
            break;
        case Spot::sveZavrseno:
            at = helpSveZavrseno;
            break;
        case Spot::positionRot:
            at = helpPositionRot;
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

void DragBarut::SetTrigerHelp() {
    // Unlike NeedHelp, this shows one fixed position with no wait and no look at the charge, and
    // it gives way to a hint already showing.
    if (!rig::shell(app()).tips_on() || rig::hint_showing(app())) return;
    mz::place_hint(app(), GO_To_Transform.get(), setTrigPos);
}

}  // namespace gr
