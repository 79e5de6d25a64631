// The controller's chamber operations as the other parts reach them through request flags.
#include "rev_fixture.h"

namespace gr::test {
namespace {

// Raises and then lowers the insert flag, since the controller inserts when the flag goes down and
// not while it is up. The two frames on each side let it see both states.
void insert_request(Rev& r) {
    r.g().metakplustrig = true;
    r.s.frames(2);
    r.g().metakplustrig = false;
    r.s.frames(2);
}

// Raises the fire flag and leaves it up: unlike an insert request, it is the controller that takes
// it down again.
void fire_request(Rev& r) {
    r.g().metakminustrig = true;
    r.s.frames(2);
}

// A chamber's number is its angle divided by 60, so 60 is chamber 1 and 360 is chamber 6. The
// search starts one step past the current angle, not at it, and the cylinder stays at the chamber
// it filled: from 120 with chamber 3 full it ends at 240, chamber 4.
TEST(RevolverCylinder, InsertGoesIntoTheFirstFreeChamberTurningForward) {
    struct Case {
        int angle;
        std::vector<int> before;
        int chamber, angle_after;
    };
    const Case cases[] = {
        {120, {0, 1, 1, 0, 0, 0}, 4, 240},  // advances to 180, chamber 3 is full, so 240
        {300, {1, 0, 0, 0, 0, 1}, 2, 120},  // 360 (chamber 6) and 60 (chamber 1) are full
        {360, {0, 0, 0, 0, 0, 0}, 1, 60},
        {0, {0, 0, 0, 0, 0, 0}, 1, 60},  // 0 advances like any angle at or below 300
    };
    for (const auto& c : cases) {
        Rev r(8);
        r.load(c.before);
        r.g().metakid = c.angle;
        insert_request(r);
        auto want = c.before;
        // Chambers count from 1 and the vector from 0.
        want[static_cast<size_t>(c.chamber - 1)] = 1;
        EXPECT_EQ(r.states(), want) << c.angle;
        EXPECT_EQ(r.g().metakid, c.angle_after) << c.angle;
        EXPECT_FALSE(r.g().fire);
        const auto snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "Puni"), 1);
    }
}

// Thirty frames with the flag up insert nothing, and the first frame after it is lowered inserts
// exactly one. A controller that acted on the raised flag would go on inserting for as long as the
// button was held.
TEST(RevolverCylinder, HeldInsertRequestWaitsUntilItIsLowered) {
    Rev r(8);
    r.g().metakplustrig = true;
    r.s.frames(30);
    EXPECT_EQ(r.g().metakint, 0);
    r.g().metakplustrig = false;
    r.s.frames(1);
    EXPECT_EQ(r.g().metakint, 1);
}

// With no free chamber the search has to end without a result, leaving both the count of filled
// chambers and the count of live rounds at 6.
TEST(RevolverCylinder, InsertIntoAFullCylinderInsertsNothing) {
    Rev r(8);
    r.load({1, 1, 1, 1, 1, 1});
    insert_request(r);
    EXPECT_EQ(r.g().metakint, 6);
    EXPECT_EQ(r.ctl()->brojacmetkova, 6);
}

// Chamber states are 0 for empty, 1 for live and 2 for a spent casing. The three sound columns
// tell the outcomes apart; an empty chamber clicks only on a double-action pull and is silent when
// the hammer was cocked by hand.
TEST(RevolverCylinder, WhatTheHammerFallsOn) {
    // A pull at 60 without cocking turns the cylinder to 360: chamber 6 is under the hammer.
    struct Case {
        const char* name;
        int chamber6;
        bool cock_first;
        int shots, corak, prazni, after, live_after;
    };
    const Case cases[] = {
        {"live round", 1, false, 1, 0, 0, 2, 0},
        {"spent casing", 2, false, 0, 1, 0, 2, 0},
        {"empty, double-action pull", 0, false, 0, 0, 1, 0, 0},
        {"empty, cocked by hand", 0, true, 0, 0, 0, 0, 0},
        {"live, cocked by hand", 1, true, 1, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        Rev r(8);
        r.load({0, 0, 0, 0, 0, c.chamber6});
        // Cocking by hand already turns the cylinder from 60 to 360, so the pull that follows must
        // not turn it again: the angle is still expected to be 360 afterwards.
        if (c.cock_first) {
            r.msg("Oroz", "TouchBegan");
            r.msg("Oroz", "TouchEnded");
            EXPECT_EQ(r.g().metakid, 360) << c.name;
            EXPECT_TRUE(r.bt().cock) << c.name;
        }
        r.sounds();
        r.pull();
        const auto snd = r.sounds();
        EXPECT_EQ(r.g().metakid, 360) << c.name;
        EXPECT_EQ(Rev::count(snd, "Pucanj"), c.shots) << c.name;
        EXPECT_EQ(Rev::count(snd, "Corak"), c.corak) << c.name;
        EXPECT_EQ(Rev::count(snd, "CorakPrazni"), c.prazni) << c.name;
        EXPECT_EQ(r.g().state(6), c.after) << c.name;
        EXPECT_EQ(r.ctl()->brojacmetkova, c.live_after) << c.name;
        // metakint counts occupied chambers and brojacmetkova live rounds, so they part after a
        // shot: the casing stays in, giving 1 and 0.
        EXPECT_EQ(r.g().metakint, c.chamber6 ? 1 : 0) << c.name;
        EXPECT_FALSE(r.bt().cock) << c.name;
    }
}

TEST(RevolverCylinder, ShotPlaysTheThemeSoundAndItsAfterSounds) {
    struct Case {
        const char* theme;
        const char* shot;
        float lo, volume;
        std::vector<std::string> after;
    };
    const Case cases[] = {{"default", "Pucanj", 0.95f, 1.0f, {}},
                          {"metal", "PucanjMetal", 0.95f, 1.0f, {}},
                          {"zombie", "Pucanj", 0.97f, 0.9f, {"ZombieHit", "ZombieAct"}},
                          {"glass", "Pucanj", 0.97f, 0.8f, {"Glass"}}};
    for (const auto& c : cases) {
        Rev r(8);
        auto& th = r.app().shared<SndChange>();
        // All four flags are written, so exactly one theme is on whatever the rig started with.
        th.defaultSnd = std::string(c.theme) == "default";
        th.metalSnd = std::string(c.theme) == "metal";
        th.zombieSnd = std::string(c.theme) == "zombie";
        th.glassSnd = std::string(c.theme) == "glass";
        r.load({0, 0, 0, 0, 0, 1});
        r.pull();
        r.wait(0.5);
        const auto snd = r.sounds();
        ASSERT_EQ(Rev::count(snd, c.shot), 1) << c.theme;
        for (const auto& e : snd) {
            if (e.sound != c.shot) continue;
            EXPECT_GE(e.pitch, c.lo) << c.theme;
            EXPECT_LE(e.pitch, 1.05f) << c.theme;
            EXPECT_FLOAT_EQ(e.volume, c.volume) << c.theme;
        }
        // The after-sounds are matched by the start of their names, as the full name may carry
        // more than the prefix. Exactly one of each must play within the half second, so neither a
        // missing nor a doubled one passes.
        for (const auto& prefix : c.after) {
            int n = 0;
            for (const auto& e : snd) n += e.sound.rfind(prefix, 0) == 0;
            EXPECT_EQ(n, 1) << c.theme << " " << prefix;
        }
        EXPECT_EQ(r.g().NoOfShots, 1);
    }
}

// The test loads nothing itself. Four pulls give four shots, yet every chamber must still read
// live, with no casing (2) left behind and the counter at 6/6.
TEST(RevolverCylinder, UnlimitedAmmunitionKeepsSixOfSix) {
    Rev r(9);
    r.set_switch(5, true);
    ASSERT_TRUE(r.app().shared<main_init>()._unlimitAmmo);
    for (int i = 0; i < 4; ++i) r.pull();
    EXPECT_EQ(Rev::count(r.sounds(), "Pucanj"), 4);
    EXPECT_EQ(r.states(), std::vector<int>(6, 1));
    EXPECT_EQ(r.counter(), "6/6");
    EXPECT_EQ(r.g().metakint, 6);
}

TEST(RevolverCylinder, FireRequestsThatFireNothing) {
    struct Case {
        const char* name;
        bool open;
        int angle;
    };
    const Case cases[] = {{"cylinder swung out", true, 60},
                          {"angle 420 after a tap close", false, 420}};
    for (const auto& c : cases) {
        Rev r(8);
        r.load({1, 1, 1, 1, 1, 1});
        if (c.open) r.open_latch();
        r.g().metakid = c.angle;
        // Cleared by hand so that the check below shows whether the controller set it again. A
        // request refused at 420, which is past the last chamber at 360, sets it back to true; one
        // refused with the cylinder out leaves it false.
        r.g().fire = false;
        r.sounds();
        fire_request(r);
        EXPECT_EQ(r.states(), std::vector<int>(6, 1)) << c.name;
        EXPECT_TRUE(r.sounds().empty()) << c.name;
        EXPECT_EQ(r.g().fire, !c.open) << c.name;
        EXPECT_FALSE(r.g().metakminustrig) << c.name;
    }
}

TEST(RevolverCylinder, FiveChamberCylinderNeverUsesChamberSix) {
    Rev r(8);
    // The chamber count is held both by the controller and in the shared state, and the two have
    // to agree, so both are set to 5. The angles then run from 60 to 300, and 360 is no longer a
    // chamber of its own.
    r.ctl()->bulletnumberInt = 5;
    r.g().bulletnumber = 5;
    // Loading wraps from 300 to 60.
    r.g().metakid = 300;
    insert_request(r);
    EXPECT_EQ(r.g().metakid, 60);
    EXPECT_EQ(r.g().state(1), 1);
    // Firing at 360 counts as 60.
    r.g().metakid = 360;
    fire_request(r);
    EXPECT_EQ(r.g().metakid, 60);
    EXPECT_EQ(r.g().state(1), 2);
    EXPECT_EQ(r.g().state(6), 0);
    // A double-action pull turns 60 back to 300, not 360.
    r.pull();
    EXPECT_EQ(r.g().metakid, 300);
}

// The clip replaces casings as well as filling empty chambers: the two spent ones at the start end
// up live. The test never lowers the flag, so the controller has to do it.
TEST(RevolverCylinder, MoonClipFillsEveryChamber) {
    Rev r(8);
    r.load({2, 2, 0, 0, 0, 0});
    r.g().moontrig = true;
    r.wait(0.2);
    EXPECT_EQ(r.states(), std::vector<int>(6, 1));
    EXPECT_EQ(r.counter(), "6/6");
    EXPECT_FALSE(r.g().moontrig);
    EXPECT_EQ(Rev::count(r.sounds(), "moonpuni"), 1);
}

// Like an insert, emptying waits for the flag to be lowered. The five occupied chambers, casings
// included, are still counted while it is up, and all are cleared after it goes down.
TEST(RevolverCylinder, EmptyingClearsEveryChamberAndTheCounter) {
    Rev r(8);
    r.load({1, 2, 1, 0, 2, 1});
    r.g().emptytrig = true;
    r.wait(0.2);
    EXPECT_EQ(r.g().metakint, 5);  // held request: nothing yet
    r.g().emptytrig = false;
    r.wait(0.6);
    EXPECT_EQ(r.states(), std::vector<int>(6, 0));
    EXPECT_EQ(r.g().metakint, 0);
    EXPECT_EQ(r.counter(), "0/6");
}

TEST(RevolverCylinder, IndicatorLooksFollowTheChambers) {
    Rev r(8);
    // False both for a sprite that is switched off and for one that does not exist, so a negative
    // check does not tell which.
    auto drawn = [&](const std::string& n) {
        Object* o = r.find(n);
        return o && o->get<SpriteRenderer>()->enabled();
    };
    EXPECT_FALSE(drawn("metak6"));
    r.load({0, 0, 0, 0, 0, 0});
    r.g().metakid = 300;
    insert_request(r);  // into chamber 6
    EXPECT_TRUE(drawn("metak6") && drawn("shell6") && drawn("bullet6"));
    EXPECT_FALSE(drawn("buletUsed6"));
    // The red value tells the two looks apart: 100 for a live round and 0.5 once it is spent.
    EXPECT_FLOAT_EQ(r.find("metak6")->get<SpriteRenderer>()->color.r, 100.0f);
    r.g().metakid = 60;
    r.pull();  // turns to 360 and fires chamber 6
    EXPECT_TRUE(drawn("buletUsed6"));
    EXPECT_FLOAT_EQ(r.find("metak6")->get<SpriteRenderer>()->color.r, 0.5f);
}

}  // namespace
}  // namespace gr::test
