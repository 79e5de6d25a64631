/*
 * Runs one weapon stoppage at a time, with its whole state in a MalfunctionState record reached
 * through the App. draw_malfunction only picks a kind; begin_malfunction makes it active with a
 * drill, and drill_step walks that drill in order until the last step ends it. take_clear_time
 * then hands out the elapsed time once. While tips are on, a hint marker is placed on the part of
 * the next step.
 */
#include "rig/malfunction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/core/scene.h"
#include "rig/hint.h"
#include "rig/shell_view.h"

namespace gr::rig {

namespace {

struct Named {
    Malfunction kind;
    std::string_view name, label;
};

// `none` has no row: lookups by kind fall back to "none", while malfunction_named("none") gives
// nullopt.
constexpr std::array<Named, 10> kNames{{
    {Malfunction::dud, "dud", "dud"},
    {Malfunction::stovepipe, "stovepipe", "stovepipe"},
    {Malfunction::feed, "feed", "failure to feed"},
    {Malfunction::double_feed, "double_feed", "double feed"},
    {Malfunction::short_stroke, "short_stroke", "short stroke"},
    {Malfunction::extract, "extract", "failure to extract"},
    {Malfunction::stuck_case, "stuck_case", "stuck case"},
    {Malfunction::misfire, "misfire", "misfire"},
    {Malfunction::hangfire, "hangfire", "hangfire"},
    {Malfunction::stoppage, "stoppage", "stoppage"},
}};

struct Adapters {
    std::vector<MalfunctionAdapter> list;
};

template <class T>
T& service(App& app) {
    return stoppage_record<T>(app);
}

// A marker may already have removed itself or be going, so only a live one is destroyed; the
// reference is cleared either way.
void drop_hint(App& app, MalfunctionState& s) {
    if (Object* h = s.hint.get())
        if (!h->destroying()) app.scene().destroy(h);
    s.hint = {};
}

// With tips on, a marker sits on the part of the drill's next step.
void point_at_next(App& app, MalfunctionState& s) {
    // The old marker goes first, so it disappears even when the next step gets none.
    drop_hint(app, s);
    if (s.active == Malfunction::none || s.done >= s.drill.size() || !shell(app).tips_on()) return;
    Object* part = app.scene().find(s.drill[s.done].part);
    if (!part || !part->active_in_hierarchy()) return;
    s.hint = Ref<Object>(spawn_hint(app, part, kHintMarker, {0.0f, 0.0f}));
}

}  // namespace

std::string_view malfunction_name(Malfunction m) {
    for (const auto& n : kNames)
        if (n.kind == m) return n.name;
    return "none";
}

std::string_view malfunction_label(Malfunction m) {
    for (const auto& n : kNames)
        if (n.kind == m) return n.label;
    return "none";
}

std::optional<Malfunction> malfunction_named(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

MalfunctionState& malfunctions(App& app) {
    return service<MalfunctionState>(app);
}

void add_malfunction_adapter(App& app, MalfunctionAdapter adapter) {
    service<Adapters>(app).list.push_back(std::move(adapter));
}

std::vector<Malfunction> malfunction_kinds(App& app) {
    // The first adapter that answers wins, even with an empty list, so the order of registration
    // matters.
    for (const auto& a : service<Adapters>(app).list)
        if (auto kinds = a(app)) return *kinds;
    return {};
}

Malfunction draw_malfunction(App& app, const std::vector<Malfunction>& kinds) {
    auto& s = malfunctions(app);
    if (s.active != Malfunction::none || kinds.empty()) return Malfunction::none;
    // A forced kind skips the switch and the odds and is used up once drawn. If `kinds` lacks it,
    // nothing is drawn and it stays set for a later call.
    if (s.forced != Malfunction::none) {
        if (std::find(kinds.begin(), kinds.end(), s.forced) == kinds.end())
            return Malfunction::none;
        return std::exchange(s.forced, Malfunction::none);
    }
    const ShellView& shell_view = shell(app);
    if (!shell_view.switch_on(kMalfunctionSwitch)) return Malfunction::none;
    const int odds = shell_view.switch_on(kTrainingRateSwitch) ? kTrainingOdds : kRareOdds;
    // The upper bound is excluded, as the index below relies on, so one draw in `odds` gets
    // through.
    if (app.random().range(0, odds) != 0) return Malfunction::none;
    return kinds[static_cast<size_t>(app.random().range(0, static_cast<int>(kinds.size())))];
}

void begin_malfunction(App& app, Malfunction m, std::vector<DrillStep> drill) {
    auto& s = malfunctions(app);
    s.active = m;
    s.drill = std::move(drill);
    s.done = 0;
    s.began = app.time();
    s.clearing_timed = false;
    s.round_in_chamber = m == Malfunction::dud;
    s.stoppages += 1;
    // An empty drill would refuse every step and never clear, so it gets a single "rack" step with
    // no part to mark.
    if (s.drill.empty()) s.drill.push_back({"rack", ""});
    point_at_next(app, s);
}

bool in_malfunction(App& app) {
    return malfunctions(app).active != Malfunction::none;
}

bool in_malfunction(App& app, Malfunction m) {
    return malfunctions(app).active == m;
}

DrillResult drill_step(App& app, std::string_view step) {
    auto& s = malfunctions(app);
    if (s.active == Malfunction::none) return DrillResult::none;
    // A wrong step is counted but keeps the progress. For a drill of a, b: b is refused with done
    // at 0, a advances it to 1, then b clears.
    if (s.done >= s.drill.size() || s.drill[s.done].step != step) {
        s.refused += 1;
        return DrillResult::refused;
    }
    s.done += 1;
    if (s.done < s.drill.size()) {
        point_at_next(app, s);
        return DrillResult::advanced;
    }
    s.active = Malfunction::none;
    s.drill.clear();
    s.done = 0;
    // `began` is left alone here because take_clear_time still needs it.
    s.clearing_timed = true;
    drop_hint(app, s);
    return DrillResult::cleared;
}

std::string next_drill_step(App& app) {
    const auto& s = malfunctions(app);
    if (s.active == Malfunction::none || s.done >= s.drill.size()) return {};
    return s.drill[s.done].step;
}

size_t drill_steps_done(App& app) {
    return malfunctions(app).done;
}

// Drops the active and the forced stoppage without offering a clear time; the stoppages and
// refused tallies are kept.
void reset_malfunction(App& app) {
    auto& s = malfunctions(app);
    drop_hint(app, s);
    s.active = Malfunction::none;
    s.forced = Malfunction::none;
    s.drill.clear();
    s.done = 0;
    s.clearing_timed = false;
}

std::optional<double> take_clear_time(App& app) {
    auto& s = malfunctions(app);
    if (!s.clearing_timed) return std::nullopt;
    // Lowering the flag makes a second call return nullopt; the time runs from the start of the
    // stoppage to this call.
    s.clearing_timed = false;
    return app.time() - s.began;
}

std::string malfunction_readout(App& app) {
    const auto& s = malfunctions(app);
    if (s.active == Malfunction::none) return {};
    std::string out(malfunction_label(s.active));
    if (shell(app).tips_on() && s.done < s.drill.size())
        out += " (next: " + s.drill[s.done].step + ")";
    return out;
}

}  // namespace gr::rig
