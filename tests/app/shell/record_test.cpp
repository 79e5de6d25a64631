#include <gtest/gtest.h>

#include <sstream>

#include "app/app_module.h"
#include "platform/session/recorder.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// Runs a script on a fresh menu and returns its last dump; with `recording`, what the
// recorder wrote of it.
nlohmann::json walk(const std::string& script, std::string* recording = nullptr) {
    Shell s({}, 1280, 720, true, Entry::menu);
    s.identity_order();
    std::ostringstream out, err, rec;
    std::unique_ptr<SessionRecorder> recorder;
    if (recording) recorder = std::make_unique<SessionRecorder>(*s.app, rec, "a test walk");
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream in(script);
    EXPECT_EQ(session.run(in, err), 0) << err.str();
    if (recorder) {
        recorder->finish();
        *recording = rec.str();
    }
    std::istringstream d("dump\n");
    EXPECT_EQ(session.run(d, err), 0) << err.str();
    return nlohmann::json::parse(out.str().substr(out.str().rfind("{\"frame\"")));
}

// A walk through the menu, the carousel and the gun view by pointer, drag, keys and Back is
// recorded, and the recording replayed on a fresh start ends in the same state, frame for frame.
TEST(RecordedSession, ARecordedWalkReplaysToTheSameDump) {
    const std::string script =
        "wait 0.5\nkey return\nwait 0.5\nkey right\nwait 0.4\ntap btn_next\nwait 0.4\n"
        "pointer 200 300\nwait 0.1\nkey left\nwait 0.6\nkey return\nwait 1.5\n"
        "keydown space\nwait 0.5\nkeyup space\nkey z\nwait 0.3\ndrag btn_gun_meny_1 5 0 0.3\n"
        "release\nwait 0.5\nkey f2\nkey r\nwait 4.5\ntool 1 tap\nwait 0.5\n"
        "key \"left shift\"\nkey \"#\"\nback\nwait 1\n";
    std::string recording;
    const auto first = walk(script, &recording);
    EXPECT_EQ(recording.rfind("# a test walk\n", 0), 0u);
    EXPECT_NE(recording.find("queue keydown space"), std::string::npos);
    EXPECT_NE(recording.find("queue down "), std::string::npos);
    // Key names with a space or a comment sign are one quoted word.
    EXPECT_NE(recording.find("queue keydown \"left shift\"\n"), std::string::npos);
    EXPECT_NE(recording.find("queue keyup \"#\"\n"), std::string::npos);
    EXPECT_EQ(recording.find("tap "), std::string::npos) << "only input events and frames";
    const auto replayed = walk(recording);
    // The timer went with the gun view at the last Back; its switch shows F2 reached it.
    EXPECT_TRUE(first["timer"].is_null());
    EXPECT_EQ(first["shared"]["main_init"]["checkKontrole_b"][1], true)
        << "the walk reached the gun view's timer";
    EXPECT_EQ(first["frame"], replayed["frame"]);
    EXPECT_EQ(first["view"], replayed["view"]);
    EXPECT_EQ(first["shared"], replayed["shared"]);
    EXPECT_EQ(first, replayed);
}

// The recording's own lines are checked like any script's.
TEST(RecordedSession, BadQueueLinesStopTheReplayWithTheirLine) {
    Shell s;
    std::ostringstream out;
    Session session(*s.app, out);
    const std::string long_key(41, 'k');
    for (const std::string& bad :
         {std::string("queue"), std::string("queue down 1"), std::string("queue fly 1 2"),
          std::string("queue keydown"), std::string("queue scroll x"),
          std::string("queue up 1 2 3"), std::string("queue down 1e300 5"),
          std::string("queue move 5 -2000000"), std::string("queue scroll 1e9"),
          "queue keydown " + long_key}) {
        std::ostringstream err;
        std::istringstream in("frames 1\n" + bad + "\n");
        EXPECT_EQ(session.run(in, err), 2) << bad;
        EXPECT_NE(err.str().find("line 2: usage: queue"), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace gr::test
