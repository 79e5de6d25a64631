// Ten simulated minutes of random presses, drags, drops, swipes and tool buttons per long gun
// (the lever gun also switches between its two levers). Every frame the counter is checked
// against the tube and the chamber: it shows the count, the count changes only by the rounds
// that went in and the shots that went off in that frame, the tube holds between none and its
// capacity, a chambered round is counted, and the lever gun's see-through tube shows its rounds.
// Ten minutes at 60 frames a second is a long evening's play at the pace of the touches below
// (a touch every ~0.4 s); it runs in well under a minute under the sanitizers.
#include <random>

#include "lg_fixture.h"
#include "rig/malfunction.h"
#include "weapons/longgun/stoppages.h"

namespace gr::test {
namespace {

struct Ledger {
    int inserted = 0, fired = 0;
};

Ledger frame_events(App& app) {
    Ledger l;
    for (const auto& e : app.events().take()) {
        const std::string type = e.value("type", "");
        if (type == "clip" && e.value("action", "") == "play") {
            const std::string c = e.value("clip", "");
            l.inserted += c == "GranUlazi" || c == "GranUlazi2";
        } else if (type == "sound" && e.value("sound", "") == "GunShot") {
            l.fired += e.value("kind", "") != "stop";
        }
    }
    return l;
}

void random_minutes(int row, double seconds = 600.0, bool malfunctions = false) {
    LongGun g(row);
    if (malfunctions) {
        g.s.set_switch(rig::kMalfunctionSwitch, true);
        g.s.set_switch(rig::kTrainingRateSwitch, true);
    }
    std::mt19937 rng(static_cast<unsigned>(2000 + row));
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::string> parts = {"trigger", "rel_button", "MetakDrag", "LoadPort"};
    if (row == kOstra) {
        parts.push_back("oroz");
        parts.push_back("ActionToggle");
    } else {
        parts.push_back("lock");
    }
    const std::vector<std::string> drop_on = {"LoadPort", "LoadPort", "trigger", "rel_button"};
    const int max = g.capacity();
    int last = g.bullets();
    int frame = 0;
    int shots = 0, inserts = 0;

    // Runs one frame and checks what must hold after it.
    auto step = [&] {
        g.s.frames(1);
        ++frame;
        const Ledger l = frame_events(g.app());
        shots += l.fired;
        inserts += l.inserted;
        const int n = g.bullets();
        const bool chambered = g.action().OnceReloaded;
        // A shell a stoppage left on the lifter is out of the tube and not chambered.
        const int lifter = LongGunStoppages::on_lifter(g.app());
        const int tube = n - (chambered ? 1 : 0) - lifter;
        if (lifter) {
            ASSERT_FALSE(chambered) << "row " << row << " frame " << frame;
        }
        ASSERT_EQ(n, last + l.inserted - l.fired) << "row " << row << " frame " << frame;
        ASSERT_EQ(g.counter(), std::to_string(n) + "/" + std::to_string(max))
            << "row " << row << " frame " << frame;
        ASSERT_GE(tube, 0) << "row " << row << " frame " << frame;
        ASSERT_LE(tube, max) << "row " << row << " frame " << frame;
        if (row == kOstra) {
            int shown = 0;
            for (const char* t : shotguntrigger::kTube) shown += g.drawn(t);
            ASSERT_EQ(shown, std::min(tube, 4)) << "row " << row << " frame " << frame;
        }
        last = n;
    };
    auto point = [&](const std::string& name, glm::vec2& at) {
        float x = 0, y = 0;
        bool widget = false;
        std::string err;
        if (!g.session.locate(name, x, y, widget, err)) return false;
        at = {x, y};
        return true;
    };

    auto& in = g.app().input();
    const double end = g.app().time() + seconds;
    while (g.app().time() < end) {
        const int kind = uni(0, 9);
        glm::vec2 from{}, to{};
        if (kind < 3) {
            // A press held a while on a part.
            if (!point(parts[static_cast<size_t>(uni(0, static_cast<int>(parts.size()) - 1))],
                       from))
                continue;
            in.pointer_move(from);
            in.pointer_down(from);
            for (int i = uni(1, 30); i > 0; --i) step();
            in.pointer_up(from);
        } else if (kind < 6) {
            // A drag: the pump or lever along its way, a swipe anywhere, a round to a target.
            const std::string& p =
                parts[static_cast<size_t>(uni(0, static_cast<int>(parts.size()) - 1))];
            if (!point(p, from)) continue;
            to = from + glm::vec2(uni(-400, 400), uni(-120, 120));
            if (p == "MetakDrag" && uni(0, 2) > 0 &&
                !point(drop_on[static_cast<size_t>(uni(0, 3))], to))
                continue;
            in.pointer_move(from);
            in.pointer_down(from);
            step();
            const int steps = uni(2, 40);
            for (int i = 1; i <= steps; ++i) {
                in.pointer_move(from + (to - from) * (static_cast<float>(i) / steps));
                step();
            }
            for (int i = uni(0, 10); i > 0; --i) step();
            in.pointer_up(to);
        } else {
            // A tool button of the panel, pressed and released.
            const int b =
                std::vector<int>{1, 1, 1, 2, 2, 2, 3, 5, 5}[static_cast<size_t>(uni(0, 8))];
            const std::string name = "btn_gun_meny_" + std::to_string(b);
            Object* o = g.find(name);
            if (!o || !o->active_in_hierarchy() || !point(name, from)) continue;
            in.pointer_move(from);
            in.pointer_down(from);
            for (int i = uni(1, 40); i > 0; --i) step();
            in.pointer_up(from);
        }
        for (int i = uni(1, 30); i > 0; --i) step();
        if (::testing::Test::HasFatalFailure()) return;
    }
    ::testing::Test::RecordProperty("frames", frame);
    ::testing::Test::RecordProperty("shots", shots);
    ::testing::Test::RecordProperty("rounds_in", inserts);
    // The soak exercised the gun: rounds went in and shots went off.
    const double per_minute = seconds / 60.0;
    EXPECT_GT(inserts, 3 * per_minute) << "row " << row;
    EXPECT_GT(shots, 3 * per_minute) << "row " << row;
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(g.app()).stoppages, 0) << "row " << row;
    }
}

TEST(LongGunRandomTouches, TenMinutesBraskCounterMatchesTubeAndChamber) {
    random_minutes(kBrask);
}

TEST(LongGunRandomTouches, TenMinutesOstraCounterMatchesTubeAndChamber) {
    random_minutes(kOstra);
}

// Stoppages at the training rate: the same counts through every one and its drill (random
// touches seldom finish a drill, so three minutes see both kinds begin on each gun).
TEST(LongGunRandomTouches, ThreeMinutesOfEachWithMalfunctions) {
    random_minutes(kBrask, 180.0, true);
    random_minutes(kOstra, 180.0, true);
}

}  // namespace
}  // namespace gr::test
