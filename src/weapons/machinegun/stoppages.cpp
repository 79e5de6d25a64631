#include "weapons/machinegun/stoppages.h"

#include <memory>

#include "rig/bulletsNo.h"
#include "rig/parts.h"
#include "weapons/machinegun/gatlingtrigger.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/stoppages.h"

namespace gr {

namespace {

using rig::Malfunction;

// How the stoppage began (an App service of this family).
struct Belt {
    bool out_of_place = false;  // charging alone will not do: the gun stops again
    bool stops_again = false;   // the next pull stops the gun (the first drill is done)
    int stoppages = 0;          // begun on this rig
};

Belt& belt(App& app) {
    return rig::stoppage_record<Belt>(app);
}

void bolt_stops(gatlingtrigger& t) {
    t.app().shared<gizmo>().OnceReloaded = false;
    rig::one_shot(t.aud, t.Locked);
}

}  // namespace

bool MachineGunStoppages::stops(gatlingtrigger& t) {
    App& app = t.app();
    if (rig::in_malfunction(app)) return true;
    auto& b = belt(app);
    if (b.stops_again) {
        b.stops_again = false;
        bolt_stops(t);
        rig::begin_malfunction(app, Malfunction::stoppage,
                               {{MagazineStoppages::kOpenCover, gatlingtrigger::kMagazine},
                                {MagazineStoppages::kReseatBelt, gatlingtrigger::kMagazine},
                                {"rack", gatlingtrigger::kSlide}});
        return true;
    }
    // Mid-belt: not on the belt's first round nor its last.
    const auto& n = app.shared<bulletsNo>();
    if (n.Bullets < 2 || n.Bullets >= n.max_bullets) return false;
    if (rig::draw_malfunction(app, {Malfunction::stoppage}) == Malfunction::none) return false;
    bolt_stops(t);
    rig::begin_malfunction(app, Malfunction::stoppage, {{"rack", gatlingtrigger::kSlide}});
    rig::malfunctions(app).round_in_chamber = true;
    // Every second stoppage on a rig is a belt that has worked out of place.
    b.out_of_place = ++b.stoppages % 2 == 0;
    return true;
}

void MachineGunStoppages::reset(App& app) {
    belt(app) = Belt{};
}

bool& MachineGunStoppages::belt_out_of_place(App& app) {
    return belt(app).out_of_place;
}

void MachineGunStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<gatlingtrigger>(app, {Malfunction::stoppage});
    // The first drill done on a belt out of place: the gun stops again at the next pull.
    MagazineStoppages::on_cleared(app, [](App& a) {
        auto& b = belt(a);
        if (b.out_of_place) b.stops_again = true;
        b.out_of_place = false;
    });
    // The magazine parts' refusals, on the machine gun, are its trigger's click.
    MagazineStoppages::refuse_with(app, [](App& a) {
        if (auto* t = rig::active_part<gatlingtrigger>(a)) rig::one_shot(t->aud, t->Locked);
    });
}

}  // namespace gr
