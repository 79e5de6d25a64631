// Random presses, drags and tool buttons on each magazine-fed weapon, checking every frame that
// the counter agrees with the rounds in the weapon and that nothing fires empty or on safe.
#include "mag_fixture.h"
#include "rig/malfunction.h"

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
    // A stoppage other than a dud leaves nothing chambered until its drill is done.
    const auto stuck = rig::malfunctions(m.app()).active;
    if (stuck != rig::Malfunction::none && stuck != rig::Malfunction::dud) {
        ASSERT_FALSE(m.slide().OnceReloaded) << r.name << " " << rig::malfunction_name(stuck);
    }
}

void random_minutes(const MagRow& r, double minutes, bool malfunctions = false) {
    Mag m(r.row);
    m.app().events().set_enabled(false);
    if (malfunctions) {
        m.set_switch(rig::kMalfunctionSwitch, true);
        m.set_switch(rig::kTrainingRateSwitch, true);
        m.ready();  // loaded and off safe, so the random presses fire from the start
    }
    std::vector<std::string> parts = {"trigger", "rel_button", "lock", "clip"};
    if (r.hammer) parts.push_back("Oroz");
    if (m.find("Drska_Levo")) parts.push_back("Drska_Levo");
    Watch w;
    m.random_touch(static_cast<unsigned>(4000 + r.row), parts, minutes * 60.0, [&](int n) {
        for (int i = 0; i < n; ++i) {
            m.s.frames(1);
            check_frame(m, r, w);
            if (::testing::Test::HasFatalFailure()) return;
        }
    });
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(m.app()).stoppages, 0) << r.name;
    }
}

class MagRandomTouch : public ::testing::TestWithParam<MagRow> {};

// Ten simulated minutes each.
TEST_P(MagRandomTouch, TenMinutes) {
    random_minutes(GetParam(), 10.0);
}

// Malfunctions at the training rate: the same invariants through stoppages and their drills
// (random touches seldom finish a drill, so a few minutes see every kind begin).
TEST_P(MagRandomTouch, ThreeMinutesWithMalfunctions) {
    random_minutes(GetParam(), 3.0, true);
}

INSTANTIATE_TEST_SUITE_P(Magazine, MagRandomTouch, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
