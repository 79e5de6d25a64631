// The two-barrel pocket pistol: barrels, latch lever, extractor, cartridges, hammer, trigger.
#include "bo_fixture.h"

namespace gr::test {
namespace {

// Scripted play-throughs of the two-barrel pocket pistol, row 11, in which the fixture's helpers
// send part messages, touches, swipes and tool buttons. A full cycle runs in a fixed order: lever
// to open, barrels open, rounds in, barrels closed, lever to fire, hammer to full cock, pull.
// Simulated time has to pass between steps, because an insertion or barrel movement still under
// way changes what the next input does. Results are read from the parts' class-wide state and from
// the event log, which is emptied by reading it, so a bare events() call marks where counting
// starts.
struct Pocket : Bo {
    Pocket() : Bo(11) {}
    lockDerr::Shared& lever() { return sh<lockDerr>(); }
    // Tests the lever's place before each step, so a lever already there gets no message.
    // Otherwise it sends the message pair and looks again, at most three times. Running out of
    // tries is silent, so a caller that depends on the place must check it itself.
    void lever_to(const char* where) {
        for (int i = 0; i < 3; ++i) {
            const auto& l = lever();
            if ((std::string(where) == "open" && l.open_) ||
                (std::string(where) == "fire" && l.auto_) ||
                (std::string(where) == "lock" && l.locked))
                return;
            msg("Otvarac", "LockState");
            msg("Otvarac", "TouchEnded");
        }
    }
    // ReloadBack toggles the barrels, so this opens them only when they start closed; called on
    // open barrels it would shut them. The lever goes first because the barrels refuse to move
    // anywhere else.
    void open() {
        lever_to("open");
        msg("Cev", "ReloadBack");
        wait(0.3);
    }
    // Expects open barrels, since the same ReloadBack message is what closes them here. The lever
    // may leave open only after the barrels have moved, and it must reach fire before a pull can
    // shoot.
    void close_and_arm() {
        lever_to("open");
        msg("Cev", "ReloadBack");
        wait(0.3);
        lever_to("fire");
        cock_full();
    }
    // The first touch brings a lowered hammer to half cock and the second to full cock, so two
    // touches are enough. The limit of three ends the loop even if the hammer never cocks.
    void cock_full() {
        for (int i = 0; i < 3 && !sh<orozDerr>().cocked; ++i) msg("Oroz", "TouchBegan");
    }
    // The wait outlasts the 1.65 s insertion. Without it the next round would be refused, as an
    // insertion in progress blocks another.
    void add_round() {
        tool(5);
        wait(1.7);
    }
    // A finger on the trigger for a moment.
    void pull(double held = 0.1) {
        touch("trigger", held);
        wait(0.1);
    }
    int bullets() { return sh<bulletsNo>().Bullets; }
    // A short pull, read while the muzzle sparks fly: which barrels' effects burn.
    std::pair<bool, bool> pull_and_look() {
        const glm::vec2 at = screen_of("trigger");
        app().input().pointer_down(at);
        // The particles must be counted while the finger is still down and the effect is alive;
        // after the release and the further 0.15 s they may be gone.
        s.seconds(0.08);
        const std::pair<bool, bool> fx{particles("eff_pucaj") > 0, particles("eff_pucaj2") > 0};
        app().input().pointer_up(at);
        s.seconds(0.15);
        return fx;
    }
};

TEST(PocketPistol, FiresBarrelOneThenTwoAndTheThirdPullDropsTheHammer) {
    Pocket p;
    p.open();
    ASSERT_TRUE(p.sh<barrelDerr>().barOpened);
    p.add_round();
    p.add_round();
    EXPECT_EQ(p.bullets(), 2);
    EXPECT_EQ(p.counter(), "2/2");
    EXPECT_TRUE(p.drawn("gPart"));
    EXPECT_TRUE(p.drawn("gPart2"));
    p.close_and_arm();
    // Empties the log of everything loading and closing produced, so the next count covers the
    // pull alone.
    p.events();

    auto fx = p.pull_and_look();
    auto ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 1);
    EXPECT_TRUE(fx.first);
    EXPECT_FALSE(fx.second);
    EXPECT_TRUE(p.sh<triggerDerr>().metak1Puknut);
    EXPECT_FALSE(p.sh<triggerDerr>().metak2Puknut);
    EXPECT_EQ(p.bullets(), 1);
    EXPECT_FALSE(p.sh<orozDerr>().cocked);

    p.wait(0.5);
    // The shot dropped the hammer, so each further pull needs it cocked again.
    p.cock_full();
    fx = p.pull_and_look();
    ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 1);
    EXPECT_FALSE(fx.first);
    EXPECT_TRUE(fx.second);
    EXPECT_TRUE(p.sh<triggerDerr>().metak2Puknut);
    EXPECT_EQ(p.bullets(), 0);
    EXPECT_EQ(p.counter(), "0/2");

    p.cock_full();
    ASSERT_TRUE(p.sh<orozDerr>().cocked);
    p.events();
    p.pull();
    ev = p.events();
    // Both cartridges are spent: the hammer still falls, with one Locked and one orozFwd, but
    // nothing launches. P stays at 2 because a dry pull is not counted as a shot.
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_EQ(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(Bo::count(ev, "orozFwd"), 1);
    EXPECT_FALSE(p.sh<orozDerr>().cocked);
    EXPECT_EQ(p.sh<triggerDerr>().P, 2);
}

TEST(PocketPistol, AHeldTriggerFiresOnce) {
    Pocket p;
    p.open();
    p.add_round();
    p.add_round();
    p.close_and_arm();
    p.events();
    p.pull(1.5);
    EXPECT_EQ(Bo::count(p.events(), "Grenade_Launch"), 1);
    // Two rounds less one shot leaves one, so holding for 1.5 s did not run on into the second
    // barrel.
    EXPECT_EQ(p.bullets(), 1);
}

TEST(PocketPistol, APullAtHalfCockClicksAndMovesOnlyTheTrigger) {
    Pocket p;
    p.open();
    p.add_round();
    // The closing steps are written out because close_and_arm() would take the hammer to full
    // cock, and this test needs it to stop at half.
    p.lever_to("open");
    p.msg("Cev", "ReloadBack");
    p.wait(0.3);
    p.lever_to("fire");
    p.msg("Oroz", "TouchBegan");
    ASSERT_TRUE(p.sh<orozDerr>().halfcocked);
    p.events();
    p.pull();
    const auto ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(Bo::count(ev, "Okidac_back2"), 1);
    EXPECT_EQ(Bo::count(ev, "orozFwd"), 0);
    EXPECT_TRUE(p.sh<orozDerr>().halfcocked);
    EXPECT_EQ(p.bullets(), 1);
}

TEST(PocketPistol, WithTheLeverAwayFromFireALoadedPistolIgnoresThePull) {
    Pocket p;
    p.open();
    p.add_round();
    p.lever_to("open");
    p.msg("Cev", "ReloadBack");
    p.wait(0.3);
    // The hammer is fully cocked and a round is loaded, so the lever's place is the one thing left
    // to stop the shot. Unlike a pull at half cock, this one does not even click.
    p.cock_full();
    p.lever_to("lock");
    p.events();
    p.pull();
    const auto ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Locked"), 0);
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_TRUE(p.sh<orozDerr>().cocked);
    EXPECT_EQ(p.bullets(), 1);
}

// The barrels move only with the lever at open: a swipe or the reload button at lock or fire
// plays Locked and leaves them as they are.
TEST(PocketPistol, BarrelsRefuseToMoveUnlessTheLeverIsAtOpen) {
    for (const char* at : {"lock", "fire"}) {
        for (int how = 0; how < 2; ++how) {
            // A new pistol for each of the four pairings of lever place and input, so no pairing
            // starts from what the last one left.
            Pocket p;
            p.lever_to(at);
            p.events();
            if (how == 0)
                p.swipe("Cev", {0, 120});
            else
                p.msg("Cev", "ReloadBack");
            p.wait(0.3);
            EXPECT_FALSE(p.sh<barrelDerr>().barOpened) << at << how;
            EXPECT_EQ(Bo::count(p.events(), "Locked"), 1) << at << how;
        }
    }
}

TEST(PocketPistol, SwipesOpenAndCloseTheBarrelsAndAZeroSwipeDoesNothing) {
    Pocket p;
    p.lever_to("open");
    p.events();
    // A touch without movement ends as a swipe of zero length, which must neither move the part
    // nor play a sound.
    p.touch("Cev");
    p.touch("Otvarac");
    p.wait(0.3);
    EXPECT_FALSE(p.sh<barrelDerr>().barOpened);
    EXPECT_TRUE(p.lever().open_);
    EXPECT_EQ(Bo::only(p.events(), "sound").size(), 0u);

    p.swipe("Cev", {-40, 120});  // up and a little left: both opening tests, one opening
    p.wait(0.3);
    EXPECT_TRUE(p.sh<barrelDerr>().barOpened);
    EXPECT_EQ(Bo::count(p.events(), "BarrelOpen"), 1);
    p.swipe("Cev", {150, 0});
    p.wait(0.3);
    EXPECT_FALSE(p.sh<barrelDerr>().barOpened);
}

// Traces the lever through its places: up reaches fire, a second up finds no further place and
// logs one "off", right steps back to lock, and down goes on to open.
TEST(PocketPistol, LeverSwipesStepTowardFireOrOpen) {
    Pocket p;
    p.swipe("Otvarac", {0, 100});
    EXPECT_TRUE(p.lever().auto_);
    p.events();
    p.swipe("Otvarac", {0, 100});
    EXPECT_TRUE(p.lever().auto_);
    EXPECT_EQ(Bo::count(p.events(), "off"), 1);
    p.swipe("Otvarac", {100, 0});
    EXPECT_TRUE(p.lever().locked);
    p.swipe("Otvarac", {0, -100});
    EXPECT_TRUE(p.lever().open_);
    EXPECT_FALSE(p.lever().prstDole);
}

TEST(PocketPistol, TheToolButtonFillsChamberOneThenTwoThenRefuses) {
    Pocket p;
    p.open();
    p.add_round();
    EXPECT_FALSE(p.sh<DragDerr>().poz1free);
    EXPECT_TRUE(p.sh<DragDerr>().poz2free);
    p.add_round();
    EXPECT_FALSE(p.sh<DragDerr>().poz2free);
    p.events();
    // With both chambers taken, the third press logs PatronOff and the count stays at 2.
    p.add_round();
    EXPECT_EQ(Bo::count(p.events(), "PatronOff"), 1);
    EXPECT_EQ(p.bullets(), 2);
}

TEST(PocketPistol, ADroppedCartridgeGoesIntoTheChamberItIsDroppedOnUnlessItIsFull) {
    Pocket p;
    p.open();
    p.drop("Metak1", "chamber2");
    p.wait(1.0);
    EXPECT_TRUE(p.sh<DragDerr>().poz1free);
    EXPECT_FALSE(p.sh<DragDerr>().poz2free);
    EXPECT_EQ(p.bullets(), 1);
    p.events();
    p.drop("Metak1", "chamber2");
    p.wait(0.5);
    EXPECT_EQ(Bo::count(p.events(), "PatronOff"), 1);
    EXPECT_EQ(p.bullets(), 1);
    // A refused drop must not leave animRun set, because that flag would block the next insertion.
    EXPECT_FALSE(p.sh<DragDerr>().animRun);
    // Closed barrels take nothing.
    p.msg("Cev", "ReloadBack");
    p.wait(0.3);
    p.drop("Metak1", "chamber1");
    p.wait(0.5);
    EXPECT_TRUE(p.sh<DragDerr>().poz1free);
    EXPECT_EQ(p.bullets(), 1);
}

// A cartridge dragged over chamber 2 on its way to chamber 1 goes into chamber 1: leaving one
// chamber's volume forgets only that chamber.
TEST(PocketPistol, ACartridgeDraggedAcrossChamberTwoIntoChamberOneGoesIntoOne) {
    Pocket p;
    p.open();
    const glm::vec2 from = p.screen_of("Metak1"), via = p.screen_of("chamber2"),
                    to = p.screen_of("chamber1");
    auto& in = p.app().input();
    const DragDerr* round = p.find("Metak1")->get<DragDerr>();
    bool over_both = false;  // the path reaches chamber 1 before it leaves chamber 2
    in.pointer_down(from);
    p.s.frames(1);
    // Two straight legs of ten steps with a frame after each, so the chamber volumes are tested
    // all along the path and not just at its ends.
    for (const auto& [a, b] : {std::pair{from, via}, std::pair{via, to}}) {
        for (int i = 1; i <= 10; ++i) {
            in.pointer_move(a + (b - a) * (static_cast<float>(i) / 10.0f));
            p.s.frames(1);
            over_both |= round->entered && round->entered2;
        }
    }
    // If the path never touched both chambers at once, the final checks would pass without
    // exercising the case, so the test stops here.
    ASSERT_TRUE(over_both);
    in.pointer_up(to);
    p.s.frames(1);
    p.wait(1.0);
    EXPECT_FALSE(p.sh<DragDerr>().poz1free);
    EXPECT_TRUE(p.sh<DragDerr>().poz2free);
    EXPECT_EQ(p.bullets(), 1);
}

// A cartridge let go while the one before is still going in only clicks: the running insertion
// keeps its interlock, so the add-round button right after is refused too and the pistol ends
// with the one cartridge.
TEST(PocketPistol, ADropWhileAnInsertionRunsOnlyClicksAndKeepsTheInsertionGoing) {
    Pocket p;
    p.open();
    // Pressed directly instead of through add_round(), whose wait would let the insertion finish
    // before the drop.
    p.tool(5);  // into chamber 1, 1.65 s
    ASSERT_TRUE(p.sh<DragDerr>().animRun);
    p.events();
    p.drop("Metak1", "chamber2");
    p.wait(0.3);
    EXPECT_TRUE(p.sh<DragDerr>().animRun) << "the insertion is still running";
    p.tool(5);
    const auto ev = p.events();
    // One refusal comes from the drop and one from the button.
    EXPECT_EQ(Bo::count(ev, "PatronOff"), 2);
    EXPECT_EQ(Bo::count(ev, "GranSpawn"), 0) << "the cartridge going in is not sent back";
    // Together with the earlier 0.3 s this makes at least 1.8 s, past the 1.65 s the insertion
    // takes.
    p.wait(1.5);
    EXPECT_FALSE(p.sh<DragDerr>().animRun);
    EXPECT_FALSE(p.sh<DragDerr>().poz1free);
    EXPECT_TRUE(p.sh<DragDerr>().poz2free);
    EXPECT_EQ(p.bullets(), 1);
}

TEST(PocketPistol, ExtractingAFiredAndAnUnfiredBarrelPlaysCartridgeThenCase) {
    Pocket p;
    p.open();
    p.add_round();
    p.add_round();
    p.close_and_arm();
    // Fires barrel one only, so the extraction meets a spent case in chamber one and a whole
    // cartridge in chamber two.
    p.pull();
    p.wait(0.3);
    p.open();
    p.events();
    p.msg("extractor", "TouchBegan");
    p.wait(1.5);
    const auto ev = p.events();
    // Starting at -1 makes a sound that never played fail the checks below, instead of passing as
    // time zero.
    double t_metak = -1, t_caura = -1;
    for (const auto& e : ev) {
        if (e.what == "metak") t_metak = e.time;
        if (e.what == "caura") t_caura = e.time;
    }
    ASSERT_GT(t_metak, 0);
    ASSERT_GT(t_caura, 0);
    EXPECT_NEAR(t_caura - t_metak, 0.1, 0.02);
    EXPECT_EQ(Bo::count(ev, "caura1out"), 1);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi2"), 1);
    EXPECT_TRUE(p.sh<DragDerr>().poz1free && p.sh<DragDerr>().poz2free);
    EXPECT_FALSE(p.sh<triggerDerr>().metak1Puknut);
    EXPECT_EQ(p.bullets(), 0);
    EXPECT_FALSE(p.drawn("gPart") || p.drawn("gPart2"));
}

TEST(PocketPistol, TheExtractorOnClosedBarrelsOnlyClicks) {
    Pocket p;
    p.events();
    // Button 9 works the extractor; with the barrels closed it logs a single Off and starts no
    // extraction.
    p.tool(9);
    const auto ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Off"), 1);
    EXPECT_EQ(Bo::count(ev, "On"), 0);
    EXPECT_EQ(Bo::count(ev, "extract"), 0);
}

TEST(PocketPistol, TheExtractionHintShowsAtMostThreeTimes) {
    Pocket p;
    p.open();
    p.add_round();
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        p.msg("Cev", "ReloadBack");  // close
        p.wait(0.4);
        p.msg("Cev", "ReloadBack");  // open with a chamber occupied
        p.wait(0.6);
        // Adds one for each reopening at which the hint object exists. The round is never removed,
        // so all five reopenings qualify, yet only three may show it.
        shown += p.find("HelpMeS(Clone)") != nullptr;
        p.wait(1.6);
    }
    EXPECT_EQ(shown, 3);
}

TEST(PocketPistol, TheAdvertComesAtTheExtractionAfterMoreThanSevenShots) {
    Pocket p;
    // Sets the shot count by hand to the first value above seven, which saves firing eight rounds.
    // The extraction that brings the advert also puts P back to 0.
    p.sh<triggerDerr>().P = 8;
    p.open();
    p.events();
    p.msg("extractor", "TouchBegan");
    EXPECT_EQ(Bo::count(p.events(), "SarzerReklama"), 1);
    EXPECT_EQ(p.sh<triggerDerr>().P, 0);
}

TEST(PocketPistol, UnlimitedAmmunitionFiresWithEmptyChambersAlternatingBarrels) {
    Pocket p;
    p.set_switch(5, true);
    p.cock_full();
    EXPECT_TRUE(p.pull_and_look().first);
    p.wait(0.5);
    p.cock_full();
    EXPECT_TRUE(p.pull_and_look().second);
    EXPECT_EQ(p.sh<triggerDerr>().P, 2);
    // The shots are counted in P, but Bullets stays at 0 instead of going negative.
    EXPECT_EQ(p.bullets(), 0);
}

TEST(PocketPistol, HalfCockSurvivesLeavingAndReenteringTheWeapon) {
    Pocket p;
    p.msg("Oroz", "TouchBegan");
    ASSERT_TRUE(p.sh<orozDerr>().halfcocked);
    p.s.app->input().back_key();
    p.wait(0.5);
    open_gun_view(p.app(), 11);
    p.wait(0.6);
    EXPECT_TRUE(p.sh<orozDerr>().halfcocked);
    EXPECT_FALSE(p.sh<orozDerr>().cocked);
    // One touch completes the cocking, which shows the hammer really resumed from half cock; from
    // fully down it would only reach half.
    p.msg("Oroz", "TouchBegan");
    EXPECT_TRUE(p.sh<orozDerr>().cocked);
}

}  // namespace
}  // namespace gr::test
