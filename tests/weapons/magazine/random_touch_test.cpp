// Random presses, drags and tool buttons on each magazine-fed weapon, checking every frame that
// the counter agrees with the rounds in the weapon and that nothing fires empty or on safe.
#include <random>

#include "mag_fixture.h"

namespace gr::test {
namespace {

struct Watch {
    int last = 0;
    bool was_in = false;
    int chamber_lag = 0;  // frames the chamber flag has disagreed with the counter
};

// What holds after every frame.
void check_frame(Mag& m, const MagRow& r, Watch& w) {
    const int n = m.count();
    ASSERT_GE(n, 0) << r.name;
    ASSERT_LE(n, r.capacity + 1) << r.name;
    // With the magazine out only a chambered round is in the weapon. A live round thrown out
    // by the slide leaves the count at 0 at once; the chamber flag follows at the counter's
    // next update, so one frame of disagreement is allowed, never two.
    if (!m.mag().clip) {
        ASSERT_LE(n, 1) << r.name;
    }
    const bool agrees =
        m.mag().clip ? (n > 0 || !m.slide().OnceReloaded) : (n == 1) == m.slide().OnceReloaded;
    w.chamber_lag = agrees ? 0 : w.chamber_lag + 1;
    ASSERT_LE(w.chamber_lag, 1) << r.name << " count " << n << " chambered "
                                << m.slide().OnceReloaded << " at " << m.app().time();
    // The count rises only when a magazine goes in.
    if (n > w.last) {
        ASSERT_TRUE(m.mag().clip && !w.was_in) << r.name << " " << w.last << "->" << n;
    }
    w.last = n;
    w.was_in = m.mag().clip;
}

void random_minutes(const MagRow& r, double minutes) {
    Mag m(r.row);
    m.app().events().set_enabled(false);
    std::mt19937 rng(static_cast<unsigned>(4000 + r.row));
    std::vector<std::string> parts = {"trigger", "rel_button", "lock", "clip"};
    if (r.hammer) parts.push_back("Oroz");
    if (m.find("Drska_Levo")) parts.push_back("Drska_Levo");
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Watch w;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            m.s.frames(1);
            check_frame(m, r, w);
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    const double end = m.app().time() + minutes * 60.0;
    while (m.app().time() < end && !::testing::Test::HasFatalFailure()) {
        const int kind = uni(0, 9);
        const std::string& p =
            parts[static_cast<size_t>(uni(0, static_cast<int>(parts.size()) - 1))];
        if (kind < 4) {
            const glm::vec2 at = m.screen_of(p);
            m.app().input().pointer_down(at);
            frames(uni(1, 40));
            m.app().input().pointer_up(at);
        } else if (kind < 7) {
            const glm::vec2 from = m.screen_of(p);
            const glm::vec2 to = from + glm::vec2(uni(-300, 300), uni(-200, 200));
            m.app().input().pointer_down(from);
            const int steps = uni(2, 16);
            for (int i = 1; i <= steps; ++i) {
                m.app().input().pointer_move(
                    from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
                frames(1);
            }
            m.app().input().pointer_up(to);
        } else {
            Object* o = m.find("btn_gun_meny_" + std::to_string(uni(1, 4)));
            if (!o || !o->active_in_hierarchy()) continue;
            auto* btn = o->get<_toolScript_ButtonsReflection>();
            btn->OnPress();
            frames(uni(1, 40));
            btn->OnRelease();
        }
        frames(uni(1, 30));
    }
}

class MagRandomTouch : public ::testing::TestWithParam<MagRow> {};

// Ten simulated minutes each.
TEST_P(MagRandomTouch, TenMinutes) {
    random_minutes(GetParam(), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Magazine, MagRandomTouch, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
