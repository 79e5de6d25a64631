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
// and every other line (sound, shot and log events) apart.
struct SessionOutput {
    std::vector<nlohmann::json> dumps;
    std::vector<nlohmann::json> events;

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

// Runs tests/sessions/<file> on a fresh shell past its first-run screens; the session must end
// with exit code 0.
inline SessionOutput run_session_file(const std::string& file) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/tests/sessions/" + file);
    EXPECT_TRUE(in.good()) << file;
    EXPECT_EQ(session.run(in, err), 0) << file << ": " << err.str();
    SessionOutput r;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        (j.contains("shared") ? r.dumps : r.events).push_back(std::move(j));
    }
    return r;
}

}  // namespace gr::test
