// Ten simulated minutes of random presses, swipes, drags and tool buttons on each break-open
// pistol, checking every frame that the counter agrees with the chambers and that no shot goes
// off without a cartridge.
#include <random>

#include "bo_fixture.h"
#include "rig/malfunction.h"

namespace gr::test {
namespace {

// Frames of 1/30 s keep ten minutes inside the time a sanitizer build may spend on it; every
// timed step of these rigs is longer than one such frame or waits for a frame boundary.
constexpr double kFrame = 1.0 / 30.0;

struct Soak {
    Bo& b;
    std::mt19937 rng;
    std::function<void()> check;
    // A step a user who wants to shoot would take next (a tool button or a part); some of the
    // random hand's moves are these, so that whole cycles happen among the noise.
    std::function<std::string()> purpose;
    double seconds = 600.0;  // simulated
    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    void frames(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            b.app().step(kFrame);
            check();
        }
    }
    void run(const std::vector<std::string>& parts, const std::vector<int>& buttons,
             const std::vector<std::string>& targets) {
        const double end = b.app().time() + seconds;
        Input& in = b.app().input();
        while (b.app().time() < end && !::testing::Test::HasFatalFailure()) {
            const int kind = rnd(0, 11);
            std::string p = parts[static_cast<size_t>(rnd(0, static_cast<int>(parts.size()) - 1))];
            if (kind >= 10 && purpose) {
                const std::string step = purpose();
                if (step.rfind("tool", 0) == 0) {
                    auto* btn = b.find("btn_gun_meny_" + step.substr(4))
                                    ->get<_toolScript_ButtonsReflection>();
                    btn->OnEnter();
                    btn->OnPress();
                    frames(rnd(1, 4));
                    btn->OnRelease();
                    btn->OnLeave();
                } else {
                    const glm::vec2 at = b.screen_of(step);
                    in.pointer_down(at);
                    frames(rnd(1, 4));
                    in.pointer_up(at);
                }
            } else if (kind < 4) {
                const glm::vec2 at = b.screen_of(p);
                in.pointer_down(at);
                frames(rnd(1, 12));
                in.pointer_up(at);
            } else if (kind < 7) {
                const glm::vec2 from = b.screen_of(p);
                glm::vec2 to = from + glm::vec2(rnd(-250, 250), rnd(-250, 250));
                if (rnd(0, 1))
                    to = b.screen_of(
                        targets[static_cast<size_t>(rnd(0, static_cast<int>(targets.size()) - 1))]);
                in.pointer_down(from);
                frames(1);
                const int steps = rnd(2, 10);
                for (int i = 1; i <= steps; ++i) {
                    in.pointer_move(from + (to - from) *
                                               (static_cast<float>(i) / static_cast<float>(steps)));
                    frames(1);
                }
                in.pointer_up(to);
            } else {
                const int n =
                    buttons[static_cast<size_t>(rnd(0, static_cast<int>(buttons.size()) - 1))];
                Object* o = b.find("btn_gun_meny_" + std::to_string(n));
                if (!o || !o->active_in_hierarchy()) continue;
                auto* btn = o->get<_toolScript_ButtonsReflection>();
                btn->OnEnter();
                btn->OnPress();
                frames(rnd(1, 15));
                btn->OnRelease();
                btn->OnLeave();
            }
            frames(rnd(1, 30));
        }
    }
};

// Stoppages at the training rate for the runs that have them.
void with_malfunctions(Bo& b, bool on) {
    if (!on) return;
    b.set_switch(rig::kMalfunctionSwitch, true);
    b.set_switch(rig::kTrainingRateSwitch, true);
}

void pocket_pistol(double seconds, bool malfunctions) {
    Bo b(11);
    b.app().events().set_enabled(false);
    with_malfunctions(b, malfunctions);
    int prevP = 0, prevBullets = 0, shots = 0, loads = 0;
    auto live = [&] {
        const auto& d = b.sh<DragDerr>();
        const auto& t = b.sh<triggerDerr>();
        return (!d.poz1free && !t.metak1Puknut) + (!d.poz2free && !t.metak2Puknut);
    };
    Soak soak{b, std::mt19937(1111), {}, {}, seconds};
    soak.check = [&] {
        const int n = b.sh<bulletsNo>().Bullets, P = b.sh<triggerDerr>().P;
        ASSERT_EQ(n, live()) << "t=" << b.app().time();
        ASSERT_TRUE(n >= 0 && n <= 2);
        if (P > prevP) {
            ASSERT_EQ(n, prevBullets - 1) << "a shot without a cartridge, t=" << b.app().time();
            ++shots;
        }
        loads += n > prevBullets;
        if (P < prevP) {
            ASSERT_EQ(P, 0);  // only the advert resets it
        }
        const auto& l = b.sh<lockDerr>();
        ASSERT_EQ(l.locked + l.auto_ + l.open_, 1);
        prevP = P;
        prevBullets = n;
    };
    soak.purpose = [&]() -> std::string {
        const auto& l = b.sh<lockDerr>();
        const bool open = b.sh<barrelDerr>().barOpened;
        if (b.sh<bulletsNo>().Bullets == 0) {
            if (!open) return l.open_ ? "tool2" : "tool3";
            return b.sh<triggerDerr>().fired ? "extractor" : "tool5";
        }
        if (open) return l.open_ ? "tool2" : "tool3";
        if (!l.auto_) return "tool3";
        if (!b.sh<orozDerr>().cocked) return "Oroz";
        return "tool1";
    };
    soak.run({"trigger", "Oroz", "Otvarac", "Cev", "extractor", "Metak1"}, {1, 2, 3, 5, 9},
             {"chamber1", "chamber2", "Cev", "trigger"});
    soak.frames(120);
    EXPECT_EQ(b.counter(), std::to_string(b.sh<bulletsNo>().Bullets) + "/2");
    EXPECT_FALSE(b.sh<DragDerr>().animRun || b.sh<triggerDerr>().animRun ||
                 b.sh<extractorDerr>().animRun);
    // The random hand must have done the real thing a fair number of times.
    EXPECT_GT(loads, 20 * seconds / 600.0);
    EXPECT_GT(shots, 3 * seconds / 600.0);
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(b.app()).stoppages, 0);
    }
}

void flare_pistol(double seconds, bool malfunctions) {
    Bo b(2);
    b.app().events().set_enabled(false);
    with_malfunctions(b, malfunctions);
    int prevP = 0, shots = 0, loads = 0;
    bool prevIn = false;
    Soak soak{b, std::mt19937(2222), {}, {}, seconds};
    soak.check = [&] {
        const bool in = b.sh<DragObject>().grIn;
        const int P = b.sh<triggerS>().P;
        if (P > prevP) {
            ASSERT_TRUE(prevIn) << "a flare fired from an empty chamber, t=" << b.app().time();
            ++shots;
        }
        loads += in && !prevIn;
        ASSERT_EQ(b.counter(), in ? "1/1" : "0/1") << "t=" << b.app().time();
        ASSERT_FALSE(in && b.sh<triggerS>().fired);
        prevP = P;
        prevIn = in;
    };
    soak.purpose = [&]() -> std::string {
        const bool open = b.sh<barrelS>().barOpened, in = b.sh<DragObject>().grIn;
        if (open) return in ? "tool2" : "tool5";
        if (!in) return "tool2";
        return b.sh<orozS>().cocked ? "tool1" : "Oroz";
    };
    soak.run({"trigger", "Oroz", "Cev", "Granata"}, {1, 2, 3, 5}, {"chamber", "Cev", "trigger"});
    soak.frames(120);
    EXPECT_FALSE(b.sh<barrelS>().animRun || b.sh<triggerS>().animRun || b.sh<DragObject>().animRun);
    EXPECT_GT(loads, 20 * seconds / 600.0);
    EXPECT_GT(shots, 10 * seconds / 600.0);
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(b.app()).stoppages, 0);
    }
}

TEST(BreakOpenRandomTouch, TenMinutesOfThePocketPistol) {
    pocket_pistol(600.0, false);
}

TEST(BreakOpenRandomTouch, TenMinutesOfTheFlarePistol) {
    flare_pistol(600.0, false);
}

// Duds and stuck cases at the training rate: the counts hold through every one and its drill.
// The random hand fires these pistols seldom, so the runs are as long as the plain ones.
TEST(BreakOpenRandomTouch, TenMinutesOfEachWithMalfunctions) {
    pocket_pistol(600.0, true);
    flare_pistol(600.0, true);
}

}  // namespace
}  // namespace gr::test
