/*
 * Steps the hammer through down, half cock and full cock, one step a tap, and keeps the position
 * in two class-wide flags that the cap and the readout also read. No step here leaves both flags
 * set.
 */
#include "weapons/muzzleloader/orozFlint.h"

#include "rig/part_names.h"
#include "rig/parts.h"

namespace gr {

void orozFlint::describe(ClassBuilder<orozFlint>& c) {
    GR_FIELDS(c, orozSnd, cock, cockOFF);
    GR_HANDLERS(c, TouchBegan, LockState);
    c.plays_state(rig::kHammer, rig::kHalfCockState);
    c.plays_state(rig::kHammer, rig::kFullCockState);
}

void orozFlint::start() {
    auto& s = shared<orozFlint>();
    // Only full cock is cleared; halfCocked is left as it was for the redraw below.
    s.cocked = false;
    orozA = Ref<AnimController>(object()->get<AnimController>());
    if (!orozSnd) orozSnd = Ref<AudioSource>(object()->get<AudioSource>());
    // Half cock outlives the rig: a hammer left at half cock is drawn there again.
    if (s.halfCocked) rig::play_state(orozA, rig::kHalfCockState);
}

void orozFlint::TouchBegan() {
    auto& s = shared<orozFlint>();
    auto* snd = orozSnd.get();
    // From down, the first tap gives halfCocked, the second trades it for cocked, and a third only
    // sounds cockOFF and changes nothing.
    if (s.halfCocked) {
        rig::play_state(orozA, rig::kFullCockState);
        rig::one_shot(snd, cock);
        s.halfCocked = false;
        s.cocked = true;
    } else if (s.cocked) {
        rig::one_shot(snd, cockOFF);
    } else {
        rig::play_state(orozA, rig::kHalfCockState);
        rig::one_shot(snd, cock);
        s.halfCocked = true;
    }
}

void orozFlint::LockState() {
    TouchBegan();
}

}  // namespace gr
