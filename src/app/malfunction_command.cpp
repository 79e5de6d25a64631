#include "app/malfunction_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_module.h"
#include "platform/session/session.h"
#include "rig/malfunction.h"

namespace gr {

namespace {

// `malfunction NAME`: the weapon on screen has stoppage NAME at its next shot (refused when
// the weapon cannot have it).
std::string malfunction_command(Session& s, const std::vector<std::string>& a) {
    const std::string usage =
        "usage: malfunction dud|stovepipe|feed|double_feed|short_stroke|extract|stuck_case|"
        "misfire|hangfire|stoppage";
    if (a.size() != 1) return usage;
    const auto m = rig::malfunction_named(a[0]);
    if (!m) return "malfunction: unknown name \"" + a[0] + "\"; " + usage;
    if (!gun_view_open(s.app())) return "malfunction: the gun view is not open (use row or slot)";
    const auto kinds = rig::malfunction_kinds(s.app());
    if (std::find(kinds.begin(), kinds.end(), *m) == kinds.end()) {
        std::string can;
        for (auto k : kinds)
            can += (can.empty() ? "" : ", ") + std::string(rig::malfunction_name(k));
        return "malfunction: the weapon on screen cannot have \"" + a[0] +
               "\" (it can have: " + (can.empty() ? "none" : can) + ")";
    }
    rig::malfunctions(s.app()).forced = *m;
    return {};
}

}  // namespace

void add_malfunction_commands(Session& session) {
    session.add_command("malfunction", malfunction_command);
    // The stoppage, its drill's progress and the counts, while a gun view shows.
    session.add_dump("malfunction", [&session]() -> nlohmann::json {
        App& app = session.app();
        const auto& st = rig::malfunctions(app);
        return {{"active", std::string(rig::malfunction_name(st.active))},
                {"forced", std::string(rig::malfunction_name(st.forced))},
                {"next", rig::next_drill_step(app)},
                {"done", st.done},
                {"stoppages", st.stoppages},
                {"refused", st.refused}};
    });
}

}  // namespace gr
