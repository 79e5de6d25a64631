// The machine gun's readout, read from its class-wide state without the shell panel.
#include "support/readiness_check.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/mag_fixture.h"

namespace gr::test {
namespace {

constexpr int kMG = 13;

// A table of belt, chamber, safety and selector states; the counter holds the chambered round.
TEST(MachineGunReadiness, FollowsItsState) {
    struct Case {
        bool in, chambered;
        int count;
        bool safe;
        int sel;  // 0 safe, 1 single, 2 auto
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false,
         false,
         0,
         true,
         0,
         {"Machine gun", "Chamber: empty", "Belt (out): 0 of 50 live", "Safety: on",
          "Selector: safe", "Action: no belt"}},
        {true,
         true,
         50,
         false,
         2,
         {"Chamber: live", "Belt: 49 of 50 live", "Safety: off", "Selector: auto",
          "Action: belt in"}},
        {true, false, 20, false, 1, {"Chamber: empty", "Belt: 20 of 50 live", "Selector: single"}},
    };
    for (const Case& c : cases) {
        Mag m(kMG);
        m.mag().clip = c.in;
        m.slide().OnceReloaded = c.chambered;
        m.set_count(c.count);
        m.lever().locked = c.safe;
        auto& sel = m.app().shared<kalasLock>();
        sel.locked = c.sel == 0;
        sel.semi = c.sel == 1;
        sel.auto_ = c.sel == 2;
        expect_readout(m.app(), "machine gun", c.lines, {"Hammer", "Magazine"});
    }
}

// Made ready through the rig, then firing a few: the belt goes down shot by shot.
TEST(MachineGunReadiness, ReadsWhatTheRigDid) {
    Mag m(kMG);
    expect_readout(m.app(), "opened", {"Chamber: empty", "Belt (out)", "Action: no belt"});
    m.ready();
    expect_readout(m.app(), "ready", {"Chamber: live", "Belt: 49 of 50 live", "Selector: auto"});
    m.hold_trigger(0.3);
    m.wait(0.3);
    const int left = m.count();
    ASSERT_LT(left, 50);
    expect_readout(m.app(), "fired",
                   {"Chamber: live", "Belt: " + std::to_string(left - 1) + " of 50 live"});
}

}  // namespace
}  // namespace gr::test
