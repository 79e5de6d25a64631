// The muzzle-loaders' stoppages, forced on both weapons: the misfire keeps its charge until a
// new cap, the hangfire's shot comes 0.3 to 1 s after the cap, and while either holds the
// weapon will not turn from the target (refused with the trigger's click).
#include "rig/malfunction.h"
#include "mz_fixture.h"
#include "rig/readiness.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

using rig::Malfunction;

std::string readout(App& app) {
    auto r = rig::read_readiness(app);
    return r ? rig::readiness_text(*r) : "";
}

double time_of(const std::vector<SoundEvent>& v, const std::string& sound) {
    for (const auto& e : v)
        if (e.sound == sound) return e.time;
    return -1;
}

// Turning to load while the stoppage holds: refused, the weapon stays lying on target. Gives
// the sounds of the moment.
std::vector<SoundEvent> turn_is_refused(Mz& m, Malfunction kind) {
    auto& st = rig::malfunctions(m.app());
    const int refused = st.refused;
    m.msg("Telo", "ReloadBack");
    m.wait(0.05);
    auto snd = m.sounds();
    EXPECT_GE(Mz::count(snd, "Locked"), 1) << m.row;
    EXPECT_FALSE(m.app().shared<rifleRotate>().musketRot) << m.row;
    EXPECT_EQ(st.refused, refused + 1) << m.row;
    EXPECT_EQ(st.active, kind) << m.row;
    return snd;
}

TEST(MuzzleLoaderMalfunction, AMisfireKeepsTheChargeUntilANewCap) {
    for (int row : rows()) {
        Mz m(row);
        m.load_and_ready();
        ASSERT_EQ(m.counter(), "1/1") << row;
        auto& st = rig::malfunctions(m.app());
        st.forced = Malfunction::misfire;
        m.sounds();
        m.pull();
        auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "GunShot"), 0) << row;
        EXPECT_EQ(Mz::count(snd, "Capfire"), 1) << row << ": the cap goes off";
        ASSERT_EQ(st.active, Malfunction::misfire) << row;
        const mz::Charge c = m.charge();
        EXPECT_TRUE(c.powder && c.ball && c.rammed) << row << ": the charge stays";
        EXPECT_FALSE(c.cap) << row;
        EXPECT_EQ(m.counter(), "1/1") << row << ": the round is still in the barrel";
        EXPECT_NE(readout(m.app()).find("Malfunction: misfire"), std::string::npos)
            << readout(m.app());

        turn_is_refused(m, Malfunction::misfire);
        // Cocked and pulled without a cap: the hammer falls on the bare nipple.
        m.cock();
        m.pull();
        EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 0) << row;
        EXPECT_EQ(m.counter(), "1/1") << row;

        m.cock(), m.cap(), m.cock();
        EXPECT_EQ(st.active, Malfunction::none) << row;
        if (m.pistol()) m.set();
        m.pull();
        EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1) << row << ": the same charge fires";
        EXPECT_EQ(m.counter(), "0/1") << row;
        EXPECT_FALSE(m.charge().powder) << row;
    }
}

TEST(MuzzleLoaderMalfunction, AHangfireShotComesLateAndTheWeaponStaysOnTarget) {
    for (int row : rows()) {
        Mz m(row);
        m.load_and_ready();
        auto& st = rig::malfunctions(m.app());
        st.forced = Malfunction::hangfire;
        m.sounds();
        m.s.tap("trigger", 3);
        m.wait(0.1);
        auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "Capfire"), 1) << row;
        EXPECT_EQ(Mz::count(snd, "GunShot"), 0) << row << ": silence";
        const double cap_at = time_of(snd, "Capfire");
        ASSERT_EQ(st.active, Malfunction::hangfire) << row;
        EXPECT_EQ(m.counter(), "1/1") << row;
        EXPECT_NE(readout(m.app()).find("Malfunction: hangfire"), std::string::npos);
        // A second pull in the silence does nothing more.
        m.s.tap("trigger", 3);
        snd = turn_is_refused(m, Malfunction::hangfire);
        EXPECT_EQ(Mz::count(snd, "GunShot"), 0) << row;
        m.wait(1.2);
        snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "GunShot"), 1) << row;
        const double late = time_of(snd, "GunShot") - cap_at;
        EXPECT_GE(late, 0.3) << row;
        EXPECT_LE(late, 1.0 + 0.1) << row;
        EXPECT_EQ(st.active, Malfunction::none) << row;
        EXPECT_EQ(m.counter(), "0/1") << row;
        EXPECT_FALSE(m.charge().powder || m.charge().ball) << row;
        // The weapon turns again to be loaded.
        m.turn();
        EXPECT_TRUE(m.app().shared<rifleRotate>().musketRot) << row;
    }
}

// The screenshot session: both stoppages on both weapons, the counter at every dump.
TEST(MuzzleLoaderMalfunctionSession, EveryStoppageForcedAndCleared) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    const auto out = run_session_on(*s.app, "scripts/malfunctions_muzzleloader.session");
    std::vector<std::string> active, counters;
    for (const auto& d : out.dumps) {
        active.push_back(d["malfunction"]["active"].get<std::string>());
        counters.push_back(d["texts"]["txt_bullets_num"].get<std::string>());
    }
    const std::vector<std::string> per_row = {"none", "misfire",  "none",
                                              "none", "hangfire", "none"};
    std::vector<std::string> want = per_row;
    want.insert(want.end(), per_row.begin(), per_row.end());
    EXPECT_EQ(active, want);
    const std::vector<std::string> per_row_counts = {"1/1", "1/1", "0/1", "1/1", "1/1", "0/1"};
    std::vector<std::string> want_counts = per_row_counts;
    want_counts.insert(want_counts.end(), per_row_counts.begin(), per_row_counts.end());
    EXPECT_EQ(counters, want_counts);
    EXPECT_EQ(out.screenshots.size(), 4u);
}

}  // namespace
}  // namespace gr::test
