/*
 * Feeds short text scripts to a Session on a small App and checks the exit code, the printed
 * output and the error text. The fixture builds the scene anew for each test: a camera, a
 * touchable part that counts its touches, and two labels with the same name under different
 * parents. Within one test the app, the session and both streams carry on from run to run, so a
 * test that runs several scripts empties the stream it reads in between.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "platform/session/session.h"

namespace gr {
namespace {

// Counts the touches of a part.
struct Part : Behaviour {
    GR_COMPONENT(Part)
    static void describe(ClassBuilder<Part>& c) {
        // The counters rise only through these handler names, so they show that a touch was
        // delivered as a message to the component.
        c.handler("TouchBegan", &Part::began).handler("TouchEnded", &Part::ended);
    }
    int begins = 0, ends = 0;
    void began() { ++begins; }
    void ended() { ++ends; }
};

struct SessionTest : ::testing::Test {
    App app;
    std::ostringstream out, err;
    // Declared after app and out because members are initialised in order and the session is built
    // from both.
    Session s{app, out};
    Part* part = nullptr;
    void SetUp() override {
        Object* cam = app.scene().create("Main Camera");
        cam->set_local_position({0, 0, -10});
        cam->add<Camera>();
        Object* p = app.scene().create("Clip moon_0");
        // The space in the name forces scripts to quote it.
        p->add<TouchVolume>()->size = {2, 2};
        part = p->add<Part>();
        Object* label = app.scene().create("Label", app.scene().create("a"));
        label->add<UIText>()->text = "one";
        Object* label2 = app.scene().create("Label", app.scene().create("b"));
        label2->add<UIText>()->text = "two";
    }
    // Returns the session's exit code: 0 when the whole script ran, 2 when a line was refused.
    int run(const std::string& script) {
        std::istringstream in(script);
        return s.run(in, err);
    }
};

TEST_F(SessionTest, QuotedNamesCommentsAndTaps) {
    EXPECT_EQ(run("# a comment\ntap \"Clip moon_0\"   # tap the moon clip\nwait 0.5\n"), 0)
        << err.str();
    EXPECT_EQ(part->begins, 1);
    EXPECT_EQ(part->ends, 1);
    // The tap is expected to take two frames of 1/60 s and the wait 0.5 s, about 0.533 s together;
    // the comment line takes no time.
    EXPECT_NEAR(app.time(), 2.0 / 60 + 0.5, 1e-9);
}

// A run that lists seldom keeps only the newest events; the listing says how many it let go,
// once, before them.
TEST_F(SessionTest, EventsKeepTheNewestAndCountWhatWasLetGo) {
    // Twelve events numbered 0 to 11 go into room for five, so 7 to 11 stay and seven are dropped;
    // with the count line that makes six lines.
    app.events().set_capacity(5);
    for (int i = 0; i < 12; ++i) app.events().add({{"n", i}});
    ASSERT_EQ(run("events\n"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 6u) << out.str();
    EXPECT_EQ(got[0], R"({"dropped":7})");
    EXPECT_EQ(got[1], R"({"n":7})");
    EXPECT_EQ(got[5], R"({"n":11})");
    out.str("");
    // Listing takes the events away and resets the dropped count, so a second listing prints
    // nothing.
    ASSERT_EQ(run("events\n"), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(SessionTest, ABadLineStopsWithItsNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Counts and durations are bounded before they are converted: none of these runs a frame.
    const Case cases[] = {
        {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
        {"wait -1\n", "line 1: wait: a duration must be from 0 to 14400 seconds, not '-1'"},
        {"wait 1e300\n", "line 1: wait: a duration must be from 0 to 14400 seconds"},
        {"wait nan\n", "line 1: wait: not a number: 'nan'"},
        {"tap Nobody\n", "line 1: no active object 'Nobody'"},
        {"frames 1.5\n", "line 1: frames: a count must be a whole number from 0 to 1000000"},
        {"frames 1e10\n", "not '1e10'"},
        {"frames 2147483647\n", "not '2147483647'"},
        {"frames -0.5\n", "frames: a count"},
        {"drag \"Clip moon_0\" 1 1 1e300\n", "line 1: drag: a duration must be"},
        {"drag \"Clip moon_0\" 1e300 1 1\n", "usage: drag NAME DX DY SECONDS"},
        {"drop \"Clip moon_0\" Nobody 99999\n", "drop: a duration must be"},
        {"pointer 1e20 0\n", "usage: pointer X Y"},
        {"tap \"a\x1b[2J\"\n", "line 1: no active object 'a\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        err.str("");
        // Read afresh for each case, since the first one moves the clock before it fails.
        const auto frame = app.frame();
        EXPECT_EQ(run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // rfind at position 0 is a starts-with test. It exempts the one script whose valid first
        // line runs before the bad second line; the newline keeps 'wait 1e300' from matching.
        if (std::string(c.script).rfind("wait 1\n", 0) != 0) {
            EXPECT_EQ(app.frame(), frame) << c.script;
        }
    }
    // A huge line is quoted short, on one line, with its escape sequences shown, not sent.
    err.str("");
    // 10 << 20 is 10485760 letters, with the escape sequence at the very end.
    EXPECT_EQ(run(std::string(10u << 20, 'x') + "\x1b[31m\n"), 2);
    EXPECT_LT(err.str().size(), 300u);
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
}

TEST_F(SessionTest, DumpTellsSharedTextNamesApartByTheirParent) {
    EXPECT_EQ(run("dump\n"), 0);
    // parse throws on trailing text, so the dump must be the only thing printed.
    const auto d = nlohmann::json::parse(out.str());
    EXPECT_EQ(d["texts"]["a/Label"], "one");
    EXPECT_EQ(d["texts"]["b/Label"], "two");
    // The script helpers in tests/support tell dumps from events by this key.
    EXPECT_TRUE(d.contains("shared"));
}

}  // namespace
}  // namespace gr
