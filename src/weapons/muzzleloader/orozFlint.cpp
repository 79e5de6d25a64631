#include "weapons/muzzleloader/orozFlint.h"

#include "rig/parts.h"

namespace gr {

void orozFlint::describe(ClassBuilder<orozFlint>& c) {
    GR_FIELDS(c, orozSnd, cock, cockOFF);
    GR_HANDLERS(c, TouchBegan, LockState);
    c.plays_state(kHammer, kHalf);
    c.plays_state(kHammer, kFull);
}

void orozFlint::start() {
    auto& s = shared<orozFlint>();
    s.cocked = false;
    orozA = Ref<AnimController>(object()->get<AnimController>());
    if (!orozSnd) orozSnd = Ref<AudioSource>(object()->get<AudioSource>());
    // Half cock outlives the rig: a hammer left at half cock is drawn there again.
    if (s.halfCocked) rig::play_state(orozA, kHalf);
}

void orozFlint::TouchBegan() {
    auto& s = shared<orozFlint>();
    auto* snd = orozSnd.get();
    if (s.halfCocked) {
        rig::play_state(orozA, kFull);
        rig::one_shot(snd, cock);
        s.halfCocked = false;
        s.cocked = true;
    } else if (s.cocked) {
        rig::one_shot(snd, cockOFF);
    } else {
        rig::play_state(orozA, kHalf);
        rig::one_shot(snd, cock);
        s.halfCocked = true;
    }
}

void orozFlint::LockState() {
    TouchBegan();
}

}  // namespace gr
