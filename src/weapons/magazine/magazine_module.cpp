/*
 * Makes the magazine weapon classes known to the app and ties them to the round counter, the
 * readiness adapter and the stoppages. Both counter hooks share one action, which clears the
 * gizmo's shared `OnceReloaded`.
 */
#include "weapons/magazine/magazine_module.h"

#include "platform/core/app.h"
#include "rig/bulletsNo.h"
#include "weapons/magazine/CaureRif.h"
#include "weapons/magazine/MeciRif.h"
#include "weapons/magazine/bullet_des_script.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/gunstock.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/lock_script.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"
#include "weapons/magazine/readiness_adapter.h"
#include "weapons/magazine/stoppages.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr {

void register_magazine_classes(App& app) {
    app.register_class<mguntrigger>();
    app.register_class<orozS>();
    app.register_class<gizmo>();
    app.register_class<clip_script>();
    app.register_class<swipeHoriz>();
    app.register_class<kalasLock>();
    app.register_class<lock_script>();
    app.register_class<MeciRif>();
    app.register_class<CaureRif>();
    app.register_class<bullet_des_script>();
    app.register_class<gunstock>();
    // An empty counter, or one set to 100, leaves no round in the chamber.
    auto& hooks = bulletsNo::hooks(app);
    // Captures nothing and takes the App as its argument, so the stored hooks keep no reference to
    // locals of this function. With the flag false, mguntrigger::Pucaj gives a dry click even if
    // `Bullets` is above 0.
    auto forget = [](App& a) { a.shared<gizmo>().OnceReloaded = false; };
    hooks.on_empty.push_back(forget);
    hooks.on_set_100.push_back(forget);
    rig::add_readiness_adapter(app, read_magazine_readiness);
    MagazineStoppages::add_adapter(app);
}

}  // namespace gr
