// The machine gun's stoppage mid-belt: the bolt stops forward, charging clears it (the failed
// round thrown out with its count); a belt out of place stops the gun again, and then only the
// cover opened, the belt re-seated and the gun charged clear it, the belt keeping its count.
#include "rig/malfunction.h"
#include "rig/readiness.h"
#include "support/session_run.h"
#include "weapons/machinegun/stoppages.h"
#include "weapons/magazine/mag_fixture.h"

namespace gr::test {
namespace {

using rig::Malfunction;

constexpr int kMG = 13;

// Fires a short burst, then the next pull stops the gun; gives the count it stopped at.
int stopped_mid_belt(Mag& m, bool belt_out_of_place) {
    m.ready();
    m.hold_trigger(0.3);
    m.wait(0.2);
    auto& st = rig::malfunctions(m.app());
    st.forced = Malfunction::stoppage;
    const int before = m.count();
    m.sounds();
    m.hold_trigger(0.3);
    m.wait(0.2);
    auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0) << "the bolt stops forward";
    EXPECT_GE(Mag::count_of(snd, "Locked"), 1);
    EXPECT_EQ(st.active, Malfunction::stoppage);
    EXPECT_EQ(m.count(), before) << "the failed round is still counted";
    EXPECT_FALSE(m.slide().OnceReloaded);
    EXPECT_NEAR(m.find("rel_button")->local_position().x, 0.0f, 0.02f) << "forward";
    auto r = rig::read_readiness(m.app());
    EXPECT_NE(rig::readiness_text(*r).find("Malfunction: stoppage"), std::string::npos);
    MachineGunStoppages::belt_out_of_place(m.app()) = belt_out_of_place;
    // The box touched first: refused, the belt stays in with its count.
    m.magazine();
    snd = m.sounds();
    EXPECT_GE(Mag::count_of(snd, "Locked"), 1);
    EXPECT_TRUE(m.mag().clip);
    EXPECT_EQ(m.count(), before);
    EXPECT_EQ(st.done, 0u);
    // Charged: the failed round is thrown out.
    m.charge();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(m.count(), before - 1);
    EXPECT_TRUE(m.slide().OnceReloaded);
    return before - 1;
}

TEST(MachineGunMalfunction, ChargedItFiresAgain) {
    Mag m(kMG);
    const int n = stopped_mid_belt(m, false);
    m.sounds();
    m.hold_trigger(0.3);
    EXPECT_GE(Mag::count_of(m.sounds(), "GunShot"), 2);
    EXPECT_LT(m.count(), n);
}

TEST(MachineGunMalfunction, ABeltOutOfPlaceStopsItAgainUntilReseated) {
    Mag m(kMG);
    const int n = stopped_mid_belt(m, true);
    auto& st = rig::malfunctions(m.app());
    m.sounds();
    m.hold_trigger(0.3);
    m.wait(0.2);
    auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0) << "it stops again";
    ASSERT_EQ(st.active, Malfunction::stoppage);
    EXPECT_EQ(m.count(), n);
    // Charging first is the wrong step now.
    m.charge();
    snd = m.sounds();
    EXPECT_GE(Mag::count_of(snd, "Locked"), 1);
    EXPECT_EQ(st.active, Malfunction::stoppage);
    EXPECT_EQ(st.done, 0u);
    EXPECT_EQ(m.count(), n);
    m.magazine();  // the cover opened
    EXPECT_EQ(st.done, 1u);
    EXPECT_TRUE(m.mag().clip) << "the box stays";
    m.magazine();  // the belt re-seated
    EXPECT_EQ(st.done, 2u);
    EXPECT_EQ(m.count(), n) << "the belt keeps its count";
    m.charge();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(m.count(), n) << "nothing was chambered to throw out";
    m.sounds();
    m.hold_trigger(0.3);
    EXPECT_GE(Mag::count_of(m.sounds(), "GunShot"), 2);
}

// Neither the belt's first round nor its last stops.
TEST(MachineGunMalfunction, OnlyMidBelt) {
    Mag m(kMG);
    m.ready();
    rig::malfunctions(m.app()).forced = Malfunction::stoppage;
    m.pull();
    EXPECT_EQ(rig::malfunctions(m.app()).active, Malfunction::none) << "the first round";
    EXPECT_EQ(m.count(), 49);
    m.pull();
    EXPECT_EQ(rig::malfunctions(m.app()).active, Malfunction::stoppage);
}

// The screenshot session: a stoppage charging clears, then one whose belt is out of place,
// the counter at every dump.
TEST(MachineGunMalfunctionSession, StoppedChargedStoppedAgainReseated) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    const auto out = run_session_on(*s.app, "scripts/malfunctions_machinegun.session");
    std::vector<std::string> active, counters;
    for (const auto& d : out.dumps) {
        active.push_back(d["malfunction"]["active"].get<std::string>());
        counters.push_back(d["texts"]["txt_bullets_num"].get<std::string>());
    }
    const std::vector<std::string> want = {"none",     "stoppage", "none",     "none",
                                           "stoppage", "none",     "stoppage", "none"};
    EXPECT_EQ(active, want);
    const std::vector<std::string> want_counters = {"46/50", "46/50", "45/50", "41/50",
                                                    "41/50", "40/50", "40/50", "40/50"};
    EXPECT_EQ(counters, want_counters)
        << "stopped: nothing fired; charged: the failed round thrown out; stopped again and "
           "re-seated: the belt keeps its count";
    EXPECT_EQ(out.screenshots.size(), 2u);
}

}  // namespace
}  // namespace gr::test
