#include "weapons/magazine/stoppages.h"

#include <memory>
#include <string>

#include "platform/core/anim.h"
#include "platform/core/audio.h"
#include "platform/core/particles.h"
#include "rig/bulletsNo.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"

namespace gr {

namespace {

using rig::DrillResult;
using rig::Malfunction;

// The round the slide strips from the magazine (the slide's own child, drawn nose-down in a
// failure to feed) and the spent case at the port (drawn upright in a stovepipe).
constexpr const char* kFeedRound = "FeedRound";
constexpr const char* kCase = "Caura";
constexpr const char* kSlide = "rel_button";
constexpr const char* kMagazine = "clip";

// How far back of battery the stoppage holds the slide, as a share of its travel.
constexpr float kStovepipeShort = 0.3f;
constexpr float kFeedShort = 0.4f;
constexpr float kDoubleFeedShort = 0.35f;
constexpr float kCaseUpright = 78.0f;  // degrees: the case caught standing in the port
constexpr float kNoseDive = -28.0f;    // degrees: the round's nose against the feed ramp

// What a stoppage left in the action (an App service of this family).
struct Action {
    Malfunction pending = Malfunction::none;  // drawn for the shot going now
    bool case_in_port = false;                // a spent case held in the port or chamber
    bool round_loose = false;                 // a round out of the magazine, not chambered
};

Action& action(App& app) {
    return rig::stoppage_record<Action>(app);
}

// What a gun sharing these parts adds (an App service).
struct Sharers {
    std::vector<std::function<void(App&)>> cleared;
    std::function<void(App&)> refusal;
};

Sharers& sharers(App& app) {
    return rig::stoppage_record<Sharers>(app);
}

std::vector<rig::DrillStep> drill_of(Malfunction m) {
    const rig::DrillStep tap{"tap", kMagazine}, rack{"rack", kSlide};
    switch (m) {
        case Malfunction::dud:
        case Malfunction::feed:
            return {tap, rack};
        case Malfunction::stovepipe:
            return {rack};
        case Malfunction::double_feed:
            return {{"lock back", kSlide},
                    {"magazine out", kMagazine},
                    rack,
                    rack,
                    rack,
                    {"magazine in", kMagazine},
                    rack};
        default:
            return {};
    }
}

// The trigger's refusal: the click the weapon makes when it will not fire.
void refuse(Behaviour& part) {
    Object* t = part.find(clip_script::kTrigger);
    if (auto* trig = t ? t->get<mguntrigger>() : nullptr) {
        if (auto* a = trig->aud.get()) a->play_one_shot(trig->Locked);
    } else if (const auto& other = sharers(part.app()).refusal) {
        other(part.app());
    }
}

void draw_part(Object* o, bool drawn, float angle) {
    if (!o) return;
    rig::set_drawn(o, drawn);
    o->set_local_euler({0.0f, 0.0f, drawn ? angle : 0.0f});
}

// The stoppage as it looks: the case and the stripped round where it holds them.
void draw_stoppage(gizmo& g) {
    App& app = g.app();
    const auto& a = action(app);
    const Malfunction m = rig::malfunctions(app).active;
    Object* kase = g.find(kCase);
    Object* round = rig::find_descendant(g.object(), kFeedRound);
    switch (m) {
        case Malfunction::stovepipe:
            draw_part(kase, a.case_in_port, kCaseUpright);
            break;
        case Malfunction::feed:
            draw_part(round, a.round_loose, kNoseDive);
            break;
        case Malfunction::double_feed:
            draw_part(kase, a.case_in_port, 0.0f);
            draw_part(round, a.round_loose, kNoseDive * 0.5f);
            break;
        default:
            break;
    }
}

void clear_pictures(gizmo& g) {
    draw_part(g.find(kCase), false, 0.0f);
    draw_part(rig::find_descendant(g.object(), kFeedRound), false, 0.0f);
}

// The chamber after a clearing stroke: the next round fed when there is one.
void feed_next(gizmo& g) {
    auto& s = g.shared<gizmo>();
    const bool any = g.app().shared<bulletsNo>().Bullets >= 1;
    s.OnceReloaded = any;
    s.reloaded = any;
    rig::set_drawn(g.metakCev, any);
}

void emit(const Ref<ParticleSystem>& p) {
    if (auto* ps = p.get()) ps->emit(1);
}

// The stroke's own part of each drill step: what it throws out of the action.
void stroke(gizmo& g, DrillResult r) {
    App& app = g.app();
    auto& a = action(app);
    const Malfunction m = rig::malfunctions(app).active;
    if (r == DrillResult::advanced) {
        // Only the double feed's racks with the magazine out have something to throw out:
        // the loose round first, then the case.
        if (m == Malfunction::double_feed && !app.shared<clip_script>().clip) {
            if (a.round_loose) {
                a.round_loose = false;
                emit(g.MetakEff);
            } else if (a.case_in_port) {
                a.case_in_port = false;
                emit(g.CauraEff);
            }
        }
        g.shared<gizmo>().reloaded = false;
        return;
    }
    // Cleared: what is left goes, and the slide feeds the next round.
    if (a.case_in_port) emit(g.CauraEff);
    a = Action{};
    clear_pictures(g);
    feed_next(g);
}

}  // namespace

std::vector<rig::Malfunction> MagazineStoppages::kinds() {
    return {Malfunction::dud, Malfunction::stovepipe, Malfunction::feed, Malfunction::double_feed};
}

bool MagazineStoppages::before_shot(mguntrigger& t) {
    App& app = t.app();
    if (rig::in_malfunction(app)) {
        rig::one_shot(t.aud, t.Locked);
        return true;
    }
    // The last round has nothing behind it to feed or to stand a case against.
    const bool last = app.shared<bulletsNo>().Bullets <= 1 && !rig::shell(app).unlimited_ammo();
    const auto offered = last ? std::vector<Malfunction>{Malfunction::dud} : kinds();
    const Malfunction m = rig::draw_malfunction(app, offered);
    if (m == Malfunction::none) return false;
    if (m != Malfunction::dud) {
        action(app).pending = m;
        return false;
    }
    // A dud: the hammer or striker falls, the primer clicks, the round stays.
    if (t.Oroz) t.hammer_falls();
    rig::one_shot(t.aud, t.Locked);
    rig::begin_malfunction(app, m, drill_of(m));
    return true;
}

void MagazineStoppages::after_shot(mguntrigger& t) {
    App& app = t.app();
    auto& a = action(app);
    const Malfunction m = a.pending;
    if (m == Malfunction::none) return;
    a.pending = Malfunction::none;
    // The slide comes forward only as far as the stoppage lets it: nothing is chambered, and
    // the shot's own return (which would show the next round in the port) does not run.
    t.stop_routine("WaitShells");
    if (t.Oroz) {
        t.send_message(t.find(mguntrigger::kHammer), "orozBack");
        app.shared<orozS>().cocked = true;
    }
    if (!t.BoltBack || !t.Pistol)
        t.slide_clip(1.0f, -2.5f);
    else if (t.panelAnim)
        t.slide_clip(1.0f, -1.0f);
    else if (auto* p = t.relGOAn.get())
        p->play("rel_part_fwd2");
    // A failure to feed throws its case clear; the other two keep theirs in the action.
    if (m == Malfunction::feed) emit(t.CauraEff);
    a.case_in_port = m != Malfunction::feed;
    a.round_loose = m != Malfunction::stovepipe;
    app.shared<gizmo>().OnceReloaded = false;
    app.shared<gizmo>().reloaded = false;
    rig::set_drawn(t.find(mguntrigger::kChambered), false);
    rig::begin_malfunction(app, m, drill_of(m));
}

bool MagazineStoppages::racked(gizmo& g) {
    App& app = g.app();
    if (!rig::in_malfunction(app)) return false;
    const std::string step =
        rig::next_drill_step(app) == "lock back" ? "lock back" : std::string("rack");
    const Malfunction m = rig::malfunctions(app).active;
    const bool round_kept = rig::malfunctions(app).round_in_chamber;
    const DrillResult r = rig::drill_step(app, step);
    if (r == DrillResult::refused) {
        refuse(g);
        g.shared<gizmo>().reloaded = false;
        return true;
    }
    if (r == DrillResult::cleared && (m == Malfunction::dud || round_kept)) {
        // The dud (or a failed round) is thrown out like any live round the slide extracts:
        // its round is used.
        auto& s = g.shared<gizmo>();
        s.OnceReloaded = false;
        g.start_routine("MeciAnim", g.MeciAnim());
        g.start_routine(g.round_lands());
        if (!rig::shell(app).unlimited_ammo())
            if (Object* gui = g.find(gizmo::kCounter))
                if (auto* b = gui->get<bulletsNo>()) b->dec_bulets();
    }
    stroke(g, r);
    if (r == DrillResult::cleared)
        for (const auto& f : sharers(app).cleared) f(app);
    return true;
}

void MagazineStoppages::keep_chamber(gizmo& g) {
    App& app = g.app();
    if (!rig::in_malfunction(app)) return;
    auto& s = g.shared<gizmo>();
    s.OnceReloaded = rig::in_malfunction(app, Malfunction::dud);
    s.reloaded = false;
}

float MagazineStoppages::slide_rest(gizmo& g, float x) {
    App& app = g.app();
    const auto& st = rig::malfunctions(app);
    // A dud and a belt-fed gun's stoppage leave the slide forward.
    if (st.active == Malfunction::none || st.active == Malfunction::dud ||
        st.active == Malfunction::stoppage)
        return x;
    draw_stoppage(g);
    if (g.shared<gizmo>().prstDole) return x;
    if (auto* clip = g.relAnim.get(); clip && clip->is_playing()) return x;
    if (auto* own = g.object()->get<AnimController>()) own->set_enabled(false);
    float share = kStovepipeShort;
    if (st.active == Malfunction::feed) share = kFeedShort;
    if (st.active == Malfunction::double_feed) {
        // Locked back after the first step until the magazine is out and the slide racked.
        const bool locked = st.done == 1 || st.done == 2;
        if (locked) {
            g.shared<gizmo>().isOn = true;  // a pull from the stop is a full stroke
            return g.XlockMax;
        }
        share = kDoubleFeedShort;
    }
    return share * g.XlockMax;
}

std::string MagazineStoppages::slide_held(App& app) {
    const auto& st = rig::malfunctions(app);
    switch (st.active) {
        case Malfunction::double_feed:
            if (st.done == 1 || st.done == 2) return "locked back";
            return "out of battery";
        case Malfunction::stovepipe:
        case Malfunction::feed:
            return "out of battery";
        default:
            return {};
    }
}

bool MagazineStoppages::magazine_touched(clip_script& c) {
    App& app = c.app();
    if (!rig::in_malfunction(app)) return false;
    const bool in = app.shared<clip_script>().clip;
    const std::string next = rig::next_drill_step(app);
    if (in && (next == kOpenCover || next == kReseatBelt)) {
        // The belt box's cover opened, or the belt laid back in it: the box stays, and so does
        // the belt's count.
        const bool open = next == kOpenCover;
        rig::drill_step(app, next);
        rig::play_state(c.animator, open ? "clip_down" : "clip_up");
        rig::one_shot(c.aud, open ? c.clip_out : c.clip_in);
        return true;
    }
    if (in && next == "tap") {
        rig::drill_step(app, "tap");
        // Seated with the heel of the hand: the magazine's seating sound and shake.
        if (auto* a = c.aud.get()) a->play_one_shot(c.clip_in);
        c.start_routine("Shake", c.Shake());
        return true;
    }
    // Taking it out or putting it in is the step itself when the drill asks for it (putting
    // an empty gun's magazine in seats it as a tap does).
    std::string step = in ? "magazine out" : "magazine in";
    if (!in && next == "tap") step = "tap";
    if (rig::drill_step(app, step) != DrillResult::refused) return false;
    refuse(c);
    return true;
}

void MagazineStoppages::add_adapter(App& app) {
    rig::add_malfunction_kinds_for<mguntrigger>(app, kinds());
}

void MagazineStoppages::on_cleared(App& app, std::function<void(App&)> f) {
    sharers(app).cleared.push_back(std::move(f));
}

void MagazineStoppages::refuse_with(App& app, std::function<void(App&)> f) {
    sharers(app).refusal = std::move(f);
}

}  // namespace gr
