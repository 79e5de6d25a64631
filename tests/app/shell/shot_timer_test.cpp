#include <gtest/gtest.h>

#include <cmath>

#include <sstream>

#include "app/ReadinessPanel.h"
#include "app/ShotTimer.h"
#include "app/app_module.h"
#include "app/stored_settings.h"
#include "platform/session/session.h"
#include "shell_support.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

// The revolver of row 8 with unlimited ammunition and the timer shown.
struct Range {
    Shell s;
    std::ostringstream out, err;
    Session session{*s.app, out};
    explicit Range(std::filesystem::path data = {}, const std::string& slider = "20")
        : s(data, 1280, 720, true, Entry::intro) {
        s.identity_order();
        add_app_commands(session);
        // The gun view sets itself up again after a second once the settings change.
        run("row 8\nwait 0.5\nswitch 5 on\nslider " + slider + "\nwait 1.2\nswitch 1 on\n");
    }
    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(session.run(in, err), 0) << err.str();
    }
    ShotTimer& timer() { return *ShotTimer::find(*s.app); }
    // Frames until the start beep, and the game time it took.
    double until_beep() {
        const double t0 = s.app->time();
        for (int i = 0; i < 600 && timer().state() != ShotTimer::State::running; ++i) s.frames(1);
        EXPECT_EQ(timer().state(), ShotTimer::State::running);
        return s.app->time() - t0;
    }
    int sounds_named(const std::string& part) {
        int n = 0;
        for (const auto& e : s.app->events().peek())
            if (e.value("type", "") == "sound" && e.dump().find(part) != std::string::npos) ++n;
        return n;
    }
};

// Shots the same game time apart give the same splits at full speed and at half speed (the
// script waits twice as long at half speed; a tap's own two frames are real time, so the
// splits agree to a frame).
TEST(ShotTimer, SplitsAreGameTimeAtEverySlowMotionSetting) {
    std::vector<double> splits[2];
    const struct {
        const char* slider;
        float scale;
        const char* hold;
    } cases[] = {
        {"20", 1.0f, "tool 1 tap\nwait 0.8\ntool 1 tap\nwait 0.6\ntool 1 tap\nwait 0.8\n"},
        {"10", 0.5f, "tool 1 tap\nwait 1.6\ntool 1 tap\nwait 1.2\ntool 1 tap\nwait 1.6\n"}};
    for (int i = 0; i < 2; ++i) {
        Range r({}, cases[i].slider);
        ASSERT_FLOAT_EQ(r.s.app->time_scale(), cases[i].scale);
        r.run("key r\n");
        const double delay = r.until_beep();
        EXPECT_GE(delay, 1.0 - 1e-6);
        EXPECT_LE(delay, 4.0 + 1.0 / 30);
        r.run(cases[i].hold);
        splits[i] = r.timer().splits();
        ASSERT_GE(splits[i].size(), 2u) << cases[i].slider;
        if (cases[i].scale != 1.0f) {
            EXPECT_NE(r.timer().readout().find("slow motion 50%"), std::string::npos);
        }
    }
    ASSERT_EQ(splits[0].size(), splits[1].size());
    for (size_t k = 0; k < splits[0].size(); ++k)
        EXPECT_NEAR(splits[0][k], splits[1][k], 1.0 / 60 + 1e-6) << k;
    EXPECT_NEAR(splits[0][0], 0.8 + 2.0 / 60, 1e-6) << "tap, wait 0.8, tap";
    EXPECT_NEAR(splits[0][1], 0.6 + 2.0 / 60, 1e-6) << "tap, wait 0.6, tap";
}

// The start beep sounds after the delay, the par beep at the par time; a shot before the beep
// voids the string.
TEST(ShotTimer, BeepsAtTheStartAndAtParAndAFalseStartVoidsTheString) {
    Range r;
    r.timer().par = 1.5f;
    r.s.app->events().clear();
    r.run("key r\n");
    r.until_beep();
    EXPECT_EQ(r.sounds_named("timer_beep"), 1);
    EXPECT_EQ(r.sounds_named("timer_par"), 0);
    r.s.seconds(1.4);
    EXPECT_EQ(r.sounds_named("timer_par"), 0);
    r.s.seconds(0.2);
    EXPECT_EQ(r.sounds_named("timer_par"), 1);
    EXPECT_NE(r.timer().readout().find("Par 1.50"), std::string::npos);

    r.run("key r\ntool 1 tap\nwait 0.5\n");
    EXPECT_TRUE(r.timer().early()) << "a shot within half a second of Ready";
    r.s.seconds(4.2);
    EXPECT_EQ(r.timer().state(), ShotTimer::State::idle);
    EXPECT_TRUE(r.timer().shots().empty());
    EXPECT_NE(r.timer().readout().find("False start"), std::string::npos);
}

// Strings end when Ready is pressed again; the last ten are kept across a restart.
TEST(ShotTimer, TheLastTenStringsAreKept) {
    TempDir dir;
    {
        Range r(dir.path);
        for (int i = 0; i < 12; ++i) {
            r.run("key r\n");
            r.until_beep();
            // The shot comes a moment after the tap, once the hammer falls.
            r.run(i % 2 ? "tool 1 tap\nwait 0.8\ntool 1 tap\nwait 0.8\n"
                        : "tool 1 tap\nwait 0.8\n");
        }
        r.timer().stop();
        const auto kept = ShotTimer::stored_strings(*r.s.app);
        ASSERT_EQ(kept.size(), 10u);
        EXPECT_EQ(kept.back().size(), 2u);
        EXPECT_EQ(kept.front().size(), 1u) << "strings 1 and 2 went; string 3 had one shot";
    }
    Range again(dir.path);
    EXPECT_EQ(ShotTimer::stored_strings(*again.s.app).size(), 10u);
    again.s.st().set_string("ShotTimerStrings", "{not json");
    EXPECT_TRUE(ShotTimer::stored_strings(*again.s.app).empty());
    EXPECT_TRUE(again.s.app->log().contains("is not a list of strings"));
}

// [ and ] move the par time by half a second within 0 to 30 s; the par is stored and a timer
// shown after a restart starts from it and beeps at it.
TEST(ShotTimer, TheParTimeComesFromTheKeysAndIsKept) {
    TempDir dir;
    {
        Range r(dir.path);
        r.run("key ]\nkey ]\nkey ]\n");
        EXPECT_FLOAT_EQ(r.timer().par, 1.5f);
        r.run("key [\nkey [\nkey [\nkey [\n");
        EXPECT_FLOAT_EQ(r.timer().par, 0.0f) << "never below none";
        for (int i = 0; i < 70; ++i) r.run("key ]\n");
        EXPECT_FLOAT_EQ(r.timer().par, 30.0f);
        r.run("key [\nkey [\n");
        EXPECT_FLOAT_EQ(r.s.st().get_float("ShotTimerPar", -1.0f), 29.0f);
        r.s.st().set_float("ShotTimerPar", 2.0f);
    }
    Range again(dir.path);
    EXPECT_FLOAT_EQ(again.timer().par, 2.0f);
    again.s.app->events().clear();
    again.run("key r\n");
    again.until_beep();
    again.s.seconds(2.1);
    EXPECT_EQ(again.sounds_named("timer_par"), 1);
}

// A par time stored as NaN (a damaged or hand-edited store) reads as none: the keys move it
// from there, it is stored again as a number and shows on the readout.
TEST(ShotTimer, AStoredParThatIsNoNumberHealsToNone) {
    TempDir dir;
    {
        Range first(dir.path);
        first.s.st().store().set_float("ShotTimerPar", std::nanf(""));
    }
    Range r(dir.path);
    EXPECT_FLOAT_EQ(r.timer().par, 0.0f);
    EXPECT_TRUE(r.s.app->log().contains("ShotTimerPar")) << "the damaged key is named";
    r.run("key ]\n");
    EXPECT_FLOAT_EQ(r.timer().par, 0.5f);
    EXPECT_FLOAT_EQ(r.s.st().get_float("ShotTimerPar", -1.0f), 0.5f);
    r.run("key r\n");
    r.until_beep();
    EXPECT_NE(r.timer().readout().find("Par 0.50"), std::string::npos) << r.timer().readout();
}

// The timer (switch 1, F2) and the readout (switch 2, F3) belong to the gun view: they leave
// with it, a string under way is kept, the keys do nothing elsewhere, and the switches bring the
// panels back with the gun view, after a restart too; the settings toggle is the same switch.
TEST(ShotTimer, TheRangePanelsFollowTheirSwitchesAndTheGunView) {
    TempDir dir;
    {
        Range r(dir.path);
        r.run("key f3\n");
        ASSERT_TRUE(ReadinessPanel::find(*r.s.app));
        EXPECT_TRUE(stored_switch(*r.s.app, 1));
        EXPECT_TRUE(stored_switch(*r.s.app, 2));
        r.run("key r\n");
        r.until_beep();
        r.run("tool 1 tap\nwait 0.8\ntool 1 tap\nwait 0.8\nback\nwait 1\n");
        EXPECT_FALSE(ShotTimer::find(*r.s.app)) << "the timer stayed over the menu";
        EXPECT_FALSE(ReadinessPanel::find(*r.s.app)) << "the readout stayed over the menu";
        const auto kept = ShotTimer::stored_strings(*r.s.app);
        ASSERT_EQ(kept.size(), 1u) << "the string under way was lost";
        EXPECT_EQ(kept[0].size(), 2u);
        r.run("key f2\nkey f3\n");
        EXPECT_FALSE(ShotTimer::find(*r.s.app));
        EXPECT_TRUE(stored_switch(*r.s.app, 1)) << "a key outside the gun view changed a switch";
        r.run("row 12\nwait 1.2\n");
        EXPECT_TRUE(ShotTimer::find(*r.s.app));
        EXPECT_TRUE(ReadinessPanel::find(*r.s.app));
        r.run("key f2\n");
        EXPECT_FALSE(ShotTimer::find(*r.s.app));
        EXPECT_FALSE(stored_switch(*r.s.app, 1));
        // The settings panel's toggle is the same switch.
        r.run("tap btn_settings\nwait 0.3\ntap Toggle1\ntap Close\nwait 0.3\n");
        EXPECT_TRUE(ShotTimer::find(*r.s.app));
        EXPECT_TRUE(stored_switch(*r.s.app, 1));
        r.run("key f3\n");
        EXPECT_FALSE(ReadinessPanel::find(*r.s.app));
    }
    Shell again(dir.path, 1280, 720, true, Entry::intro);
    std::ostringstream out, err;
    Session session{*again.app, out};
    add_app_commands(session);
    std::istringstream in("row 8\nwait 1.2\n");
    ASSERT_EQ(session.run(in, err), 0) << err.str();
    EXPECT_TRUE(ShotTimer::find(*again.app));
    EXPECT_FALSE(ReadinessPanel::find(*again.app));
}

}  // namespace
}  // namespace gr::test
