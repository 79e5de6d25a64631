/*
 * Makes the long guns' behaviours known to the App, then hooks up their readiness readout and
 * their stoppage kinds.
 */
#include "weapons/longgun/longgun_module.h"

#include "platform/core/app.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/gizmoShotgunTest.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/readiness_adapter.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/stoppages.h"
#include "weapons/longgun/swipeLockShotgun.h"

namespace gr {

// The last call offers short stroke and extract as malfunctions for shotguntrigger, the class
// whose shots draw them in LongGunStoppages::after_shot.
void register_longgun_classes(App& app) {
    app.register_class<gizmoShotgun>();
    app.register_class<DragObject>();
    app.register_class<shotguntrigger>();
    app.register_class<orozShotgun>();
    app.register_class<swipeLockShotgun>();
    app.register_class<gizmoShotgunTest>();
    app.register_class<leverActionToggle>();
    app.register_class<LeverLink>();
    add_longgun_readiness(app);
    LongGunStoppages::add_adapter(app);
}

}  // namespace gr
