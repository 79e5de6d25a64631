#pragma once
#include "platform/core/app.h"
#include "rig/malfunction.h"

namespace gr {

class gatlingtrigger;

// The machine gun's stoppage (rig/malfunction.h): mid-belt, a shot does not go and the bolt
// stops forward on the round. The drill is to charge it ("rack": the failed round is thrown
// out, its count with it, and the next one fed); if the belt was out of place the gun stops
// again at the next pull, and then the cover is opened, the belt re-seated (both on the belt
// box) and the gun charged. The belt keeps its count through the re-seating. A step out of
// order is refused with the trigger's "Locked". The slide and the box are the magazine
// family's parts, whose hooks (MagazineStoppages) take the steps.
struct MachineGunStoppages {
    // A shot about to go: true when it does not (a stoppage holds, or one begins now).
    static bool stops(gatlingtrigger& t);
    // Whether the stoppage begun last will stop the gun again once charged: every second one
    // on a rig (a test may set it).
    static bool& belt_out_of_place(App& app);
    // A new rig: nothing waits from another.
    static void reset(App& app);
    // The family's adapter for `malfunction NAME` (from register_machinegun_classes).
    static void add_adapter(App& app);
};

}  // namespace gr
