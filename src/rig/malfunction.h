#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/scene.h"

namespace gr::rig {

// The stoppages a weapon can have. Each family draws only its own, at the moment a shot would
// go, and clears it only by its drill: the steps a shooter learns, in order.
enum class Malfunction {
    none,
    dud,           // the primer is struck, the round does not fire
    stovepipe,     // the spent case caught upright in the ejection port
    feed,          // the slide stops short on a nose-dived round
    double_feed,   // a spent case in the chamber and a new round behind it
    short_stroke,  // a shell left on the lifter, the action will not close
    extract,       // the empty hull stays in the chamber
    stuck_case,    // the case holds in the chamber against the extractor
    misfire,       // the cap fires, the charge does not
    hangfire,      // the charge fires late
    stoppage,      // a belt-fed gun's bolt stops forward mid-belt
};

// The session and readout names: "dud", "stovepipe", "feed", "double_feed", ...
std::string_view malfunction_name(Malfunction m);
std::optional<Malfunction> malfunction_named(std::string_view name);
// The readout's words: "double feed", "failure to feed", ...
std::string_view malfunction_label(Malfunction m);

// Stored switch 4 turns malfunctions on; switch 17 chooses the training rate (about 1 in 6
// shots) over the rare one (about 1 in 60).
inline constexpr int kMalfunctionSwitch = 4;
inline constexpr int kTrainingRateSwitch = 17;
inline constexpr int kRareOdds = 60;
inline constexpr int kTrainingOdds = 6;

// One step of a drill: what the shooter does (the readout's word) and the part it is done on
// (the object a hint marker points at).
struct DrillStep {
    std::string step;  // "tap", "rack", "lock back", "magazine out", ...
    std::string part;  // the rig object the step is done on
};

// A family's own record of what a stoppage left in its weapon: one App service of type T,
// made on first use.
template <class T>
T& stoppage_record(App& app) {
    if (auto* s = app.service<T>()) return *s;
    return app.set_service(std::make_shared<T>());
}

// The active, enabled part of class T in the view (the family's trigger), or none.
template <class T>
T* active_part(App& app) {
    T* found = nullptr;
    app.scene().for_each([&](Object& o) {
        if (found || !o.active_in_hierarchy() || o.destroying()) return;
        if (auto* c = o.get<T>(); c && c->is_active_and_enabled()) found = c;
    });
    return found;
}

// The stoppage the weapon on screen is in (an App service).
struct MalfunctionState {
    Malfunction forced = Malfunction::none;  // the next draw's, set by `malfunction NAME`
    Malfunction active = Malfunction::none;  // the stoppage not cleared yet
    std::vector<DrillStep> drill;            // the steps that clear it
    size_t done = 0;                         // steps of the drill done so far
    double began = 0.0;                      // game time the stoppage began
    bool clearing_timed = false;             // the next shot ends a clear time
    int stoppages = 0;                       // stoppages begun since the program started
    int refused = 0;                         // wrong steps refused since the program started
    bool round_in_chamber = false;           // a live round the clearing stroke throws out
    Ref<Object> hint;                        // the marker on the next step's part
};
MalfunctionState& malfunctions(App& app);

// What the weapon on screen can have: each family adds one adapter from its register function,
// which names the kinds when the weapon on screen is of that family.
using MalfunctionAdapter = std::function<std::optional<std::vector<Malfunction>>(App&)>;
void add_malfunction_adapter(App& app, MalfunctionAdapter adapter);
// The common adapter: the weapon on screen has `kinds` when an active, enabled behaviour of
// class T (the family's trigger or controller) is in the view.
template <class T>
void add_malfunction_kinds_for(App& app, std::vector<Malfunction> kinds) {
    add_malfunction_adapter(app, [kinds](App& a) -> std::optional<std::vector<Malfunction>> {
        if (!active_part<T>(a)) return std::nullopt;
        return kinds;
    });
}
// The kinds of the weapon on screen (empty when no family answers).
std::vector<Malfunction> malfunction_kinds(App& app);

// Called when a shot would go: the stoppage for this shot, among `kinds`, or none. A forced
// one of these kinds is taken first; otherwise, with the switch on, one shot in the rate's
// odds draws one of `kinds` from the App's seeded random source. With the switch off and
// nothing forced no random number is drawn, so a session runs as it always did.
Malfunction draw_malfunction(App& app, const std::vector<Malfunction>& kinds);

// The weapon goes into stoppage `m`, cleared by `drill` (at least one step).
void begin_malfunction(App& app, Malfunction m, std::vector<DrillStep> drill);
// A weapon in stoppage refuses to fire, and its other parts ask this before they act.
bool in_malfunction(App& app);
bool in_malfunction(App& app, Malfunction m);

enum class DrillResult {
    none,      // no stoppage: the part acts as it always does
    refused,   // a wrong step: the part refuses with its own sound and does nothing else
    advanced,  // the right step, more to come
    cleared,   // the last step: the weapon is ready again
};
// The shooter did `step`: advances the drill when it is the next one.
DrillResult drill_step(App& app, std::string_view step);
// The next step of the drill, or empty.
std::string next_drill_step(App& app);
// Steps done so far.
size_t drill_steps_done(App& app);
// Ends any stoppage without its drill (a new rig, a test's fixture).
void reset_malfunction(App& app);

// For the shot timer: when this shot is the first after a stoppage was cleared, the seconds
// from the stoppage to it ("clear time"); once per stoppage.
std::optional<double> take_clear_time(App& app);

// The readout's line: "stovepipe", with the next step when tips are on.
std::string malfunction_readout(App& app);

}  // namespace gr::rig
