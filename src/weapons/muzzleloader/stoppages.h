#pragma once
#include <vector>

#include "platform/core/app.h"
#include "platform/core/routine.h"
#include "rig/malfunction.h"

namespace gr {

class triggerFlint;
class rifleRotate;

// The muzzle-loaders' stoppages and their drills (rig/malfunction.h), both at a pull that
// would fire a complete charge:
//
//   misfire   the hammer falls and the cap goes off, the charge does not: powder, ball and
//             ramming stay (the counter still holds the round)      a new cap
//   hangfire  the cap goes off and the charge fires late, 0.3 to 1 s after it; the drill is
//             to keep the muzzle on target until it does               hold
//
// While either holds the weapon stays on target: turning it up to the loading position is
// refused with the trigger's "Locked" click (the charge may yet go off); once the late shot has
// gone, or a new cap is on, it turns as before. The parts call these hooks, marked
// "malfunctions".
struct MuzzleStoppages {
    static std::vector<rig::Malfunction> kinds();

    // A pull that would fire the complete charge: true when it does not fire now (a misfire,
    // which the pull then ends as a dry fall on the cap, or a hangfire, whose shot comes late).
    static bool charge_fails(triggerFlint& t);
    // A cap seated on the nipple: a misfire's drill.
    static void capped(App& app);
    // The weapon asked to turn: true when a stoppage keeps it on target.
    static bool turn_refused(rifleRotate& r);

    // The family's adapter for `malfunction NAME` (from register_muzzleloader_classes).
    static void add_adapter(App& app);

  private:
    static Routine hang(triggerFlint& t, float delay);
};

}  // namespace gr
