/*
 * Makes the muzzle-loader known to the app: first its component classes, whose class-wide flags
 * the parts read from one another through shared(), then the adapters.
 */
#include "weapons/muzzleloader/muzzleloader_module.h"
#include "weapons/muzzleloader/stoppages.h"

#include "platform/core/app.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/orozFlint.h"
#include "weapons/muzzleloader/readiness_adapter.h"
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/setTrigger.h"
#include "weapons/muzzleloader/sipkaFlint.h"
#include "weapons/muzzleloader/triggerFlint.h"

namespace gr {

void register_muzzleloader_classes(App& app) {
    app.register_class<rifleRotate>();
    app.register_class<DragBarut>();
    app.register_class<DragBall>();
    app.register_class<sipkaFlint>();
    app.register_class<DragCap>();
    app.register_class<orozFlint>();
    app.register_class<setTrigger>();
    app.register_class<triggerFlint>();
    // These two are no components: one adds the readout of the loading state, the other the
    // adapter for stoppages.
    add_muzzleloader_readiness(app);
    MuzzleStoppages::add_adapter(app);
}

}  // namespace gr
