/*
 * Steps the pocket pistol's hammer on each tap from rest to half cock, to full cock and gently
 * back to rest, moving the trigger along with it. The position is kept in two shared flags, and a
 * tap never leaves both set.
 */
#include "weapons/breakopen/orozDerr.h"

#include "weapons/breakopen/bo_util.h"

namespace gr {

void orozDerr::describe(ClassBuilder<orozDerr>& c) {
    GR_FIELDS(c, cock);
    GR_HANDLERS(c, TouchBegan, LockState);
    c.finds(kTrigger);
    for (const char* st : {"orozBackHalf", "orozBackFull", "orozFwdSlow", "orozFwd"})
        c.plays_state("Oroz", st);
    for (const char* st : {"Okidac_orozHalf", "Okidac_orozFull", "Okidac_orozBack"})
        c.plays_state(kTrigger, st);
}

void orozDerr::start() {
    auto& s = shared<orozDerr>();
    // Full cock is dropped at a start, while halfcocked is deliberately left out of the reset
    // because the test below needs its old value.
    s.cocked = false;
    orozA = Ref<AnimController>(object()->get<AnimController>());
    orozDerrnd = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(orozDerrnd, "orozDerrnd");
    if (auto* a = orozDerrnd.get()) a->set_pitch(1.15f);
    // A hammer left at half cock in an earlier visit is drawn there again.
    if (s.halfcocked) {
        bo::play_state(orozA, "orozBackHalf");
        bo::play_state(find(kTrigger), "Okidac_orozHalf");
    }
}

void orozDerr::TouchBegan() {
    auto& s = shared<orozDerr>();
    Object* okidac = find(kTrigger);
    rig::one_shot(orozDerrnd, cock);
    if (!s.halfcocked && !s.cocked) {
        bo::play_state(orozA, "orozBackHalf");
        bo::play_state(okidac, "Okidac_orozHalf");
        s.halfcocked = true;
        s.cocked = false;
    } else if (s.halfcocked) {
        // Second tap: halfcocked has to fall as cocked rises, or the next tap would land here
        // again instead of lowering the hammer.
        bo::play_state(orozA, "orozBackFull");
        bo::play_state(okidac, "Okidac_orozFull");
        s.halfcocked = false;
        s.cocked = true;
    } else {
        bo::play_state(orozA, "orozFwdSlow");
        bo::play_state(okidac, "Okidac_orozBack");
        s.cocked = false;
    }
}

void orozDerr::LockState() {
    TouchBegan();
}

}  // namespace gr
