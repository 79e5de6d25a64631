#include "weapons/muzzleloader/stoppages.h"

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "rig/parts.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/triggerFlint.h"

namespace gr {

namespace {

using rig::Malfunction;

constexpr const char* kCap = "cap";
constexpr const char* kHold = "hold";
constexpr const char* kCapPart = "Kapisla";
// The late charge: this long after the cap, drawn from the App's seeded source.
constexpr float kHangMin = 0.3f;
constexpr float kHangMax = 1.0f;

// The trigger's refusal, the click of a weapon that will not do it.
void refuse(App& app) {
    if (auto* t = rig::active_part<triggerFlint>(app)) rig::one_shot(t->grs, t->Locked);
}

}  // namespace

// The cap at once; the charge after the delay, kept on target (the drill's one step). The
// spent cap stays on the nipple until the shot throws it off.
Routine MuzzleStoppages::hang(triggerFlint& t, float delay) {
    rig::play_state(t.find(triggerFlint::kHammer), triggerFlint::kDecock);
    rig::one_shot(t.grs, t.Capfire);
    t.fx(triggerFlint::kCapFx);
    co_await seconds(delay);
    rig::drill_step(t.app(), kHold);
    t.start_routine("shot", t.shot());
}

std::vector<Malfunction> MuzzleStoppages::kinds() {
    return {Malfunction::misfire, Malfunction::hangfire};
}

bool MuzzleStoppages::charge_fails(triggerFlint& t) {
    App& app = t.app();
    if (rig::in_malfunction(app)) return true;
    const Malfunction m = rig::draw_malfunction(app, kinds());
    if (m == Malfunction::none) return false;
    if (m == Malfunction::misfire) {
        rig::begin_malfunction(app, m, {{kCap, kCapPart}});
        return true;
    }
    rig::begin_malfunction(app, m, {{kHold, triggerFlint::kTrigger}});
    t.shared<triggerFlint>().animRun = true;
    t.start_routine(t.release_hammer());
    t.start_routine("hangfire", hang(t, app.random().range(kHangMin, kHangMax)));
    return true;
}

void MuzzleStoppages::capped(App& app) {
    if (rig::in_malfunction(app, Malfunction::misfire)) rig::drill_step(app, kCap);
}

bool MuzzleStoppages::turn_refused(rifleRotate& r) {
    App& app = r.app();
    if (!rig::in_malfunction(app)) return false;
    rig::drill_step(app, "turn");  // not a step of either drill: refused
    refuse(app);
    return true;
}

void MuzzleStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<triggerFlint>(app, kinds());
}

}  // namespace gr
