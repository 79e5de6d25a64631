// The break-open pistols' readout, read from their class-wide state without the shell panel.
#include "bo_fixture.h"
#include "support/readiness_check.h"

namespace gr::test {
namespace {

// The flare pistol (row 2): a seated flare is live, the trigger's kept case is spent until the
// barrel opens; hammer and barrel as their parts hold them.
TEST(BreakOpenReadiness, FlarePistolFollowsItsState) {
    struct Case {
        bool in, fired, cocked, open;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false,
         false,
         false,
         false,
         {"Flare pistol", "Chamber: empty", "Hammer: down", "Action: closed"}},
        {true, false, true, false, {"Chamber: live", "Hammer: full cock", "Action: closed"}},
        {false, true, false, false, {"Chamber: spent", "Hammer: down"}},
        {true, false, false, true, {"Chamber: live", "Action: open"}},
    };
    for (const Case& c : cases) {
        Bo b(2);
        b.sh<DragObject>().grIn = c.in;
        b.sh<triggerS>().fired = c.fired;
        b.sh<orozS>().cocked = c.cocked;
        b.sh<barrelS>().barOpened = c.open;
        expect_readout(b.app(), "flare", c.lines, {"Safety", "Barrels", "Selector"});
    }
}

// The pocket pistol (row 11): two barrels, each empty, live or holding a fired case; the hammer
// steps through half cock; the latch lever's three places.
TEST(BreakOpenReadiness, PocketPistolFollowsItsState) {
    struct Case {
        bool full1, full2, fired1, fired2;
        bool half, cocked;
        int lever;  // 0 fire, 1 lock, 2 open
        bool open;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false,
         false,
         false,
         false,
         false,
         false,
         1,
         false,
         {"Twin-barrel pocket pistol", "Chamber: empty", "Barrels: 0 of 2 live", "Hammer: down",
          "Safety: on", "Action: closed"}},
        {true,
         true,
         false,
         false,
         false,
         true,
         0,
         false,
         {"Chamber: live", "Barrels: 2 of 2 live", "Hammer: full cock", "Safety: off"}},
        {true,
         true,
         true,
         false,
         true,
         false,
         0,
         false,
         {"Chamber: live", "Barrels: 1 of 2 live, 1 spent", "Hammer: half cock"}},
        {true,
         true,
         true,
         true,
         false,
         false,
         2,
         true,
         {"Chamber: spent", "Barrels: 0 of 2 live, 2 spent", "Safety: on (lever at open)",
          "Action: open"}},
        // A fired mark on an empty barrel is no case.
        {false,
         true,
         true,
         false,
         false,
         false,
         1,
         false,
         {"Chamber: live", "Barrels: 1 of 2 live"}},
    };
    for (const Case& c : cases) {
        Bo b(11);
        b.sh<DragDerr>().poz1free = !c.full1;
        b.sh<DragDerr>().poz2free = !c.full2;
        b.sh<triggerDerr>().metak1Puknut = c.fired1;
        b.sh<triggerDerr>().metak2Puknut = c.fired2;
        b.sh<orozDerr>().halfcocked = c.half;
        b.sh<orozDerr>().cocked = c.cocked;
        b.sh<lockDerr>().auto_ = c.lever == 0;
        b.sh<lockDerr>().locked = c.lever == 1;
        b.sh<lockDerr>().open_ = c.lever == 2;
        b.sh<barrelDerr>().barOpened = c.open;
        expect_readout(b.app(), "pocket", c.lines, {"Selector"});
    }
}

// A shot made through the rig reads as it happened: the flare's case stays spent in the closed
// barrel, the hammer down.
TEST(BreakOpenReadiness, AFiredFlareReadsSpent) {
    Bo b(2);
    b.msg("Cev", "ReloadBack");
    b.wait(0.8);
    b.sh<DragObject>().grIn = true;
    b.msg("Cev", "ReloadBack");
    b.wait(0.8);
    b.sh<orozS>().cocked = true;
    expect_readout(b.app(), "armed", {"Chamber: live", "Hammer: full cock", "Action: closed"});
    b.touch("trigger", 1.5);
    b.wait(0.3);
    expect_readout(b.app(), "fired", {"Chamber: spent", "Hammer: down", "Action: closed"});
}

}  // namespace
}  // namespace gr::test
