/*
 * Checks the readiness panel's text against gun state that the tests either write straight into
 * the app or reach through session commands. A Readout starts a shell on one weapon row and opens
 * the panel with F3. The table tests then set the live fields and call expect_reads, in that
 * order, because the constructor's script has already run its frames by then. expect_reads
 * searches the text for wanted and unwanted strings, and compares dumps of the shared state from
 * before and after the reading.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ReadinessPanel.h"
#include "app/app_module.h"
#include "platform/session/session.h"
#include "rig/bulletsNo.h"
#include "rig/readiness.h"
#include "shell_support.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/swipeLockShotgun.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"

namespace gr::test {
namespace {

// Members are built in declaration order, so the shell and the output stream must stay above the
// session, which is constructed from both.
struct Readout {
    Shell s{{}, 1280, 720, true, Entry::intro};
    std::ostringstream out, err;
    Session session{*s.app, out};
    explicit Readout(int row) {
        s.identity_order();
        add_app_commands(session);
        std::istringstream in("row " + std::to_string(row) + "\nwait 1\nkey f3\n");
        // A constructor cannot use gtest's ASSERT macros, since they return from the function, so
        // a failed script is reported here and the test goes on.
        EXPECT_EQ(session.run(in, err), 0) << err.str();
    }
    // The readout shows every one of `lines` and none of `absent`, and reading changes no
    // class-wide state.
    void expect_reads(int row, const std::vector<std::string>& lines,
                      const std::vector<std::string>& absent = {}) {
        ReadinessPanel* panel = ReadinessPanel::find(*s.app);
        ASSERT_TRUE(panel);
        // Taken before text() is called, so the later comparison covers both building the text and
        // the two frames that follow.
        const auto before = shared();
        const std::string text = panel->text();
        // Each entry is a plain substring search: the order of the lines is not checked, and
        // further lines in the panel do no harm.
        for (const auto& l : lines)
            EXPECT_NE(text.find(l), std::string::npos) << "row " << row << ": " << l << "\n"
                                                       << text;
        for (const auto& l : absent)
            EXPECT_EQ(text.find(l), std::string::npos) << "row " << row << ": " << l << "\n"
                                                       << text;
        s.frames(2);
        EXPECT_EQ(shared(), before) << "the readout changed what it read";
    }
    // The output stream keeps everything the session has printed, so the last "frame" object is
    // the dump just made. Only its "shared" part is returned, because the frame number moves on
    // between two calls.
    nlohmann::json shared() {
        std::istringstream d("dump\n");
        EXPECT_EQ(session.run(d, err), 0) << err.str();
        return nlohmann::json::parse(out.str().substr(out.str().rfind("{\"frame\"")))["shared"];
    }
};

// The revolvers' readout from their live state: a table of chambers, cylinder angle, hammer and
// cylinder or gate, for the double-action (row 8) and the single-action (row 12) revolver.
TEST(Readiness, TheRevolverReadoutFollowsItsLiveState) {
    // Chamber values read 0 as empty, 1 as live and 2 as spent: {2, 1, 0, 1, 2, 0} gives 2 of 6
    // live, 2 spent. The expected texts fit 60 degrees a chamber: 360 with only chamber 6 empty
    // reads empty, while 90 falls between two chambers and leaves none under the hammer.
    struct Case {
        int row;
        std::vector<int> chambers;
        int angle;
        bool cock, halfcock, open;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {8,
         {0, 0, 0, 0, 0, 0},
         60,
         false,
         false,
         false,
         {"Double-action revolver", "Chamber: empty", "Cylinder: 0 of 6 live", "Hammer: down",
          "Action: cylinder closed"}},
        {8,
         {1, 1, 1, 1, 1, 1},
         120,
         true,
         false,
         false,
         {"Chamber: live", "Cylinder: 6 of 6 live", "Hammer: full cock"}},
        {8,
         {2, 1, 0, 1, 2, 0},
         60,
         false,
         false,
         true,
         {"Chamber: spent", "Cylinder: 2 of 6 live, 2 spent", "Action: cylinder open"}},
        {12,
         {1, 0, 0, 0, 0, 0},
         90,
         false,
         true,
         true,
         {"Single-action revolver", "Chamber: none under the hammer (a chamber at the gate)",
          "Cylinder: 1 of 6 live", "Hammer: half cock", "Action: loading gate open"}},
        {12,
         {1, 1, 1, 1, 1, 0},
         360,
         true,
         false,
         false,
         {"Chamber: empty", "Cylinder: 5 of 6 live", "Hammer: full cock",
          "Action: loading gate closed"}},
    };
    for (const Case& c : cases) {
        // A new Readout for each case means no field set by one case carries over into the next.
        Readout r(c.row);
        auto& g = r.s.app->shared<guncontrol>();
        // state() counts chambers from 1 and the table's vector from 0, hence the k - 1.
        for (int k = 1; k <= 6; ++k) g.state(k) = c.chambers[static_cast<size_t>(k - 1)];
        g.metakid = c.angle;
        r.s.app->shared<backtriger>().cock = c.cock;
        r.s.app->shared<backtriger>().halfcock = c.halfcock;
        // One flag serves both revolvers: the text calls it the cylinder on row 8 and the loading
        // gate on row 12.
        r.s.app->shared<lockSC>().locktrig = c.open;
        r.expect_reads(c.row, c.lines);
    }
}

// The long guns' readout: the counter holds the chambered round too, so the tube shows one less
// while a round is chambered; the pump shotgun (row 0) shows no hammer, the lever gun (row 3)
// its exposed one.
TEST(Readiness, TheLongGunReadoutFollowsItsLiveState) {
    // `parts` names what is set: chambered, fired, cocked, half (cock), safe, open.
    struct Case {
        int row;
        int bullets;
        std::string parts;
        std::vector<std::string> lines, absent;
    };
    const Case cases[] = {
        {0,
         0,
         "safe",
         {"Pump-action shotgun", "Chamber: empty", "Tube: 0 of 5 live", "Safety: on",
          "Action: closed"},
         {"Hammer"}},
        {0, 6, "chambered", {"Chamber: live", "Tube: 5 of 5 live", "Safety: off"}, {}},
        {0, 2, "fired open", {"Chamber: spent", "Tube: 2 of 5 live", "Action: open"}, {}},
        {3,
         3,
         "chambered cocked safe",
         {"Lever-action rifle", "Chamber: live", "Tube: 2 of 4 live", "Hammer: full cock"},
         {}},
        {3,
         0,
         "half open",
         {"Chamber: empty", "Tube: 0 of 4 live", "Hammer: half cock", "Action: open"},
         {}},
    };
    for (const Case& c : cases) {
        Readout r(c.row);
        auto& app = *r.s.app;
        // Padding both strings with spaces makes this a whole-word match, also for the first and
        // last word: "open" is found in "fired open", but "cock" would not be found in "cocked".
        const auto has = [&](const std::string& part) {
            return (" " + c.parts + " ").find(" " + part + " ") != std::string::npos;
        };
        // This is the total with the chambered round included: 6 with "chambered" must read 5 of 5
        // in the tube, while 2 with "fired" must read 2, since a spent case is not counted.
        app.shared<bulletsNo>().Bullets = c.bullets;
        app.shared<gizmoShotgun>().OnceReloaded = has("chambered");
        app.shared<shotguntrigger>().Shooted = has("fired");
        app.shared<orozShotgun>().cocked = has("cocked");
        // Half cock is a field of the hammer's own component and not of the shared state, so it is
        // set through the scene object, and only for the lever gun.
        if (c.row == 3) {
            Object* oroz = app.scene().find(shotguntrigger::kHammer);
            ASSERT_TRUE(oroz && oroz->get<orozShotgun>());
            oroz->get<orozShotgun>()->halfCocked = has("half");
        }
        app.shared<swipeLockShotgun>().locked = has("safe");
        // The two actions keep their open state in different fields of the same shared object, so
        // the row decides which one is written.
        if (c.row == 3)
            app.shared<gizmoShotgun>().leverOpen = has("open");
        else
            app.shared<gizmoShotgun>().MaxLeftPos = has("open");
        // The pump's action follows its fore-end: open, the fore-end is drawn back.
        if (c.row == 0 && has("open")) {
            Object* rb = app.scene().find("rel_button");
            ASSERT_TRUE(rb && rb->get<gizmoShotgun>());
            // The travel limit is read from the component itself, so the test follows that gun's
            // own value and needs no number here.
            rb->set_local_position({rb->get<gizmoShotgun>()->XlockMax, 0.0f, 0.0f});
        }
        r.expect_reads(c.row, c.lines, c.absent);
    }
}

// A loaded and an unloaded revolver as the player makes them, and the panel of another family
// going with F3.
TEST(Readiness, FiringAndTheOtherFamilies) {
    Readout r(8);
    // Here the chambers are filled by a session switch and not by writing fields, and the wait
    // gives the loading time to finish before the text is read.
    std::istringstream load("switch 5 on\nwait 1.2\n");
    ASSERT_EQ(r.session.run(load, r.err), 0) << r.err.str();
    EXPECT_NE(ReadinessPanel::find(*r.s.app)->text().find("6 of 6 live"), std::string::npos);
    Readout other(4);
    // rfind with position 0 requires the text to begin with the family's name, not merely to
    // contain it.
    EXPECT_EQ(ReadinessPanel::find(*other.s.app)->text().rfind("Magazine rifle", 0), 0u)
        << ReadinessPanel::find(*other.s.app)->text();
    // The constructor has already pressed F3 once, so this second press closes the panel and find
    // returns null.
    std::istringstream off("key f3\n");
    ASSERT_EQ(other.session.run(off, other.err), 0);
    EXPECT_FALSE(ReadinessPanel::find(*other.s.app));
}

}  // namespace
}  // namespace gr::test
