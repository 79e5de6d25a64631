// Ten simulated minutes of random presses, drags, tool buttons and now and then leaving and
// re-entering the view (sometimes with a finger still on a part) on each muzzle-loader, checking
// every frame that no step of the charge is set without the steps it needs, that the counter
// says whether a ball is in, that a cap sits only under a raised hammer and that a shot starts
// only on a complete charge. Half the tool buttons take the next step of the loading order,
// so that ten minutes (as long as a long session of play) load and fire several whole charges
// between the random touches; both weapons run in about half a minute under the sanitizers.
#include <iostream>
#include <random>

#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "mz_fixture.h"
#include "rig/malfunction.h"

namespace gr::test {
namespace {

// The tool button of the next step of the loading order (0: the pistol's set trigger).
int next_button(Mz& m) {
    const mz::Charge c = m.charge();
    const auto& h = m.hammer();
    if (!c.powder) return c.upright ? 8 : 2;
    if (!c.ball) return c.upright ? 5 : 2;
    if (!c.rammed) return c.upright ? 9 : 2;
    if (c.upright) return 2;
    if (!h.halfCocked && !h.cocked) return 3;
    if (!c.cap) return 7;
    if (!h.cocked) return 3;
    if (m.pistol() && !m.app().shared<setTrigger>().isSet) return 0;
    return 1;
}

void random_minutes(int row, double seconds = 600.0, bool malfunctions = false) {
    Mz m(row);
    m.app().events().set_enabled(false);
    if (malfunctions) {
        m.set_switch(rig::kMalfunctionSwitch, true);
        m.set_switch(rig::kTrainingRateSwitch, true);
    }
    std::mt19937 rng(static_cast<unsigned>(7000 + row));
    auto parts_of = [](int r) {
        std::vector<std::string> p = {"trigger", "Oroz",      "Telo",   "Sipka",
                                      "Barut",   "MetakZrno", "Kapisla"};
        if (r == kPistol) p.push_back("SetOkidac");
        return p;
    };
    std::vector<std::string> parts = parts_of(row);
    const std::vector<std::string> targets = {"cev", "nipple", "trigger", "Oroz"};
    const int buttons[] = {1, 2, 3, 5, 7, 8, 9};
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    bool was_running = false;
    bool down = false;    // a finger or a tool button is down
    int free_frames = 0;  // frames since the last finger or button was let go
    SlotId rig = m.find("Telo")->id();
    std::string last_action;
    int shots = 0;
    // Frames of 1/30 s keep the ten minutes inside the time a sanitizer build allows.
    const double dt = 1.0 / 30.0;
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            m.app().run_seconds(dt, dt);
            const mz::Charge c = m.charge();
            // A rig made anew at the end of a frame has its first frame (which clears the
            // charge) still to come: nothing of it has been drawn yet.
            Object* telo = m.find("Telo");
            ASSERT_NE(telo, nullptr) << m.row << " t=" << m.app().time();
            const SlotId body = telo->id();
            if (!(body == rig)) {
                rig = body;
                was_running = false;
                continue;
            }
            // A frame after the last finger or button is let go, no part holds a finger.
            if (!down && ++free_frames > 1) {
                const bool any =
                    m.app().shared<DragBarut>().prstDole || m.app().shared<DragBall>().prstDole ||
                    m.app().shared<DragCap>().prstDole || m.app().shared<sipkaFlint>().prstDole ||
                    m.app().shared<setTrigger>().prstDole;
                ASSERT_FALSE(any) << m.row << " t=" << m.app().time() << " last=" << last_action;
            }
            ASSERT_TRUE(!c.ball || c.powder) << m.row << " t=" << m.app().time();
            ASSERT_TRUE(!c.rammed || c.ball) << m.row << " t=" << m.app().time();
            ASSERT_FALSE(m.hammer().cocked && m.hammer().halfCocked) << m.row;
            const bool running = m.app().shared<triggerFlint>().animRun;
            ASSERT_EQ(m.counter(), c.ball ? "1/1" : "0/1")
                << m.row << " t=" << m.app().time() << " last=" << last_action;
            // The hammer goes down only by a pull, and a pull that drops it fires the cap (the
            // shot takes the cap away 0.05 s after it starts).
            ASSERT_TRUE(!c.cap || m.hammer().cocked || m.hammer().halfCocked || running)
                << m.row << " t=" << m.app().time();
            // The shot clears the charge 0.05 s after it starts: at its first frame all is there.
            if (running && !was_running) {
                ++shots;
                ASSERT_TRUE(c.complete()) << m.row << " t=" << m.app().time();
            }
            was_running = running;
        }
    };
    const double end = m.app().time() + seconds;
    int reentries = 0;
    int forced = 0;
    while (m.app().time() < end) {
        const int kind = between(0, 9);
        // These weapons fire seldom (a whole charge each): now and then the next shot is
        // forced to stop, the two kinds in turn, besides the training rate's own draws.
        auto& st = rig::malfunctions(m.app());
        if (malfunctions && st.active == rig::Malfunction::none &&
            st.forced == rig::Malfunction::none && between(0, 9) == 0)
            st.forced = ++forced % 2 ? rig::Malfunction::misfire : rig::Malfunction::hangfire;
        if (between(0, 39) == 0) {
            // Back to the menu and into a muzzle-loader again, half the time with a finger held
            // on a part; the rig is made anew, so the charge starts again from nothing.
            ++reentries;
            last_action = "reentry at " + std::to_string(m.app().time());
            const bool held = between(0, 1) == 1;
            const glm::vec2 at = m.screen_of(parts[pick(parts.size())]);
            if (held) m.app().input().pointer_down(at), down = true;
            step(between(1, 4));
            // Into the same weapon or the other muzzle-loader.
            const int to = between(0, 1) ? row : (row == kPistol ? kMusket : kPistol);
            open_gun_view(m.app(), to);
            m.row = to;
            parts = parts_of(to);
            step(between(1, 10));
            if (held) m.app().input().pointer_up(at), down = false, free_frames = 0;
        } else if (kind < 4) {
            const std::string& p = parts[pick(parts.size())];
            last_action = "press " + p;
            const glm::vec2 at = m.screen_of(p);
            m.app().input().pointer_down(at);
            down = true;
            step(between(1, 10));
            m.app().input().pointer_up(at);
            down = false, free_frames = 0;
        } else if (kind < 7) {
            const std::string& p = parts[pick(parts.size())];
            const glm::vec2 from = m.screen_of(p);
            last_action = "drag " + p;
            glm::vec2 to = from + glm::vec2(between(-300, 300), between(-300, 300));
            if (between(0, 2)) {
                Object* t = m.find(targets[pick(targets.size())]);
                const glm::vec3 p3 = m.app().main_camera()->world_to_screen(t->position());
                to = {p3.x, p3.y};
            }
            m.app().input().pointer_down(from);
            down = true;
            step(1);
            const int n = between(3, 10);
            for (int i = 1; i <= n; ++i) {
                m.app().input().pointer_move(from + (to - from) * (static_cast<float>(i) / n));
                step(1);
            }
            m.app().input().pointer_up(to);
            down = false, free_frames = 0;
        } else {
            // Half the time the button of the next step of the loading order, so that whole
            // charges are loaded and fired among the random touches.
            int b = buttons[pick(std::size(buttons))];
            if (between(0, 1)) b = next_button(m);
            if (b == 0) {
                last_action = "set trigger";
                const glm::vec2 at = m.screen_of("SetOkidac");
                m.app().input().pointer_down(at);
                down = true;
                step(between(1, 6));
                m.app().input().pointer_up(at);
                down = false, free_frames = 0;
                step(between(1, 40));
                continue;
            }
            auto* btn =
                m.find("btn_gun_meny_" + std::to_string(b))->get<_toolScript_ButtonsReflection>();
            last_action = "button " + std::to_string(b);
            btn->OnPress();
            down = true;
            step(between(1, 6));
            btn->OnRelease();
            down = false, free_frames = 0;
        }
        step(between(1, 40));
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::cout << "row " << row << ": " << shots << " shots and " << reentries << " re-entries in "
              << seconds << " random seconds\n";
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(m.app()).stoppages, 0) << row;
    }
}

TEST(MuzzleLoaderRandomTouch, PistolTenMinutes) {
    random_minutes(kPistol);
}

TEST(MuzzleLoaderRandomTouch, MusketTenMinutes) {
    random_minutes(kMusket);
}

// Misfires and hangfires at the training rate: the same checks through every one (a hangfire's
// shot starts on the charge that was complete at the pull).
TEST(MuzzleLoaderRandomTouch, TenMinutesOfEachWithMalfunctions) {
    random_minutes(kPistol, 600.0, true);
    random_minutes(kMusket, 600.0, true);
}

}  // namespace
}  // namespace gr::test
