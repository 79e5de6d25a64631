/*
 * Steps the hammer through its animation states, with touches and the LockState handler sharing
 * one path. Its position is split over two flags, this component's halfCocked and the shared
 * cocked, which shotguntrigger tests before a shot and clears when it drops the hammer. At most
 * one of them is set; neither means down.
 */
#include "weapons/longgun/orozShotgun.h"

#include "rig/part_names.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/lg_util.h"

namespace gr {

namespace {
constexpr const char* kDown = "orozDeCock";
}  // namespace

void orozShotgun::describe(ClassBuilder<orozShotgun>& c) {
    GR_FIELDS(c, cock);
    GR_HANDLERS(c, TouchBegan, LockState);
    c.plays_own_state(rig::kHalfCockState);
    c.plays_own_state(rig::kFullCockState);
    c.plays_own_state(kDown);
    // Played by shotguntrigger when a press drops the hammer.
    c.plays_own_state("orozDeCockF");
}

void orozShotgun::start() {
    orozA = Ref<AnimController>(object()->get<AnimController>());
    orozSnd = Ref<AudioSource>(object()->get<AudioSource>());
    halfCocked = false;
    shared<orozShotgun>().cocked = false;
}

void orozShotgun::TouchBegan() {
    LockState();
}

void orozShotgun::LockState() {
    if (app().shared<gizmoShotgun>().leverOpen) return;
    auto& cocked = shared<orozShotgun>().cocked;
    if (halfCocked) {
        if (cocked) return;
        lg::play_state(orozA, rig::kFullCockState);
        rig::one_shot_at(orozSnd, cock, 1.0f);
        cocked = true;
        // Must be cleared here: the trigger clears cocked alone, and the next touch should then
        // find the hammer down.
        halfCocked = false;
    } else if (!cocked) {
        lg::play_state(orozA, rig::kHalfCockState);
        rig::one_shot_at(orozSnd, cock, 1.0f);
        halfCocked = true;
    } else {
        lg::play_state(orozA, kDown);
        rig::one_shot_at(orozSnd, cock, 0.6f);
        cocked = false;
        halfCocked = false;
    }
}

}  // namespace gr
