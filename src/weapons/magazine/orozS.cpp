/*
 * Plays the hammer's motion and sound and keeps the shared `cocked` flag that mguntrigger reads to
 * choose between a short and a double-action pull. A touch changes the flag and tells the trigger
 * to follow, while the messages only animate.
 */
#include "weapons/magazine/orozS.h"

#include "rig/part_names.h"
#include "rig/parts.h"

namespace gr {

void orozS::describe(ClassBuilder<orozS>& c) {
    GR_FIELDS(c, cock, Signalni);
    GR_HANDLERS(c, TouchBegan, TouchEnded, LockState, orozBack, orozFwdSlow);
    c.plays_state("Oroz", "orozBack");
    c.plays_state("Oroz", "orozFwdSlow");
    c.sends(rig::kTrigger, "triggerDoPola", [](const orozS& o) { return !o.Signalni; });
    c.sends(rig::kTrigger, "triggerOdPola", [](const orozS& o) { return !o.Signalni; });
}

void orozS::start() {
    orozA = Ref<AnimController>(object()->get<AnimController>());
    orozSnd = Ref<AudioSource>(object()->get<AudioSource>());
    shared<orozS>().cocked = false;
}

void orozS::state_with_sound(const char* state) {
    rig::play_state(orozA, state);
    rig::one_shot(orozSnd, cock);
}

// Leaves `cocked` alone: WaitShells sets it itself after sending this, and in a double-action pull
// it has to stay false.
void orozS::orozBack() {
    state_with_sound("orozBack");
}

void orozS::orozFwdSlow() {
    state_with_sound("orozFwdSlow");
}

// A touch on the hammer, or tool button 3: lowered by hand when cocked, cocked otherwise.
void orozS::TouchBegan() {
    // A reference, so the writes below change the shared flag itself.
    bool& cocked = shared<orozS>().cocked;
    if (cocked) {
        state_with_sound("orozFwdSlow");
        cocked = false;
        if (!Signalni) send_message(find(rig::kTrigger), "triggerOdPola");
    } else {
        state_with_sound("orozBack");
        if (!Signalni) send_message(find(rig::kTrigger), "triggerDoPola");
        cocked = true;
    }
}

}  // namespace gr
