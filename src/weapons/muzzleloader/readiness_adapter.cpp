#include "weapons/muzzleloader/readiness_adapter.h"

#include "platform/core/app.h"
#include "rig/readiness.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/orozFlint.h"
#include "weapons/muzzleloader/setTrigger.h"
#include "weapons/muzzleloader/sipkaFlint.h"
#include "weapons/muzzleloader/triggerFlint.h"

namespace gr {

std::optional<rig::Readiness> read_muzzleloader_readiness(App& app) {
    const triggerFlint* trigger = nullptr;
    const sipkaFlint* rod = nullptr;
    bool set_trigger = false;
    app.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        if (auto* t = o.get<triggerFlint>(); t && !trigger && t->is_active_and_enabled())
            trigger = t;
        if (auto* r = o.get<sipkaFlint>(); r && !rod) rod = r;
        set_trigger = set_trigger || o.get<setTrigger>() != nullptr;
    });
    if (!trigger) return std::nullopt;
    const mz::Charge c = mz::charge(app);
    rig::Readiness r;
    // The pistol's rod is a loose one; the musket carries its own.
    r.weapon = rod && rod->sipkaOdvojena ? "Percussion pistol" : "Percussion musket";
    if (c.powder) r.charge.push_back("powder");
    if (c.ball) r.charge.push_back("ball");
    if (c.rammed) r.charge.push_back("rammed");
    if (c.cap) r.charge.push_back("cap");
    // A pistol with a set trigger: "set trigger" once the rear trigger has set the front one.
    if (set_trigger && app.shared<setTrigger>().isSet) r.charge.push_back("set trigger");
    // The barrel is charged once powder and ball are rammed home; the cap only primes it.
    r.chamber = c.powder && c.ball && c.rammed ? "live"
                : c.powder || c.ball           ? "partly charged"
                                               : "empty";
    const auto& h = app.shared<orozFlint>();
    r.hammer = rig::hammer_text(h.cocked, h.halfCocked);
    r.action = c.upright ? "turned up for loading" : "in the firing position";
    return r;
}

}  // namespace gr
