// Ten simulated minutes of random presses, drags and tool buttons per revolver; afterwards the
// cylinder's counts agree with its chambers.
#include <random>

#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "rev_fixture.h"
#include "rig/malfunction.h"

namespace gr::test {
namespace {

// What holds after every frame: the chambers' values, the hammer, the counter against the live
// rounds, and (whenever no loading or emptying is under way) the occupied count against the
// chambers.
void check_always(Rev& r, int row, double t) {
    const auto& g = r.g();
    int occupied = 0, live = 0;
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(g.state(k) >= 0 && g.state(k) <= 2) << row << " t=" << t;
        occupied += g.state(k) != 0;
        live += g.state(k) == 1;
    }
    ASSERT_TRUE(g.metakid >= 0 && g.metakid <= 420 && g.metakid % 30 == 0)
        << row << " t=" << t << " " << g.metakid;
    ASSERT_FALSE(r.bt().cock && r.bt().halfcock && row == 12) << row << " t=" << t;
    ASSERT_EQ(r.ctl()->brojacmetkova, live) << row << " t=" << t;
    const bool in_flight =
        g.metakplustrig || g.moontrig || g.emptytrig || r.app().shared<DragObjRev>().animRun ||
        r.app().shared<gunempty>().ejecting || r.app().routines().count(r.ctl(), "moonwait") > 0;
    if (!in_flight) {
        ASSERT_EQ(g.metakint, occupied) << row << " t=" << t;
    }
    ASSERT_LE(g.metakint, 6) << row << " t=" << t;
}

// Runs n frames, checking after each.
void frames_checked(Rev& r, int row, int n) {
    for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
        r.s.frames(1);
        check_always(r, row, r.app().time());
    }
}

// Returns how many stoppages the run saw.
int ten_random_minutes(int row, double seconds = 600.0, bool malfunctions = false) {
    {
        Rev r(row);
        r.app().events().set_enabled(false);
        if (malfunctions) {
            r.set_switch(rig::kMalfunctionSwitch, true);
            r.set_switch(rig::kTrainingRateSwitch, true);
        }
        std::mt19937 rng(static_cast<unsigned>(1000 + row));
        std::vector<std::string> parts = {"trigger", "Oroz",       "otvarac", "barel3d",
                                          "ejector", "metakdummy", "CylView", "metakIcon"};
        if (row != 12) parts.push_back("moonIcon");
        std::vector<std::string> drag_targets = {"barel3d", "trigger", "Oroz", "otvarac"};
        const int buttons[] = {1, 2, 3, 5, 6};
        auto pick = [&](size_t n) {
            return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
        };
        auto frames = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        const double end = r.app().time() + seconds;
        while (r.app().time() < end) {
            const int kind = frames(0, 9);
            if (kind < 4) {
                // A press, held a while, on a part.
                const std::string& p = parts[pick(parts.size())];
                if (!r.find(p)) continue;
                const glm::vec2 at = r.screen_of(p);
                r.app().input().pointer_down(at);
                frames_checked(r, row, frames(1, 20));
                r.app().input().pointer_up(at);
            } else if (kind < 7) {
                // A drag from a part to another part (or a swipe off into space).
                const std::string& p = parts[pick(parts.size())];
                if (!r.find(p)) continue;
                const glm::vec2 from = r.screen_of(p);
                glm::vec2 to = from + glm::vec2(frames(-300, 300), frames(-300, 300));
                if (frames(0, 1)) to = r.screen_of(drag_targets[pick(drag_targets.size())]);
                r.app().input().pointer_down(from);
                frames_checked(r, row, 1);
                const int steps = frames(3, 20);
                for (int i = 1; i <= steps; ++i) {
                    r.app().input().pointer_move(
                        from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
                    frames_checked(r, row, 1);
                }
                r.app().input().pointer_up(to);
            } else {
                // A tool button, pressed and released.
                const int b = buttons[pick(5)];
                Object* o = r.find("btn_gun_meny_" + std::to_string(b));
                if (!o || !o->active_in_hierarchy()) continue;
                auto* btn = o->get<_toolScript_ButtonsReflection>();
                btn->OnPress();
                frames_checked(r, row, frames(1, 30));
                btn->OnRelease();
            }
            frames_checked(r, row, frames(1, 40));
            if (::testing::Test::HasFatalFailure()) return 0;
        }
        // Let every running sequence finish, then the counts must agree with the chambers.
        r.wait(4.0);
        int occupied = 0, live = 0;
        for (int k = 1; k <= 6; ++k) {
            occupied += r.g().state(k) != 0;
            live += r.g().state(k) == 1;
        }
        EXPECT_EQ(r.g().metakint, occupied) << row;
        EXPECT_EQ(r.ctl()->brojacmetkova, live) << row;
        EXPECT_EQ(r.counter(), std::to_string(live) + "/6") << row;
        EXPECT_FALSE(r.g().metakplustrig || r.g().metakminustrig || r.g().moontrig ||
                     r.g().emptytrig)
            << row;
        EXPECT_FALSE(r.app().shared<DragObjRev>().animRun) << row;
        return rig::malfunctions(r.app()).stoppages;
    }
}

TEST(RevolverRandomTouch, TenMinutesOfCorvan) {
    ten_random_minutes(8);
}
TEST(RevolverRandomTouch, TenMinutesOfSerpa) {
    ten_random_minutes(9);
}
TEST(RevolverRandomTouch, TenMinutesOfRanch) {
    ten_random_minutes(12);
}
// Duds at the training rate: the counts hold through every one of them.
TEST(RevolverRandomTouch, ThreeMinutesOfEachWithMalfunctions) {
    int stoppages = 0;
    for (int row : {8, 9, 12}) stoppages += ten_random_minutes(row, 180.0, true);
    EXPECT_GT(stoppages, 0);
}

}  // namespace
}  // namespace gr::test
