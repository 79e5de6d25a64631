// The scripted sessions of the two long guns: each fills the tube (dragging and by the add-round
// button), fires it empty, reloads and fires again; the dumps show the counter and the chamber
// at each step, the events the shots and the dry clicks.
#include <fstream>
#include <sstream>

#include "lg_fixture.h"

namespace gr::test {
namespace {

struct Step {
    std::string counter;
    int bullets = 0;
    bool chambered = false;
};

std::vector<Step> run_session(const std::string& file, std::string& events) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/tests/sessions/" + file);
    EXPECT_TRUE(in.good()) << file;
    EXPECT_EQ(session.run(in, err), 0) << err.str();
    std::vector<Step> steps;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("shared")) {
            events += line + "\n";
            continue;
        }
        Step st;
        st.counter = j["texts"].value("txt_bullets_num", "");
        st.bullets = j["shared"]["bulletsNo"]["Bullets"].get<int>();
        st.chambered = j["shared"]["gizmoShotgun"]["OnceReloaded"].get<bool>();
        steps.push_back(st);
    }
    return steps;
}

int count_of(const std::string& events, const std::string& sound) {
    int n = 0;
    std::istringstream lines(events);
    std::string line;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("type", "") == "sound" && j.value("sound", "") == sound &&
            j.value("kind", "") != "stop")
            ++n;
    }
    return n;
}

TEST(LongGunSessions, FillFireEmptyReloadAndFireAgain) {
    struct Case {
        const char* file;
        std::vector<Step> want;
        int shots;
    };
    const Case cases[] = {
        {"longgun_row00.session",
         {{"0/5", 0, false},
          {"5/5", 5, false},
          {"0/5", 0, false},
          {"2/5", 2, true},
          {"1/5", 1, false}},
         6},
        {"longgun_row03.session",
         {{"0/4", 0, false},
          {"4/4", 4, false},
          {"0/4", 0, false},
          {"3/4", 3, true},
          {"2/4", 2, false},
          {"1/4", 1, false}},
         6},
    };
    for (const auto& c : cases) {
        std::string events;
        const auto steps = run_session(c.file, events);
        ASSERT_EQ(steps.size(), c.want.size()) << c.file;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].counter, c.want[i].counter) << c.file << " dump " << i;
            EXPECT_EQ(steps[i].bullets, c.want[i].bullets) << c.file << " dump " << i;
            EXPECT_EQ(steps[i].chambered, c.want[i].chambered) << c.file << " dump " << i;
        }
        EXPECT_EQ(count_of(events, "GunShot"), c.shots) << c.file;
        EXPECT_GE(count_of(events, "Locked"), 1) << c.file << ": the pull on an empty gun";
        // Each case lands a second after the action threw it out; the last is still in the action.
        EXPECT_GE(count_of(events, "Shell_Fall"), c.shots - 2) << c.file << ": the cases land";
    }
}

}  // namespace
}  // namespace gr::test
