// The scripted sessions of the two long guns: each fills the tube (dragging and by the add-round
// button), fires it empty, reloads and fires again; the dumps show the counter and the chamber
// at each step, the events the shots and the dry clicks.
#include "lg_fixture.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

struct Step {
    std::string counter;
    int bullets = 0;
    bool chambered = false;
};

// The counter, the tube and the chamber at each dump.
std::vector<Step> steps_of(const SessionOutput& r) {
    std::vector<Step> steps;
    for (const auto& j : r.dumps) {
        Step st;
        st.counter = j["texts"].value("txt_bullets_num", "");
        st.bullets = j["shared"]["bulletsNo"]["Bullets"].get<int>();
        st.chambered = j["shared"]["gizmoShotgun"]["OnceReloaded"].get<bool>();
        steps.push_back(st);
    }
    return steps;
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
        const SessionOutput r = run_session_file(c.file);
        const auto steps = steps_of(r);
        ASSERT_EQ(steps.size(), c.want.size()) << c.file;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].counter, c.want[i].counter) << c.file << " dump " << i;
            EXPECT_EQ(steps[i].bullets, c.want[i].bullets) << c.file << " dump " << i;
            EXPECT_EQ(steps[i].chambered, c.want[i].chambered) << c.file << " dump " << i;
        }
        EXPECT_EQ(r.sound_count("GunShot"), c.shots) << c.file;
        EXPECT_GE(r.sound_count("Locked"), 1) << c.file << ": the pull on an empty gun";
        // Each case lands a second after the action threw it out; the last is still in the action.
        EXPECT_GE(r.sound_count("Shell_Fall"), c.shots - 2) << c.file << ": the cases land";
    }
}

}  // namespace
}  // namespace gr::test
