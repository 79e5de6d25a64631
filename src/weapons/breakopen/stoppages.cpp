#include "weapons/breakopen/stoppages.h"

#include <memory>

#include "platform/core/anim.h"
#include "platform/core/ui.h"
#include "rig/bulletsNo.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/extractorDerr.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"

namespace gr {

namespace {

using rig::DrillResult;
using rig::Malfunction;

constexpr const char* kOpen = "open";
constexpr const char* kClose = "close";
constexpr const char* kExtract = "extract";
constexpr const char* kExtractor = "extractor";
// Seconds into a case's way out where a stuck one stops: drawn clear of the chamber's mouth.
constexpr double kStuckAt = 0.07;

// What a stoppage left in the chambers (an App service of this family).
struct Chambers {
    Malfunction pending = Malfunction::none;  // drawn for the shot going now
    int stuck = 0;                            // the chamber a stuck case holds (1 or 2)
    int struck = 0;                           // the chamber a dud's round is in (1 or 2)
};

Chambers& chambers(App& app) {
    return rig::stoppage_record<Chambers>(app);
}

// The barrel that fires next, as the pocket pistol's shot chooses it: 2, 1 or 0 for none.
int next_barrel(App& app) {
    const auto& d = app.shared<DragDerr>();
    const auto& s = app.shared<triggerDerr>();
    const bool full1 = !d.poz1free, full2 = !d.poz2free;
    if (full2 && ((!full1 && !s.metak2Puknut) || (s.metak1Puknut && !s.metak2Puknut))) return 2;
    if (full1 && !s.metak1Puknut) return 1;
    return 0;
}

const char* case_of(int k) {
    return k == 1 ? extractorDerr::kCaura1 : extractorDerr::kCaura2;
}

// The stuck case, drawn part of the way out of its chamber and held there.
void hold_case(Behaviour& part, int k) {
    Object* o = part.find(case_of(k));
    auto* p = o ? o->get<ClipPlayer>() : nullptr;
    if (!p) return;
    const char* clip = k == 1 ? "caura1out" : "caura2out";
    p->play(clip);
    if (ClipState* st = p->state(clip)) {
        st->time = kStuckAt;
        st->speed = 0.0f;
    }
}

void let_case_go(Behaviour& part, int k) {
    Object* o = part.find(case_of(k));
    auto* p = o ? o->get<ClipPlayer>() : nullptr;
    if (!p) return;
    if (ClipState* st = p->state(k == 1 ? "caura1out" : "caura2out")) st->speed = 1.0f;
}

void begin(App& app, Malfunction m, std::vector<rig::DrillStep> drill) {
    rig::begin_malfunction(app, m, std::move(drill));
}

}  // namespace

std::vector<Malfunction> BreakOpenStoppages::kinds() {
    return {Malfunction::dud, Malfunction::stuck_case};
}

// ---- the pocket pistol ---------------------------------------------------------------------

bool BreakOpenStoppages::derringer_pull(triggerDerr& t) {
    App& app = t.app();
    if (rig::in_malfunction(app)) return true;
    const int k = next_barrel(app);
    const Malfunction m = rig::draw_malfunction(app, kinds());
    if (m == Malfunction::none) return false;
    auto& c = chambers(app);
    if (m == Malfunction::stuck_case) {
        c.pending = m;
        return false;
    }
    // A dud: struck, used, not fired; the pull ends dry and drops the hammer.
    auto& s = t.shared<triggerDerr>();
    (k == 2 ? s.metak2Puknut : s.metak1Puknut) = true;
    s.fired = true;
    c.struck = k;
    auto& b = app.shared<bulletsNo>();
    if (!rig::shell(app).unlimited_ammo()) b.Bullets = std::max(b.Bullets - 1, 0);
    begin(app, m, {{kOpen, barrelDerr::kBarrels}, {kExtract, kExtractor}});
    return true;
}

void BreakOpenStoppages::derringer_fired(App& app, int barrel) {
    auto& c = chambers(app);
    if (c.pending == Malfunction::stuck_case && c.stuck == 0) c.stuck = barrel;
    c.pending = Malfunction::none;
}

bool BreakOpenStoppages::extracting(extractorDerr& e) {
    App& app = e.app();
    auto& c = chambers(app);
    if (rig::in_malfunction(app, Malfunction::stuck_case)) {
        // Worked again: the case comes free and falls.
        rig::drill_step(app, kExtract);
        const int k = c.stuck;
        let_case_go(e, k);
        rig::one_shot(e.Snd, e.caura);
        auto& d = app.shared<DragDerr>();
        auto& t = app.shared<triggerDerr>();
        (k == 2 ? d.poz2free : d.poz1free) = true;
        (k == 2 ? t.metak2Puknut : t.metak1Puknut) = false;
        c = Chambers{};
        return true;
    }
    if (rig::in_malfunction(app, Malfunction::dud)) {
        if (rig::next_drill_step(app) == kExtract) rig::drill_step(app, kExtract);
        return false;
    }
    if (c.stuck != 0) {
        const auto& t = app.shared<triggerDerr>();
        const bool spent = c.stuck == 2 ? t.metak2Puknut : t.metak1Puknut;
        if (!spent) {
            c.stuck = 0;
            return false;
        }
        begin(app, Malfunction::stuck_case, {{kExtract, kExtractor}});
        hold_case(e, c.stuck);
    }
    return false;
}

bool BreakOpenStoppages::extracts(App& app, int k) {
    return !(rig::in_malfunction(app, Malfunction::stuck_case) && chambers(app).stuck == k);
}

bool BreakOpenStoppages::struck(App& app, int k) {
    return chambers(app).struck == k;
}

void BreakOpenStoppages::after_extraction(App& app) {
    auto& c = chambers(app);
    c.struck = 0;
    if (!rig::in_malfunction(app, Malfunction::stuck_case)) return;
    // The stuck case still holds its chamber.
    (c.stuck == 2 ? app.shared<DragDerr>().poz2free : app.shared<DragDerr>().poz1free) = false;
    (c.stuck == 2 ? app.shared<triggerDerr>().metak2Puknut
                  : app.shared<triggerDerr>().metak1Puknut) = true;
}

void BreakOpenStoppages::derringer_opened(App& app) {
    if (rig::in_malfunction(app, Malfunction::dud) && rig::next_drill_step(app) == kOpen)
        rig::drill_step(app, kOpen);
}

bool BreakOpenStoppages::derringer_closing(barrelDerr& b) {
    App& app = b.app();
    if (!rig::in_malfunction(app) || rig::next_drill_step(app) == kOpen) return false;
    // Not with the chambers still to clear.
    rig::drill_step(app, kClose);
    rig::one_shot(b.sr2, b.Locked, 1.0f);
    return true;
}

// ---- the flare pistol ----------------------------------------------------------------------

bool BreakOpenStoppages::flare_pull(triggerS& t) {
    App& app = t.app();
    if (rig::in_malfunction(app)) return true;
    const Malfunction m = rig::draw_malfunction(app, kinds());
    if (m == Malfunction::none) return false;
    if (m == Malfunction::stuck_case) {
        chambers(app).pending = m;
        return false;
    }
    // A dud: the flare is struck and stays; the counter shows it used.
    t.shared<triggerS>().fired = true;
    app.shared<DragObject>().grIn = false;
    if (!rig::shell(app).unlimited_ammo())
        if (Object* txt = t.find(triggerS::kText)) set_text(txt, "0/1");
    begin(app, m, {{kOpen, barrelS::kBarrel}});
    return true;
}

bool BreakOpenStoppages::flare_case_out(barrelS& b) {
    App& app = b.app();
    auto& c = chambers(app);
    if (c.pending == Malfunction::stuck_case) {
        // The case stays, swollen in the open chamber.
        c.pending = Malfunction::none;
        begin(app, Malfunction::stuck_case,
              {{kClose, barrelS::kBarrel}, {kOpen, barrelS::kBarrel}});
        rig::set_drawn(b.find(barrelS::kgPart), true);
        return false;
    }
    if (!rig::in_malfunction(app)) return true;
    if (rig::next_drill_step(app) != kOpen) return false;
    rig::drill_step(app, kOpen);
    rig::set_drawn(b.find(barrelS::kgPart), false);
    return true;
}

void BreakOpenStoppages::flare_closed(App& app) {
    if (rig::in_malfunction(app, Malfunction::stuck_case) && rig::next_drill_step(app) == kClose)
        rig::drill_step(app, kClose);
}

bool BreakOpenStoppages::chamber_blocked(App& app) {
    return rig::in_malfunction(app, Malfunction::stuck_case);
}

void BreakOpenStoppages::reset(App& app) {
    chambers(app) = Chambers{};
}

void BreakOpenStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<triggerDerr>(app, kinds());
    rig::add_malfunction_kinds_for<triggerS>(app, kinds());
}

}  // namespace gr
