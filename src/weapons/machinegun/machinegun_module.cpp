#include "weapons/machinegun/machinegun_module.h"

#include "platform/core/app.h"
#include "weapons/machinegun/gatlingtrigger.h"
#include "weapons/machinegun/readiness_adapter.h"
#include "weapons/machinegun/stoppages.h"
#include "weapons/magazine/clip_script.h"

namespace gr {

void register_machinegun_classes(App& app) {
    app.register_class<gatlingtrigger>();
    // The magazine in belt mode counts this trigger's shots for its advert check.
    clip_script::belt(app).shot_counters.push_back(
        [](App& a) -> int& { return a.shared<gatlingtrigger>().P; });
    add_machinegun_readiness(app);
    MachineGunStoppages::add_adapter(app);
}

}  // namespace gr
