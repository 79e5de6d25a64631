#include "weapons/breakopen/readiness_adapter.h"

#include "platform/core/app.h"
#include "rig/readiness.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/magazine/orozS.h"

namespace gr {

namespace {

// Which of the two pistols is on screen, found by its barrel's behaviour.
enum class Pistol { none, flare, pocket };

Pistol on_screen(App& app) {
    Pistol p = Pistol::none;
    app.scene().for_each([&](Object& o) {
        if (p != Pistol::none || !o.active_in_hierarchy() || o.destroying()) return;
        if (o.get<barrelS>()) p = Pistol::flare;
        if (o.get<barrelDerr>()) p = Pistol::pocket;
    });
    return p;
}

rig::Readiness flare(App& app) {
    rig::Readiness r;
    r.weapon = "Flare pistol";
    // The flare cartridge says whether it is seated; the trigger keeps the spent case until the
    // barrel is next opened. The pistol has no round counter of its own to go by.
    r.chamber = app.shared<DragObject>().grIn  ? "live"
                : app.shared<triggerS>().fired ? "spent"
                                               : "empty";
    // The flare pistol's hammer is the magazine pistols' hammer class.
    r.hammer = rig::hammer_text(app.shared<orozS>().cocked);
    r.action = app.shared<barrelS>().barOpened ? "open" : "closed";
    return r;
}

rig::Readiness pocket(App& app) {
    const auto& drag = app.shared<DragDerr>();
    const auto& trig = app.shared<triggerDerr>();
    // A barrel holds a cartridge while it is not free; it is spent once that barrel has fired.
    const bool full[2] = {!drag.poz1free, !drag.poz2free};
    const bool fired[2] = {trig.metak1Puknut, trig.metak2Puknut};
    int live = 0, spent = 0;
    for (int k = 0; k < 2; ++k) {
        if (full[k] && fired[k]) ++spent;
        if (full[k] && !fired[k]) ++live;
    }
    rig::Readiness r;
    r.weapon = "Twin-barrel pocket pistol";
    r.chamber = live ? "live" : spent ? "spent" : "empty";
    r.holder = "barrels";
    r.capacity = 2;
    r.rounds = live;
    r.spent = spent;
    const auto& h = app.shared<orozDerr>();
    r.hammer = rig::hammer_text(h.cocked, h.halfcocked);
    // The latch lever has three places; the pistol fires only at fire and its barrels move only
    // at open.
    const auto& lever = app.shared<lockDerr>();
    r.safety = lever.auto_ ? "off" : lever.open_ ? "on (lever at open)" : "on";
    r.action = app.shared<barrelDerr>().barOpened ? "open" : "closed";
    return r;
}

}  // namespace

std::optional<rig::Readiness> read_breakopen_readiness(App& app) {
    switch (on_screen(app)) {
        case Pistol::flare:
            return flare(app);
        case Pistol::pocket:
            return pocket(app);
        case Pistol::none:
            break;
    }
    return std::nullopt;
}

}  // namespace gr
