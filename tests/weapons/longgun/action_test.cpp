// The Brask pump shotgun and the Ostra lever gun in their gun views: the trigger against the
// chamber, the pump's stops, the lever and its hammer, the tube's capacity, refused drops and
// the rotary lever, each worked by touches and tool buttons as a player works them.
#include "lg_fixture.h"
#include "weapons/magazine/mguntrigger.h"

namespace gr::test {
namespace {

TEST(LongGunTrigger, PumpWithTheTriggerHeldFiresAsSoonAsTheActionCloses) {
    LongGun g(kBrask);
    g.safety_off();
    g.load(2);
    g.app().events().clear();
    g.run("press trigger");  // the finger stays on the trigger from here on
    g.wait(0.3);
    EXPECT_EQ(g.events("sound", "GunShot"), 0) << "nothing chambered";
    // A second hand works the action (the messages of tool button 2) while the trigger is held.
    Object* rb = g.find("rel_button");
    for (int round = 0; round < 2; ++round) {
        g.app().send_message(rb, "ReloadBack");
        g.wait(0.3);
        EXPECT_TRUE(g.action().OnceReloaded) << round;
        EXPECT_EQ(g.events("sound", "GunShot"), round) << round << ": no shot while open";
        g.app().send_message(rb, "ReloadFwd");
        double waited = 0;
        while (g.events("sound", "GunShot") == round && waited < 0.5) {
            g.s.frames(1);
            waited += 1.0 / 60.0;
        }
        EXPECT_EQ(g.events("sound", "GunShot"), round + 1) << round;
        EXPECT_LE(waited, 0.12 + 1.0 / 60.0) << round << ": within one fire interval";
        g.wait(0.4);
        EXPECT_EQ(g.events("sound", "GunShot"), round + 1) << round << ": the chamber is empty";
    }
    EXPECT_EQ(g.bullets(), 0);
    EXPECT_EQ(g.counter(), "0/5");
    g.run("release");
}

TEST(LongGunTrigger, ExposedHammerClicksWhenDownAndFiresOnceWhenCocked) {
    LongGun g(kOstra);
    g.load(2);
    g.cycle();
    ASSERT_TRUE(g.hammer().cocked) << "the lever cocked it";
    g.run("tap oroz");  // let down by hand
    g.wait(0.3);
    ASSERT_FALSE(g.hammer().cocked);
    g.app().events().clear();
    g.pull(0.5);
    auto v = g.sounds();
    EXPECT_EQ(LongGun::count(v, "GunShot"), 0);
    EXPECT_EQ(LongGun::count(v, "Locked"), 1) << "one click, the hammer's";
    EXPECT_EQ(g.bullets(), 2);

    g.cock();
    ASSERT_TRUE(g.hammer().cocked);
    g.app().events().clear();
    g.run("press trigger");
    // The shot and the falling hammer in the same frame.
    double shot_at = -1, fell_at = -2;
    for (const auto& e : g.app().events().peek()) {
        if (e.value("type", "") == "sound" && e.value("sound", "") == "GunShot")
            shot_at = e.value("time", 0.0);
        if (e.value("type", "") == "state" && e.value("state", "") == "orozDeCockF")
            fell_at = e.value("time", 0.0);
    }
    EXPECT_EQ(shot_at, fell_at);
    EXPECT_FALSE(g.hammer().cocked);
    g.wait(0.6);  // held on: one shot per press
    g.run("release");
    EXPECT_EQ(g.events("sound", "GunShot"), 1);
    // The lever gun's trigger keeps the pitch its shot left, so the release click sounds at it.
    float release_pitch = 0;
    for (const auto& e : g.app().events().peek())
        if (e.value("type", "") == "sound" && e.value("sound", "") == "LockedReleased")
            release_pitch = e.value("pitch", 0.0f);
    EXPECT_FLOAT_EQ(release_pitch, 1.3f);
    EXPECT_EQ(g.bullets(), 1);
    EXPECT_TRUE(g.trig().Shooted) << "the case stays in the action";
}

TEST(LongGunTrigger, FirstFrameShotIsFollowedByOneLockedClick) {
    for (int row : {kBrask, kOstra}) {
        LongGun g(row);
        g.safety_off();
        g.load(2);
        g.cycle();
        g.app().events().clear();
        g.run("press trigger");
        int shots = 0, clicks = 0;
        for (const auto& e : g.app().events().peek()) {
            if (e.value("type", "") != "sound") continue;
            shots += e.value("sound", "") == "GunShot";
            clicks += e.value("sound", "") == "Locked";
        }
        EXPECT_EQ(shots, 1) << row;
        EXPECT_EQ(clicks, 1) << row << ": the chamber is empty by then";
        g.wait(0.5);
        g.run("release");
        EXPECT_EQ(g.events("sound", "Locked"), 1) << row;
        EXPECT_EQ(g.bullets(), 1) << row;
        // Opening throws the fired case out.
        g.cycle();
        EXPECT_FALSE(g.trig().Shooted) << row;
        EXPECT_EQ(g.events("clip", "rel_part_back2"), 1) << row;
    }
}

// The action's state follows where the fore-end is: let go at the back it springs home and the
// action is closed with it, so a pump worked as two drags (back, let go, forward) fires like one
// continuous stroke.
TEST(LongGunPump, ReleasedAtTheBackTheActionClosesAsTheForeEndSpringsHome) {
    for (const bool second_drag : {false, true}) {
        LongGun g(kBrask);
        g.safety_off();
        g.load(2);
        g.drag_along("rel_button", -1.6f, 0.6, false);
        EXPECT_TRUE(g.action().MaxLeftPos);
        EXPECT_TRUE(g.action().OnceReloaded) << "chambered at the back stop";
        g.app().events().clear();
        g.run("release");
        g.wait(0.4);
        EXPECT_EQ(g.events("clip", "rel_part_fwd2"), 1) << "the fore-end springs home";
        if (second_drag) {
            g.drag_along("rel_button", 0.3f, 0.2, true);
            g.wait(0.2);
        }
        EXPECT_NEAR(g.find("rel_button")->local_position().x, 0.0f, 0.02f) << second_drag;
        EXPECT_FALSE(g.action().MaxLeftPos) << second_drag << ": the fore-end is home";
        EXPECT_FALSE(g.action().reloaded) << second_drag;
        g.pull(0.3);
        EXPECT_EQ(g.events("sound", "GunShot"), 1) << second_drag;
        EXPECT_EQ(g.bullets(), 1) << second_drag;
    }
}

// Held at the back the action stays open: the trigger does nothing until the fore-end is home.
TEST(LongGunPump, HeldAtTheBackTheActionStaysOpen) {
    LongGun g(kBrask);
    g.safety_off();
    g.load(2);
    g.drag_along("rel_button", -1.6f, 0.6, false);
    g.wait(0.5);
    EXPECT_TRUE(g.action().MaxLeftPos);
    g.run("release");
    g.wait(0.4);
    EXPECT_FALSE(g.action().MaxLeftPos);
}

TEST(LongGunPump, SafetyBlocksTheShotAndClicks) {
    LongGun g(kBrask);
    ASSERT_TRUE(g.safety().locked) << "the shotgun starts on safe";
    g.load(1);
    g.cycle();
    g.pull(0.3);
    EXPECT_EQ(g.events("sound", "GunShot"), 0);
    EXPECT_EQ(g.events("sound", "Locked"), 1);
    g.safety_off();
    EXPECT_FALSE(g.safety().locked);
    g.pull(0.3);
    EXPECT_EQ(g.events("sound", "GunShot"), 1);
}

TEST(LongGunPump, SafetyLeverBySwipeBothWays) {
    LongGun g(kBrask);
    ASSERT_TRUE(g.safety().locked);
    // Off with a swipe back along the tang, on again with a swipe forward once it has settled.
    g.run("drag lock -0.8 0 0.1");
    EXPECT_TRUE(g.safety().prstDole);
    g.run("release");
    EXPECT_FALSE(g.safety().prstDole);
    EXPECT_FALSE(g.safety().locked);
    EXPECT_EQ(g.events("clip", "locked_auto"), 1);
    g.wait(0.2);
    g.run("drag lock 0.8 0 0.1");
    g.run("release");
    EXPECT_TRUE(g.safety().locked);
    // A press on the safety is no pull of the trigger.
    g.load(1);
    g.cycle();
    g.app().events().clear();
    g.run("drag lock -0.8 0 0.1");
    g.app().send_message(g.find("trigger"), "TouchHeld");
    g.run("release");
    EXPECT_EQ(g.events("sound", "Locked"), 0);
    EXPECT_EQ(g.events("sound", "GunShot"), 0);
}

TEST(LongGunLever, OpeningCocksTheHammerWhichCannotBeTouchedWhileOpen) {
    LongGun g(kOstra);
    g.load(1);
    ASSERT_FALSE(g.hammer().cocked);
    g.run("tool 2 press");
    g.wait(0.3);
    EXPECT_TRUE(g.action().leverOpen);
    EXPECT_TRUE(g.hammer().cocked);
    EXPECT_EQ(g.events("state", "orozFullCock"), 1);
    EXPECT_EQ(g.events("state", "repetirLevo"), 1);
    g.app().events().clear();
    g.run("tap oroz");
    EXPECT_TRUE(g.hammer().cocked);
    EXPECT_EQ(g.events("sound", "cock"), 0);
    g.run("tool 2 release");
    g.wait(0.3);
    EXPECT_FALSE(g.action().leverOpen);
    EXPECT_EQ(g.events("state", "repetirDesno"), 1);
    g.run("tap oroz");
    EXPECT_FALSE(g.hammer().cocked) << "closed, the hammer can be let down";
}

TEST(LongGunLever, SwipesOpenAndCloseJudgedOnTheSettledPosition) {
    LongGun g(kOstra);
    g.load(1);
    g.run("drag rel_button 1.5 0 0.1");
    g.run("release");
    EXPECT_TRUE(g.action().leverOpen) << "a swipe to the right opens";
    // A swipe back at once is judged on the closed position and does nothing.
    g.run("drag rel_button -1.5 0 0.02");
    g.run("release");
    EXPECT_TRUE(g.action().leverOpen);
    g.wait(0.2);
    g.run("drag rel_button -1.5 0 0.1");
    g.run("release");
    EXPECT_FALSE(g.action().leverOpen);
    EXPECT_TRUE(g.action().OnceReloaded);
    EXPECT_FALSE(g.action().reloaded);
    // The bolt follows the lever.
    g.run("drag rel_button 1.5 0 0.1");
    g.run("release");
    g.wait(0.3);
    EXPECT_LT(g.find("bolt")->local_position().x, -0.9f);
}

TEST(LongGunHammer, ThreeTouchesGiveHalfCockFullCockAndLowered) {
    LongGun g(kOstra);
    const char* want[] = {"orozHalfCock", "orozFullCock", "orozDeCock"};
    const float volume[] = {1.0f, 1.0f, 0.6f};
    const bool cocked[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        g.app().events().clear();
        g.run("tap oroz");
        EXPECT_EQ(g.events("state", want[i]), 1) << i;
        EXPECT_EQ(g.hammer().cocked, cocked[i]) << i;
        const auto v = g.sounds();
        ASSERT_EQ(LongGun::count(v, "cock"), 1) << i;
        for (const auto& s : v) {
            if (s.sound == "cock") {
                EXPECT_FLOAT_EQ(s.volume, volume[i]) << i;
            }
        }
        g.wait(0.3);
    }
}

TEST(LongGunTube, TakesItsCapacityAndOneMoreWithARoundChambered) {
    struct Case {
        int row, max;
        const char* full;
        const char* plus_one;
    };
    const Case cases[] = {{kBrask, 5, "5/5", "6/5"}, {kOstra, 4, "4/4", "5/4"}};
    for (const auto& c : cases) {
        LongGun g(c.row);
        EXPECT_EQ(g.capacity(), c.max) << c.row;
        g.run("drop MetakDrag LoadPort 0.3");  // the first by hand, the rest by the button
        g.wait(1.4);
        g.load(c.max);  // max - 1 fill the tube, the last is one too many
        EXPECT_EQ(g.counter(), c.full) << c.row;
        EXPECT_EQ(g.events("sound", "PatronOff"), 1) << c.row << ": the extra one refused";
        g.cycle();
        EXPECT_TRUE(g.action().OnceReloaded) << c.row;
        g.load(2);
        EXPECT_EQ(g.counter(), c.plus_one) << c.row;
        EXPECT_EQ(g.events("sound", "PatronOff"), 2) << c.row;
    }
}

TEST(LongGunTube, ADropOutsideAnyChamberGoesBack) {
    for (int row : {kBrask, kOstra}) {
        LongGun g(row);
        Object* round = g.find("MetakDrag");
        const glm::vec3 start = round->position();
        g.run("drag MetakDrag -4 3 0.3");  // up over the stock, well away from the gate
        g.run("release");
        g.s.frames(2);
        EXPECT_EQ(g.bullets(), 0) << row;
        EXPECT_EQ(g.events("sound", "PatronOff"), 2) << row;
        EXPECT_NEAR(round->position().x, start.x, 1e-3) << row;
        EXPECT_NEAR(round->position().y, start.y, 1e-3) << row;
        EXPECT_FALSE(g.app().shared<DragObject>().prstDole) << row;
    }
}

TEST(RotaryLever, ChosenOnTheGunViewItStopsOneDegreeInsideItsLimit) {
    LongGun g(kOstra);
    Object* rb = g.find("rel_button");
    EXPECT_TRUE(g.drawn("ActionToggle/swipe"));
    g.run("tap ActionToggle");
    EXPECT_TRUE(rb->get<gizmoShotgunTest>()->enabled());
    EXPECT_FALSE(rb->get<gizmoShotgun>()->enabled());
    EXPECT_TRUE(g.drawn("ActionToggle/rotary"));
    EXPECT_FALSE(g.drawn("ActionToggle/swipe"));
    g.load(2);
    g.app().events().clear();
    g.run("drag rel_button 3 0 0.6");
    EXPECT_NEAR(g.lever_angle(), 47.0f, 0.01f);
    g.wait(0.2);  // held on: it stays put
    EXPECT_NEAR(g.lever_angle(), 47.0f, 0.01f);
    g.run("release");
    EXPECT_NEAR(g.lever_angle(), 47.0f, 0.01f) << "released short of the limit it stays";
    EXPECT_EQ(g.events("sound", "izmedju"), 1);
    EXPECT_LT(g.find("bolt")->local_position().x, -0.9f) << "the bolt follows the lever";
    // Turned back past closed it settles closed.
    g.run("drag rel_button -3 0 0.6");
    g.run("release");
    EXPECT_NEAR(g.lever_angle(), 0.0f, 1.01f);
    // Dragging alone never readies the gun; the hammer is free to be cocked by hand.
    EXPECT_FALSE(g.action().OnceReloaded);
    EXPECT_FALSE(g.action().leverOpen);
    g.cock();
    g.pull(0.2);
    EXPECT_EQ(g.events("sound", "GunShot"), 0);
    // The tool button's open stroke chambers, its close stroke readies.
    g.run("tool 2 press");
    g.wait(0.3);
    EXPECT_TRUE(g.action().OnceReloaded);
    EXPECT_TRUE(g.action().reloaded) << "open: no shot yet";
    g.run("tool 2 release");
    g.wait(0.3);
    EXPECT_FALSE(g.action().reloaded);
    g.cock();
    g.pull(0.2);
    EXPECT_EQ(g.events("sound", "GunShot"), 1);
    EXPECT_EQ(g.bullets(), 1);

    // Switched while tool button 2 holds the rotary action open: it closes first, so the thrown
    // lever does not start with a round being fed.
    g.app().send_message(rb, "ReloadBack");
    g.s.frames(1);
    ASSERT_TRUE(g.action().reloaded);
    g.run("tap ActionToggle");
    EXPECT_FALSE(g.action().reloaded);
    g.app().send_message(rb, "ReloadFwd");
    g.cock();
    g.pull(0.2);
    EXPECT_EQ(g.events("sound", "GunShot"), 2);
    g.run("tap ActionToggle");
    ASSERT_TRUE(rb->get<gizmoShotgunTest>()->enabled());

    // Back to the thrown lever from a lever left half open: the lever home, the swipe again.
    g.run("drag rel_button 1 0 0.2");
    g.run("release");
    EXPECT_GT(g.lever_angle(), 10.0f);
    g.run("tap ActionToggle");
    EXPECT_NEAR(g.lever_angle(), 0.0f, 1e-3);
    EXPECT_TRUE(rb->get<gizmoShotgun>()->enabled());
    g.cycle();
    EXPECT_FALSE(g.trig().Shooted);
}

}  // namespace
}  // namespace gr::test

namespace gr::test {
namespace {

// Leaving the gun view with a finger on the action or the round, then coming back: nothing of
// the old press is left to block the trigger, and the gun loads and fires as before.
TEST(LongGunView, LeavingWithAPartHeldLeavesNothingStuck) {
    struct Case {
        int row;
        const char* held;
        float dx;
    };
    const Case cases[] = {{kBrask, "rel_button", -0.8f},
                          {kBrask, "MetakDrag", 2.0f},
                          {kOstra, "rel_button", 1.0f},
                          {kOstra, "MetakDrag", 2.0f}};
    for (const auto& c : cases) {
        LongGun g(c.row);
        g.load(2);
        g.cycle();
        g.run("tool 2 press");  // the action left open as well
        g.run(std::string("drag ") + c.held + " " + std::to_string(c.dx) + " 0 0.2");
        g.run("back");
        g.wait(0.5);
        g.run("release");
        g.run("row " + std::to_string(c.row));
        g.wait(0.6);
        const std::string name = std::to_string(c.row) + " " + c.held;
        EXPECT_FALSE(g.action().prstDole) << name;
        EXPECT_FALSE(g.action().leverOpen) << name;
        EXPECT_FALSE(g.app().shared<DragObject>().prstDole) << name;
        EXPECT_FALSE(g.app().shared<DragObject>().animRun) << name;
        g.app().events().clear();
        g.safety_off();
        g.load(1);
        g.cycle();
        if (c.row == kOstra) {
            EXPECT_TRUE(g.hammer().cocked) << name;
        }
        g.pull(0.2);
        EXPECT_EQ(g.events("sound", "GunShot"), 1) << name;
    }
}

// The magazine trigger's held-back slide is class-wide state: a long gun opened after a
// magazine gun left its slide back still works its action by tool button 2.
TEST(LongGunView, AHeldBackSlideOfAnotherGunDoesNotReachTheAction) {
    for (int row : {kBrask, kOstra}) {
        LongGun g(row);
        g.run("back");
        g.app().shared<mguntrigger>().zadnjiMetak = true;
        g.app().shared<mguntrigger>().BoltPos = {-0.7f, 0.0f, 0.0f};
        g.run("row " + std::to_string(row));
        g.wait(0.6);
        Object* rb = g.find("rel_button");
        const glm::vec3 home = rb->local_position();
        g.load(1);
        g.cycle();
        EXPECT_TRUE(g.action().OnceReloaded) << row;
        EXPECT_NEAR(rb->local_position().x, home.x, 1e-3) << row;
    }
}

}  // namespace
}  // namespace gr::test
