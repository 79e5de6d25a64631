#include "weapons/revolver/stoppages.h"

#include <memory>

#include "rig/malfunction.h"
#include "rig/parts.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

using rig::Malfunction;

namespace {

// The chambers holding a struck round (an App service of this family), a bit each.
struct Struck {
    unsigned chambers = 0;
};

Struck& struck_of(App& app) {
    return rig::stoppage_record<Struck>(app);
}

}  // namespace

bool RevolverStoppages::dud(guncontrol& g, int k) {
    App& app = g.app();
    if (rig::draw_malfunction(app, {Malfunction::dud}) == Malfunction::none) return false;
    auto& s = g.shared<guncontrol>();
    // Struck: the primer dented (the head dimmed as a fired one's is), the bullet still in
    // the case. It will not fire again and leaves with the spent cases.
    s.state(k) = 2;
    struck_of(app).chambers |= 1u << k;
    g.brojacmetkova -= 1;
    rig::tint(g.metak(k), Color(0.5f, 0.5f, 0.5f, 1));
    rev::play(g.Corak);
    app.shared<backtriger>().cock = false;
    rig::begin_malfunction(app, Malfunction::dud, {{"pull", "trigger"}});
    return true;
}

void RevolverStoppages::pulled(App& app) {
    if (rig::in_malfunction(app, Malfunction::dud)) rig::drill_step(app, "pull");
}

bool RevolverStoppages::struck(App& app, int k) {
    return (struck_of(app).chambers >> k & 1u) != 0;
}

void RevolverStoppages::ejected(App& app) {
    struck_of(app).chambers = 0;
}

void RevolverStoppages::ejected(App& app, int k) {
    struck_of(app).chambers &= ~(1u << k);
}

void RevolverStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<guncontrol>(app, {Malfunction::dud});
}

}  // namespace gr
