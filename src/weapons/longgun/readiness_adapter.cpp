#include "weapons/longgun/readiness_adapter.h"

#include <algorithm>

#include "platform/core/app.h"
#include "rig/bulletsNo.h"
#include "rig/readiness.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/gizmoShotgunTest.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/stoppages.h"
#include "weapons/longgun/swipeLockShotgun.h"

namespace gr {

namespace {

// The parts of the long gun on screen, found by their behaviours (a rig names its objects, the
// readout does not need to).
struct Parts {
    const shotguntrigger* trigger = nullptr;
    const gizmoShotgun* action = nullptr;
    const gizmoShotgunTest* rotary = nullptr;
    const orozShotgun* hammer = nullptr;
    const swipeLockShotgun* safety = nullptr;
};

Parts find_parts(App& app) {
    Parts p;
    app.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        // The first match is kept for all parts but the rotary action, which must be enabled. The
        // swipe action is taken even when disabled, so read still gets leverAction from it while
        // the rotary lever is in use.
        if (!p.trigger) p.trigger = o.get<shotguntrigger>();
        if (!p.action) p.action = o.get<gizmoShotgun>();
        if (auto* r = o.get<gizmoShotgunTest>(); r && r->is_active_and_enabled()) p.rotary = r;
        if (!p.hammer) p.hammer = o.get<orozShotgun>();
        if (!p.safety) p.safety = o.get<swipeLockShotgun>();
    });
    return p;
}

std::optional<rig::Readiness> read(App& app) {
    const Parts p = find_parts(app);
    if (!p.trigger || !p.action) return std::nullopt;
    const auto& g = app.shared<gizmoShotgun>();
    const auto& b = app.shared<bulletsNo>();
    rig::Readiness r;
    r.weapon = p.action->leverAction ? "Lever-action rifle" : "Pump-action shotgun";
    // The counter holds the chambered round as well as the tube's.
    const bool hull =
        app.shared<shotguntrigger>().Shooted || LongGunStoppages::hull_in_chamber(app);
    r.chamber = g.OnceReloaded ? "live" : hull ? "spent" : "empty";
    r.holder = "tube";
    r.capacity = b.max_bullets;
    // A shell a stoppage left on the lifter is out of the tube.
    r.rounds = std::max(0, b.Bullets - (g.OnceReloaded ? 1 : 0) - LongGunStoppages::on_lifter(app));
    if (p.hammer) {
        r.hammer = app.shared<orozShotgun>().cocked ? "full cock"
                   : p.hammer->halfCocked           ? "half cock"
                                                    : "down";
    }
    if (p.safety) r.safety = app.shared<swipeLockShotgun>().locked ? "on" : "off";
    bool open = g.leverOpen || g.MaxLeftPos || g.reloaded;
    if (p.rotary) {
        const auto& t = app.shared<gizmoShotgunTest>();
        open = open || t.reloaded || t.MaxLeftPos;
    }
    r.action = open || LongGunStoppages::holding_open(app) ? "open" : "closed";
    return r;
}

}  // namespace

void add_longgun_readiness(App& app) {
    rig::add_readiness_adapter(app, read);
}

}  // namespace gr
