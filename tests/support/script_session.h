#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_module.h"
#include "platform/core/app.h"
#include "platform/session/session.h"

namespace gr::test {

// What a session script wrote: its dumps in order, the events it listed, and the screenshots it
// asked for (recorded by path, not drawn: the tests have no renderer).
struct ScriptRun {
    std::vector<nlohmann::json> dumps;
    std::vector<nlohmann::json> events;
    std::vector<std::string> screenshots;

    // Sounds started (not stopped) under this name.
    int sounds(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.value("type", "") == "sound" && e.value("sound", "") == name &&
                 e.value("kind", "") != "stop";
        return n;
    }
};

// Runs a script file of the source tree (a path below it) on a running app with the app's own
// commands, as `gunroom --script` does; a failing line fails the test.
inline ScriptRun run_script(App& app, const std::string& rel) {
    ScriptRun run;
    std::ostringstream out, err;
    Session session(app, out);
    add_app_commands(session);
    session.set_screenshot([&run](const std::string& path) {
        run.screenshots.push_back(path);
        return std::string();
    });
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/" + rel);
    EXPECT_TRUE(in.good()) << rel;
    EXPECT_EQ(session.run(in, err), 0) << rel << ": " << err.str();
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        (j.contains("shared") ? run.dumps : run.events).push_back(std::move(j));
    }
    return run;
}

}  // namespace gr::test
