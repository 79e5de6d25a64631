#include "weapons/longgun/stoppages.h"

#include <memory>

#include "platform/core/anim.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "rig/bulletsNo.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/gizmoShotgunTest.h"
#include "weapons/longgun/lg_util.h"
#include "weapons/longgun/shotguntrigger.h"

namespace gr {

namespace {

using rig::DrillResult;
using rig::Malfunction;

constexpr const char* kBack = "rel_part_back2";
constexpr const char* kOpen = "open";
constexpr const char* kClose = "close";

// Where a stoppage holds the pump when it is pushed closed: this share of its travel back.
constexpr float kHeldShort = 0.35f;
// Pulled back past this share, the pump's next push forward is a new try at closing.
constexpr float kRearmShare = 0.6f;
// The shell crooked on the lifter (short stroke); the hull caught half out (extract).
constexpr float kCrooked = -24.0f;
constexpr float kHullCaught = 12.0f;

// What a stoppage left in the action (an App service of this family).
struct Action {
    Malfunction pending = Malfunction::none;  // drawn for the last shot, waiting for the action
    bool lifter = false;                      // a shell on the lifter, out of the tube
    bool hull = false;                        // the fired hull still in the chamber
    bool pushed = false;                      // the pump has been refused since it came back
    int orders[2] = {-1, -1};                 // the case's and shell's own sprite orders
};

Action& action(App& app) {
    return rig::stoppage_record<Action>(app);
}

int count(App& app) {
    return app.shared<bulletsNo>().Bullets;
}

// The trigger's refusal, the click of a gun that will not fire.
void refuse(Behaviour& part) {
    if (auto* t = rig::active_part<shotguntrigger>(part.app())) rig::one_shot(t->aud, t->Locked);
}

// The receiver covers the chamber; what a stoppage leaves there shows in the open port, over
// the receiver, until it is cleared.
constexpr int kOverReceiver = 55;
void draw_part(App& app, Object* o, bool drawn, float angle, bool in_port) {
    if (!o) return;
    rig::set_drawn(o, drawn);
    o->set_local_euler({0.0f, 0.0f, drawn ? angle : 0.0f});
    if (auto* r = o->get<SpriteRenderer>()) {
        // The rig's own order is kept in the first stoppage's picture.
        auto& a = action(app);
        int& own = a.orders[o->name() == gizmoShotgun::kCaseSprite ? 0 : 1];
        if (own < 0) own = r->order;
        r->order = in_port ? kOverReceiver : own;
    }
}

// The stoppage as it looks: the hull in the chamber, the shell on the lifter.
template <class G>
void draw_stoppage(G& g) {
    const auto& a = action(g.app());
    const bool extract = rig::in_malfunction(g.app(), Malfunction::extract);
    App& app = g.app();
    // A failure to extract shows its hull caught in the port, the shell under it out of sight;
    // a short stroke shows the shell standing crooked on the lifter.
    draw_part(app, g.find(gizmoShotgun::kCaseSprite), a.hull, kHullCaught, true);
    if (a.lifter)
        draw_part(app, g.metakCev.get(), true, extract ? 0.0f : kCrooked, !extract);
    else
        draw_part(app, g.metakCev.get(), app.shared<gizmoShotgun>().OnceReloaded, 0.0f, false);
}

template <class G>
void clear_pictures(G& g) {
    draw_part(g.app(), g.find(gizmoShotgun::kCaseSprite), false, 0.0f, false);
    draw_part(g.app(), g.metakCev.get(), count(g.app()) > 0, 0.0f, false);
}

template <class G>
bool opening_of(G& g, bool stroke) {
    App& app = g.app();
    auto& a = action(app);
    if (a.pending == Malfunction::extract) {
        // The extractor slips: the hull stays where the shot left it.
        app.shared<shotguntrigger>().Shooted = false;
        a.hull = true;
        return false;
    }
    if (!rig::in_malfunction(app)) return false;
    if (rig::next_drill_step(app) != kOpen) return true;  // open already: nothing more to do
    rig::drill_step(app, kOpen);
    // Worked fully: the extractor takes the hull, the lifter lays the shell straight.
    if (stroke) {
        if (auto* p = g.relAnim.get()) p->play(kBack);
        rig::one_shot(g.aud, g.Gun_Reload_Back);
        lg::tilt(app, 0.88f, 0.016f);
    }
    if (a.hull) {
        lg::emit(g.CauraEff, 1);
        lg::emit(g.SmokeC, 6);
        a.hull = false;
    }
    a.lifter = false;
    auto& s = app.shared<gizmoShotgun>();
    s.reloaded = count(app) > 0;
    s.OnceReloaded = s.reloaded;
    draw_part(app, g.find(gizmoShotgun::kCaseSprite), false, 0.0f, false);
    draw_part(app, g.metakCev.get(), s.OnceReloaded, 0.0f, false);
    return true;
}

template <class G>
void opened_of(G& g) {
    App& app = g.app();
    auto& a = action(app);
    const Malfunction m = a.pending;
    if (m == Malfunction::none) return;
    a.pending = Malfunction::none;
    // The next shell came out of the tube but is not chambered; the counter still holds it.
    auto& s = app.shared<gizmoShotgun>();
    s.OnceReloaded = false;
    a.lifter = count(app) > 0;
    a.pushed = false;
    rig::begin_malfunction(app, m, {{kOpen, gizmoShotgun::kSelf}, {kClose, gizmoShotgun::kSelf}});
    draw_stoppage(g);
}

template <class G>
bool closing_of(G& g) {
    App& app = g.app();
    if (!rig::in_malfunction(app)) return false;
    if (rig::next_drill_step(app) != kClose) {
        // The action will not close over what the stoppage left in it.
        rig::drill_step(app, kClose);
        refuse(g);
        draw_stoppage(g);
        return true;
    }
    rig::drill_step(app, kClose);
    clear_pictures(g);
    action(app) = Action{};
    return false;
}

void hold_pump(gizmoShotgun& g) {
    if (auto* p = g.relAnim.get()) p->stop();
    if (auto* c = g.repetA.get()) c->set_enabled(false);
}

}  // namespace

std::vector<Malfunction> LongGunStoppages::kinds() {
    return {Malfunction::short_stroke, Malfunction::extract};
}

void LongGunStoppages::after_shot(shotguntrigger& t, int before) {
    App& app = t.app();
    // A short stroke needs a shell behind the shot to leave on the lifter.
    const bool more = before >= 2 || rig::shell(app).unlimited_ammo();
    const auto offered = more ? kinds() : std::vector<Malfunction>{Malfunction::extract};
    action(app).pending = rig::draw_malfunction(app, offered);
}

bool LongGunStoppages::opening(gizmoShotgun& g, bool stroke) {
    return opening_of(g, stroke);
}
bool LongGunStoppages::opening(gizmoShotgunTest& g) {
    return opening_of(g, true);
}
void LongGunStoppages::opened(gizmoShotgun& g) {
    opened_of(g);
}
void LongGunStoppages::opened(gizmoShotgunTest& g) {
    opened_of(g);
}
bool LongGunStoppages::closing(gizmoShotgun& g) {
    const bool refused = closing_of(g);
    if (refused && !g.leverAction) {
        hold_pump(g);
        g.object()->set_local_position({kHeldShort * g.XlockMax, 0.0f, 0.0f});
    }
    return refused;
}
bool LongGunStoppages::closing(gizmoShotgunTest& g) {
    return closing_of(g);
}

float LongGunStoppages::pump_rest(gizmoShotgun& g, float x, bool pushed) {
    App& app = g.app();
    if (g.leverAction || !rig::in_malfunction(app)) return x;
    auto& a = action(app);
    if (rig::next_drill_step(app) == kClose) {
        // Worked fully: home with the finger off it, the action closes on the shell.
        if (!app.shared<gizmoShotgun>().prstDole && x >= g.XlockMin - 0.02f) closing_of(g);
        return x;
    }
    const float held = kHeldShort * g.XlockMax;
    if (x < kRearmShare * g.XlockMax) a.pushed = false;
    if (x <= held) return x;
    hold_pump(g);
    if (!a.pushed && (pushed || !app.shared<gizmoShotgun>().prstDole)) {
        a.pushed = true;
        closing_of(g);
    }
    return held;
}

bool LongGunStoppages::lever_swiped(gizmoShotgun& g, bool opens) {
    if (!rig::in_malfunction(g.app())) return false;
    if (opens)
        g.ReloadBackReflect();
    else
        g.ReloadFwdReflect();
    return true;
}

void LongGunStoppages::pump_released(gizmoShotgun& g) {
    App& app = g.app();
    if (g.leverAction || !rig::in_malfunction(app) || rig::next_drill_step(app) != kOpen) return;
    // Let go while the action will not close: it springs forward as far as the stoppage lets
    // it (`pump_rest`), and the shell on the lifter is not chambered on the way.
    app.shared<gizmoShotgun>().reloaded = false;
}

void LongGunStoppages::keep_picture(shotguntrigger& t) {
    App& app = t.app();
    if (!holding_open(app)) return;
    Object* o = app.scene().find(gizmoShotgun::kSelf);
    if (auto* g = o ? o->get<gizmoShotgun>() : nullptr) draw_stoppage(*g);
}

int LongGunStoppages::on_lifter(App& app) {
    return action(app).lifter ? 1 : 0;
}

bool LongGunStoppages::hull_in_chamber(App& app) {
    return action(app).hull;
}

bool LongGunStoppages::holding_open(App& app) {
    return rig::in_malfunction(app, Malfunction::short_stroke) ||
           rig::in_malfunction(app, Malfunction::extract);
}

void LongGunStoppages::reset(App& app) {
    action(app) = Action{};
}

void LongGunStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<shotguntrigger>(app, kinds());
}

}  // namespace gr
