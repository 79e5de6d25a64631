// The muzzle-loaders' readout, read from their class-wide state without the shell panel.
#include "mz_fixture.h"
#include "support/readiness_check.h"

namespace gr::test {
namespace {

// Both rows through a table of charge steps, hammer and pose: the steps are listed in loading
// order whatever order they were set in; the barrel is live once powder and ball are rammed.
TEST(MuzzleLoaderReadiness, EachRowFollowsItsState) {
    struct Case {
        bool powder, ball, rammed, cap, half, full, upright;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {false,
         false,
         false,
         false,
         false,
         false,
         false,
         {"Chamber: empty", "Hammer: down", "Action: in the firing position"},
         {"Charge"}},
        {true,
         false,
         false,
         false,
         false,
         false,
         true,
         {"Chamber: partly charged", "Charge: powder", "Action: turned up for loading"},
         {"ball"}},
        {true,
         true,
         true,
         false,
         true,
         false,
         false,
         {"Chamber: live", "Charge: powder, ball, rammed", "Hammer: half cock"},
         {"cap"}},
        {true,
         true,
         true,
         true,
         false,
         true,
         false,
         {"Chamber: live", "Charge: powder, ball, rammed, cap", "Hammer: full cock"},
         {}},
        // A ball without powder is no charge.
        {false,
         true,
         false,
         false,
         false,
         false,
         true,
         {"Chamber: partly charged", "Charge: ball"},
         {"powder"}},
    };
    for (int row : rows()) {
        for (const Case& c : cases) {
            Mz m(row);
            m.app().shared<DragBarut>().powdered = c.powder;
            m.app().shared<DragBall>().zrnoIn = c.ball;
            m.app().shared<sipkaFlint>().rodRammed = c.rammed;
            m.app().shared<DragCap>().capOn = c.cap;
            m.hammer().halfCocked = c.half;
            m.hammer().cocked = c.full;
            m.app().shared<rifleRotate>().musketRot = c.upright;
            std::vector<std::string> lines = c.lines;
            lines.push_back(m.pistol() ? "Percussion pistol" : "Percussion musket");
            std::vector<std::string> absent = c.absent;
            for (const char* none : {"Safety", "Selector", "Rounds"}) absent.push_back(none);
            expect_readout(m.app(), "row " + std::to_string(row), lines, absent);
        }
    }
}

// Loaded step by step through the rig and fired: the readout follows each step and is empty
// again after the shot.
TEST(MuzzleLoaderReadiness, ReadsWhatTheRigDid) {
    for (int row : rows()) {
        Mz m(row);
        const std::string where = "row " + std::to_string(row);
        m.turn();
        m.powder();
        expect_readout(m.app(), where, {"Charge: powder", "Action: turned up for loading"});
        m.ball();
        m.ram();
        m.turn();
        expect_readout(m.app(), where, {"Chamber: live", "Charge: powder, ball, rammed"});
        m.cock();
        m.cap();
        m.cock();
        if (m.pistol()) m.set();
        expect_readout(m.app(), where, {"Charge: powder, ball, rammed, cap", "Hammer: full cock"});
        m.pull();
        m.wait(2.0);
        expect_readout(m.app(), where, {"Chamber: empty", "Hammer: down"}, {"Charge"});
    }
}

}  // namespace
}  // namespace gr::test
