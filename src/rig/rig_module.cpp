/*
 * Hands the App four component classes by type alone; no instance is made here.
 */
#include "rig/rig_module.h"

#include "rig/bulletsNo.h"
#include "rig/help.h"
#include "rig/shakeRotate.h"
#include "rig/swingRing.h"

namespace gr {

void register_rig_classes(App& app) {
    app.register_class<bulletsNo>();
    app.register_class<shakeRotate>();
    app.register_class<swingRing>();
    app.register_class<help>();
}

}  // namespace gr
