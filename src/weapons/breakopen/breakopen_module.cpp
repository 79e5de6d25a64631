#include "weapons/breakopen/breakopen_module.h"

#include "platform/core/app.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/extractorDerr.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/readiness_adapter.h"
#include "weapons/breakopen/stoppages.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"

namespace gr {

void register_breakopen_classes(App& app) {
    app.register_class<barrelS>();
    app.register_class<triggerS>();
    app.register_class<barrelDerr>();
    app.register_class<lockDerr>();
    app.register_class<extractorDerr>();
    app.register_class<DragDerr>();
    app.register_class<orozDerr>();
    app.register_class<triggerDerr>();
    // The flare cartridge (a long-gun class) asks the flare pistol's barrel and trigger whether
    // it may go in.
    auto& gate = DragObject::flare_gate(app);
    // A case stuck in the chamber leaves no room for a flare.
    gate.barrel_open = [](App& a) {
        return a.shared<barrelS>().barOpened && !BreakOpenStoppages::chamber_blocked(a);
    };
    gate.barrel_busy = [](App& a) { return a.shared<barrelS>().animRun; };
    gate.trigger_busy = [](App& a) { return a.shared<triggerS>().animRun; };
    add_breakopen_readiness(app);
    BreakOpenStoppages::add_adapter(app);
}

}  // namespace gr
