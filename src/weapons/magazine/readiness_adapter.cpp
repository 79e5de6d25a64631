/*
 * Builds a snapshot of a magazine-fed weapon for the readout from the state its parts share.
 * `read` looks for an active trigger part and gives nothing when there is none. Otherwise it has
 * read_magazine_feed fill in the chamber, holder, safety and selector, then adds the hammer and
 * the action itself. add_magazine_readiness registers `read` with the rig.
 */
#include "weapons/magazine/readiness_adapter.h"
#include "weapons/magazine/stoppages.h"

#include <algorithm>

#include "platform/core/app.h"
#include "rig/bulletsNo.h"
#include "rig/readiness.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr {

namespace {

// The first active, enabled behaviour of a class in the view, if any.
template <class T>
const T* on_screen(App& app) {
    const T* found = nullptr;
    app.scene().for_each([&](Object& o) {
        if (found || !o.active_in_hierarchy() || o.destroying()) return;
        if (auto* c = o.get<T>(); c && c->is_active_and_enabled()) found = c;
    });
    return found;
}

std::optional<rig::Readiness> read(App& app) {
    const mguntrigger* t = on_screen<mguntrigger>(app);
    if (!t) return std::nullopt;
    rig::Readiness r;
    r.weapon = t->Pistol ? "Magazine pistol" : "Magazine rifle";
    read_magazine_feed(app, r);
    if (t->Oroz) r.hammer = app.shared<orozS>().cocked ? "full cock" : "down";
    // A stoppage holds the slide where the readout must say it is, not closed.
    const std::string held = MagazineStoppages::slide_held(app);
    // The text must match what slide_held returns for a double feed. "out of battery" falls
    // through and is shown as it stands.
    if (app.shared<mguntrigger>().zadnjiMetak || held == "locked back")
        r.action = t->Pistol ? "slide locked back" : "bolt locked back";
    else if (!held.empty())
        r.action = held;
    else
        r.action = "closed";
    return r;
}

}  // namespace

void read_magazine_feed(App& app, rig::Readiness& r) {
    const bool chambered = app.shared<gizmo>().OnceReloaded;
    const auto& count = app.shared<bulletsNo>();
    const bool in = app.shared<clip_script>().clip;
    r.chamber = chambered ? "live" : "empty";
    // The counter holds the chambered round as well as the magazine's.
    r.holder = in ? "magazine" : "magazine (out)";
    r.capacity = count.max_bullets;
    // With 8 counted and one chambered, the magazine holds 7. The clamp keeps a count of 0 with a
    // live chamber from giving -1.
    r.rounds = in ? std::max(0, count.Bullets - (chambered ? 1 : 0)) : 0;
    r.safety = app.shared<swipeHoriz>().locked ? "on" : "off";
    if (on_screen<kalasLock>(app)) {
        const auto& k = app.shared<kalasLock>();
        // `semi` wins if both flags are set; with neither, the selector reads safe.
        r.selector = k.semi ? "single" : k.auto_ ? "auto" : "safe";
    }
}

void add_magazine_readiness(App& app) {
    rig::add_readiness_adapter(app, read);
}

}  // namespace gr
