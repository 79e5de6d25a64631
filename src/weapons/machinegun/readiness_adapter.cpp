#include "weapons/machinegun/readiness_adapter.h"

#include <algorithm>

#include "platform/core/app.h"
#include "rig/malfunction.h"
#include "rig/readiness.h"
#include "weapons/machinegun/gatlingtrigger.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/readiness_adapter.h"

namespace gr {

namespace {

bool on_screen(App& app) {
    bool found = false;
    app.scene().for_each([&](Object& o) {
        // Returning here only ends the visit to one object; once a gun is found, `found` makes the
        // remaining visits do nothing.
        if (found || !o.active_in_hierarchy() || o.destroying()) return;
        if (auto* t = o.get<gatlingtrigger>(); t && t->is_active_and_enabled()) found = true;
    });
    return found;
}

}  // namespace

std::optional<rig::Readiness> read_machinegun_readiness(App& app) {
    if (!on_screen(app)) return std::nullopt;
    rig::Readiness r;
    r.weapon = "Machine gun";
    // The gun feeds from the magazine family's magazine in its belt mode.
    read_magazine_feed(app, r);
    const bool in = app.shared<clip_script>().clip;
    r.holder = in ? "belt" : "belt (out)";
    r.action = in ? "belt in" : "no belt";
    // Stopped mid-belt on a round that did not go: it lies in the chamber, out of the belt,
    // until the gun is charged.
    if (rig::in_malfunction(app, rig::Malfunction::stoppage) &&
        rig::malfunctions(app).round_in_chamber && r.chamber == "empty") {
        r.chamber = "live";
        r.rounds = std::max(0, r.rounds - 1);
    }
    return r;
}

}  // namespace gr
