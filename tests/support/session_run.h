#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/shell_support.h"
#include "platform/session/session.h"

namespace gr::test {

// What a scripted session printed, line by line: the `dump` lines (objects carrying "shared")
// and every other line (sound, shot and log events) apart; and the pictures its `screenshot`
// lines asked for, by path (recorded, not drawn: the tests have no renderer).
struct SessionOutput {
    std::vector<nlohmann::json> dumps;
    std::vector<nlohmann::json> events;
    std::vector<std::string> screenshots;

    // Sounds of that name started (plays, not stops).
    int sound_count(const std::string& sound) const {
        int n = 0;
        for (const auto& j : events)
            if (j.value("type", "") == "sound" && j.value("sound", "") == sound &&
                j.value("kind", "") != "stop")
                ++n;
        return n;
    }
};

// Runs a session script (its path below the source tree) on a running app; the session must end
// with exit code 0.
inline SessionOutput run_session_on(App& app, const std::string& path) {
    SessionOutput r;
    std::ostringstream out, err;
    Session session(app, out);
    add_app_commands(session);
    session.set_screenshot([&r](const std::string& shot) {
        r.screenshots.push_back(shot);
        return std::string();
    });
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in.good()) << path;
    EXPECT_EQ(session.run(in, err), 0) << path << ": " << err.str();
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        (j.contains("shared") ? r.dumps : r.events).push_back(std::move(j));
    }
    return r;
}

// Runs tests/sessions/<file> on a fresh shell past its first-run screens.
inline SessionOutput run_session_file(const std::string& file) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    return run_session_on(*s.app, "tests/sessions/" + file);
}

}  // namespace gr::test
