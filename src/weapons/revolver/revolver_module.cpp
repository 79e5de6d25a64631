/*
 * Makes the revolver family known to an App in one call: first its component classes by type, then
 * two adapters for the rig layer. One adapter passes on the readiness readout, the other offers
 * the dud as a malfunction tied to guncontrol.
 */
#include "weapons/revolver/revolver_module.h"

#include "weapons/revolver/DragObjRev.h"
#include "weapons/revolver/SW_629_eff.h"
#include "weapons/revolver/Spinning.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/gunflash.h"
#include "weapons/revolver/gunshake.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/metakload.h"
#include "weapons/revolver/moon.h"
#include "weapons/revolver/okreniSvetlo.h"
#include "weapons/revolver/readiness_adapter.h"
#include "weapons/revolver/stoppages.h"
#include "weapons/revolver/trigerscript.h"

namespace gr {

void register_revolver_classes(App& app) {
    app.register_class<guncontrol>();
    app.register_class<backtriger>();
    app.register_class<trigerscript>();
    app.register_class<DragObjRev>();
    app.register_class<metakload>();
    app.register_class<moon>();
    app.register_class<lockSC>();
    app.register_class<chamber3d>();
    app.register_class<gunempty>();
    app.register_class<Spinning>();
    app.register_class<gunflash>();
    app.register_class<gunshake>();
    app.register_class<okreniSvetlo>();
    app.register_class<SW_629_eff>();
    // This adapter is a plain function that looks up "skripta" at each call, so registering it
    // needs no revolver in the scene yet.
    rig::add_readiness_adapter(app, read_revolver_readiness);
    RevolverStoppages::add_adapter(app);
}

}  // namespace gr
