// Hammer, trigger, latch, cylinder, ejector and loaders as a finger or a tool button works them.
#include "rev_fixture.h"

namespace gr::test {
namespace {

// Each row feeds one angle to five stepping rules that differ in how they wrap. From 120 a whole
// step gives 60 and a half step gives 90 in every rule. Near zero they part: one_chamber_back
// turns 60, 30 and 0 all into 360, while one_chamber_back5 turns the same three into 300. From 60,
// half_step_to_gate gives 30 but half_step_to_fire gives 360, and gate_step_back is the one that
// may return 0.
TEST(RevolverParts, AngleRules) {
    struct Case {
        int a, back, back5, gate, fire, gate_step;
    };
    const Case cases[] = {{60, 360, 300, 30, 360, 0},
                          {30, 360, 300, 330, 360, 330},
                          {420, 360, 360, 390, 390, 360},
                          {120, 60, 60, 90, 90, 60},
                          {0, 360, 300, 330, 360, 330}};
    for (const auto& c : cases) {
        EXPECT_EQ(rev::one_chamber_back(c.a), c.back) << c.a;
        EXPECT_EQ(rev::one_chamber_back5(c.a), c.back5) << c.a;
        EXPECT_EQ(rev::half_step_to_gate(c.a), c.gate) << c.a;
        EXPECT_EQ(rev::half_step_to_fire(c.a), c.fire) << c.a;
        EXPECT_EQ(rev::gate_step_back(c.a), c.gate_step) << c.a;
    }
}

TEST(RevolverParts, SingleActionThreeHammerPressesEndDownTurnedSixtyDegrees) {
    Rev r(12);
    r.load({1, 1, 1, 1, 1, 1});
    struct Step {
        bool half, cock;
        int angle;
    };
    // The angles follow the half-step rules: 60 goes to 30 at half cock, then 30 goes to 360 at
    // full cock. The third press only lowers the hammer, so the angle stays at 360.
    const Step want[] = {{true, false, 30}, {false, true, 360}, {false, false, 360}};
    for (const auto& w : want) {
        r.msg("Oroz", "TouchBegan");
        r.msg("Oroz", "TouchEnded");
        EXPECT_EQ(r.bt().halfcock, w.half);
        EXPECT_EQ(r.bt().cock, w.cock);
        EXPECT_EQ(r.g().metakid, w.angle);
    }
    // Six live chambers make the check strict: lowering the hammer by hand must neither spend a
    // round nor sound a shot, even a little later.
    r.wait(0.3);
    EXPECT_EQ(r.states(), std::vector<int>(6, 1));
    EXPECT_EQ(Rev::count(r.sounds(), "Pucanj"), 0);
}

TEST(RevolverParts, SingleActionFiresOnlyFromFullCock) {
    struct Case {
        const char* name;
        int presses;
        bool fires;
        float dry_volume;
    };
    // A dry_volume of -1 means that no dry click is expected at all, so the volume loop has
    // nothing to compare and the count must be 0.
    const Case cases[] = {{"hammer down", 0, false, 0.35f},
                          {"half cock", 1, false, 0.35f},
                          {"full cock", 2, true, -1}};
    for (const auto& c : cases) {
        Rev r(12);
        r.load({1, 1, 1, 1, 1, 1});
        for (int i = 0; i < c.presses; ++i) {
            r.msg("Oroz", "TouchBegan");
            r.msg("Oroz", "TouchEnded");
        }
        // Reading the sounds also empties the queue, so the hammer's own noises do not mix with
        // those of the pull.
        r.sounds();
        r.pull();
        const auto snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "Pucanj"), c.fires ? 1 : 0) << c.name;
        for (const auto& e : snd) {
            if (e.sound == "TrigerAudioDryShot") {
                EXPECT_FLOAT_EQ(e.volume, c.dry_volume) << c.name;
            }
        }
        EXPECT_EQ(Rev::count(snd, "TrigerAudioDryShot"), c.dry_volume > 0 ? 1 : 0) << c.name;
        if (c.fires) {
            // Two presses leave the angle at 360, which is chamber 6, so that is the round that
            // turns from live (1) to spent (2). The shot also has to clear the cocked state.
            EXPECT_EQ(r.g().state(6), 2);
            EXPECT_FALSE(r.bt().cock || r.bt().backtrig1);
        }
    }
}

TEST(RevolverParts, DoubleActionHammerKinds) {
    // Row 8 carries the Colt hammer, row 9 the lever hammer with its indicator.
    {
        Rev r(8);
        r.msg("Oroz", "TouchBegan");
        r.msg("Oroz", "TouchEnded");
        r.wait(0.1);
        EXPECT_TRUE(r.bt().cock);
        // One press turns the cylinder from 60 to 360, and the next from 360 to 300.
        EXPECT_EQ(r.g().metakid, 360);
        r.msg("Oroz", "TouchBegan");  // a second press lowers it, turning one chamber more
        r.msg("Oroz", "TouchEnded");
        EXPECT_FALSE(r.bt().cock);
        EXPECT_EQ(r.g().metakid, 300);
        EXPECT_FALSE(r.find("Indicator")->get<SpriteRenderer>()->enabled());
    }
    {
        Rev r(9);
        r.msg("Oroz", "TouchBegan");
        // The indicator is checked between press and release, because the lever hammer has to show
        // it as soon as the finger lands.
        EXPECT_TRUE(r.find("Indicator")->get<SpriteRenderer>()->enabled());
        r.msg("Oroz", "TouchEnded");
        r.wait(0.1);
        EXPECT_TRUE(r.bt().cock);  // the hammer piece sprang back, the revolver stays cocked
        EXPECT_EQ(r.find("Oroz")->get<AnimController>()->current_state(), "orozDecock");
        r.msg("Oroz", "TouchBegan");
        r.msg("Oroz", "TouchEnded");
        EXPECT_EQ(r.g().metakid, 300);
        // Unlike row 8, a second press on row 9 turns the cylinder on but does not uncock the
        // revolver.
        EXPECT_TRUE(r.bt().cock);
    }
}

TEST(RevolverParts, HeldFireButtonFiresAtTheTriggersRate) {
    Rev r(8);
    r.load({1, 1, 1, 1, 1, 1});
    auto* t = r.find("trigger")->get<trigerscript>();
    // The pointer is held down in the input as well, so the TouchHeld messages sent straight to
    // the trigger agree with a finger that is really on the screen.
    r.app().input().pointer_down({10, 10});
    // Sixty frames of 1/60 s make one second of holding, with five live rounds left after the
    // first shot, so a repeat would be heard.
    for (int i = 0; i < 60; ++i) {
        r.app().send_message(r.find("trigger"), "TouchHeld");
        r.s.frames(1);
    }
    EXPECT_EQ(Rev::count(r.sounds(), "Pucanj"), 1);  // pressed stays set while held
    EXPECT_GT(t->nextFire, r.app().time());
    r.app().send_message(r.find("trigger"), "TouchEnded");
    r.app().input().pointer_up({10, 10});
    r.s.frames(1);
}

TEST(RevolverParts, HeldPullIsIgnoredWhileAFingerIsOnAnotherPart) {
    Rev r(8);
    r.load({1, 1, 1, 1, 1, 1});
    r.app().input().pointer_down({10, 10});
    r.s.frames(1);
    // The flag is set by hand to stand for a finger on another part. With six live rounds loaded,
    // silence can only come from the held pull being ignored.
    r.app().shared<DragObjRev>().prstDole = true;
    r.app().send_message(r.find("trigger"), "TouchHeld");
    r.wait(0.3);
    EXPECT_EQ(Rev::count(r.sounds(), "Pucanj"), 0);
    r.app().input().pointer_up({10, 10});
    r.s.frames(1);
}

TEST(RevolverParts, LatchAndTapCloseTurnTheCylinder) {
    Rev r(8);
    r.open_latch();
    EXPECT_TRUE(r.lock().locktrig);
    // Opening leaves the angle alone and closing adds 60, so one full cycle goes from 60 to 120.
    EXPECT_EQ(r.g().metakid, 60);
    r.open_latch();  // close
    EXPECT_FALSE(r.lock().locktrig);
    EXPECT_EQ(r.g().metakid, 120);
    // A tap on the open cylinder closes it without wrapping: 360 becomes 420...
    r.open_latch();
    // The angle is forced to 360 while the cylinder is open, because the step on closing is the
    // one that passes a full turn.
    r.g().metakid = 360;
    r.msg("barel3d", "TouchBegan");
    r.msg("barel3d", "TouchEnded");
    EXPECT_FALSE(r.lock().locktrig);
    EXPECT_EQ(r.g().metakid, 420);
    // ...and the next hammer press brings it back to 360, where chamber 6 fires.
    r.load({0, 0, 0, 0, 0, 1});
    r.msg("Oroz", "TouchBegan");
    r.msg("Oroz", "TouchEnded");
    EXPECT_EQ(r.g().metakid, 360);
    r.pull();
    EXPECT_EQ(r.g().state(6), 2);
}

TEST(RevolverParts, OpeningAfterEnoughShotsAsksForAnAdvert) {
    struct Case {
        int row, shots;
        bool advert;
    };
    // Each revolver is tried one pull below its limit and exactly on it: 10 for row 8 and 12 for
    // row 9.
    const Case cases[] = {{8, 9, false}, {8, 10, true}, {9, 11, false}, {9, 12, true}};
    for (const auto& c : cases) {
        Rev r(c.row);
        r.set_switch(5, true);
        // Nothing is loaded, so these are dry pulls; NoOfShots counts them like shots.
        for (int i = 0; i < c.shots; ++i) r.pull();
        EXPECT_EQ(r.g().NoOfShots, c.shots);
        // The host's calls are compared with the count just before opening, so earlier ones do not
        // matter.
        const int before = r.s.host->count("reklama_Home_NoAdmob");
        r.open_latch();
        EXPECT_EQ(r.s.host->count("reklama_Home_NoAdmob") - before, c.advert ? 1 : 0)
            << c.row << " " << c.shots;
        // The advert starts the count again from 0, whereas an opening below the limit keeps it.
        EXPECT_EQ(r.g().NoOfShots, c.advert ? 0 : c.shots);
    }
}

TEST(RevolverParts, EjectorRefusals) {
    struct Case {
        const char* name;
        int row;
        bool open, inserting, ejecting, half;
    };
    // The single action needs both conditions at once, the hammer at half cock and the gate open,
    // so each of its two rows leaves out just one.
    const Case cases[] = {{"cylinder closed", 8, false, false, false, false},
                          {"insert running", 8, true, true, false, false},
                          {"ejection running", 8, true, false, true, false},
                          {"single action, hammer down", 12, true, false, false, false},
                          {"single action, gate closed", 12, false, false, false, true}};
    for (const auto& c : cases) {
        Rev r(c.row);
        r.load({2, 2, 0, 0, 0, 0});
        if (c.half) {
            r.msg("Oroz", "TouchBegan");
            r.msg("Oroz", "TouchEnded");
        }
        if (c.open) r.open_latch();
        if (c.inserting) r.msg("metakdummy", "DodajMetak");
        // Half a second into the first stroke the casings have not yet dropped, since the first
        // one falls at about 0.52 s, so the second stroke meets an ejection still running.
        if (c.ejecting) {
            r.msg("ejector", "ReloadBack");
            r.msg("ejector", "ReloadFwd");
            r.wait(0.5);
        }
        // This drops the sounds of the set-up, including the first stroke's own EjectingRodClip,
        // which would otherwise break the zero count below.
        r.sounds();
        const int occupied = r.g().metakint;
        r.msg("ejector", "ReloadBack");
        r.msg("ejector", "ReloadFwd");
        const auto snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "NijeSpusten"), 1) << c.name;
        EXPECT_EQ(Rev::count(snd, "EjectingRodClip"), 0) << c.name;
        // The running ejection goes on to empty chambers after the refusal, so the occupied count
        // is compared only in the other cases.
        if (!c.ejecting) {
            r.wait(0.5);
            EXPECT_EQ(r.g().metakint, occupied) << c.name;
        }
    }
}

TEST(RevolverParts, EjectionDropSoundsFollowTheCasingsOut) {
    Rev r(8);
    // Three spent and two live rounds give two independent series: casings at about 0.52, 0.67 and
    // 0.82 s, and live rounds at about 0.40 and 0.55 s.
    r.load({2, 2, 2, 1, 1, 0});
    r.open_latch();
    r.sounds();
    const double t0 = r.app().time();
    r.msg("ejector", "ReloadBack");
    r.msg("ejector", "ReloadFwd");
    r.wait(1.7);
    std::vector<double> shells, rounds;
    for (const auto& e : r.sounds()) {
        if (e.sound == "Prazni") shells.push_back(e.time - t0);
        // The object is checked too, so that only the ejector's "Puni" sounds are counted.
        if (e.sound == "Puni" && e.object == "ejector") rounds.push_back(e.time - t0);
    }
    // These have to be fatal, because the lines below index both lists.
    ASSERT_EQ(shells.size(), 3u);
    ASSERT_EQ(rounds.size(), 2u);
    // Every wait ends on the first frame at or after its time, so each step may run up to one
    // frame (1/60 s) late.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_GE(shells[0], 0.52 - 1e-6);
    EXPECT_LE(shells[0], 0.52 + 2 * frame);
    EXPECT_GE(rounds[0], 0.40 - 1e-6);
    EXPECT_LE(rounds[0], 0.40 + 2 * frame);
    for (size_t i = 1; i < shells.size(); ++i) {
        EXPECT_GE(shells[i] - shells[i - 1], 0.15 - 1e-6) << i;
        EXPECT_LE(shells[i] - shells[i - 1], 0.15 + frame) << i;
    }
    EXPECT_GE(rounds[1] - rounds[0], 0.15 - 1e-6);
    EXPECT_LE(rounds[1] - rounds[0], 0.15 + frame);
    EXPECT_EQ(r.states(), std::vector<int>(6, 0));
    EXPECT_EQ(r.counter(), "0/6");
    EXPECT_FALSE(r.find("ejector")->get<gunempty>()->animRun);
}

TEST(RevolverParts, SingleActionGateEjectsOneChamber) {
    Rev r(12);
    r.load({1, 2, 0, 0, 0, 0});
    r.msg("Oroz", "TouchBegan");  // half cock: 30, chamber 2 at the gate
    r.msg("Oroz", "TouchEnded");
    r.open_latch();
    r.sounds();
    r.msg("ejector", "ReloadBack");
    r.msg("ejector", "ReloadFwd");
    r.wait(1.0);
    // Only the chamber at the gate is emptied. Chamber 1 keeps its live round although the rod
    // made a full stroke.
    EXPECT_EQ(r.states(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.g().metakint, 1);
    EXPECT_EQ(Rev::count(r.sounds(), "PrazanMetak"), 1);
    // A tap on the cylinder at half cock steps to the previous gate position: chamber 1.
    r.msg("barel3d", "TouchBegan");
    r.msg("barel3d", "TouchEnded");
    // From 30 a whole gate step wraps to 330. The live round now at the gate leaves with
    // "PunMetak", where the spent one gave "PrazanMetak".
    EXPECT_EQ(r.g().metakid, 330);
    r.msg("ejector", "ReloadBack");
    r.msg("ejector", "ReloadFwd");
    r.wait(1.0);
    EXPECT_EQ(r.states(), std::vector<int>(6, 0));
    EXPECT_EQ(r.counter(), "0/6");
    EXPECT_EQ(Rev::count(r.sounds(), "PunMetak"), 1);
}

TEST(RevolverParts, SwipesThatSpinTheSingleActionCylinder) {
    struct Case {
        glm::vec2 swipe;
        bool spins;
    };
    // Downward is negative y, and steepness decides rather than distance: {40, -30} falls 30 over
    // a length of 50 and spins, while {-95, -31.2} falls further over a length of about 100 and
    // does not. A zero swipe has no direction and must be refused.
    const Case cases[] = {{{0, -50}, true},           {{0, 50}, false},  {{60, 0}, false},
                          {{-95, -31.2f}, false},     {{40, -30}, true}, {{0, 0}, false},
                          {{-0.9f, -0.43589f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(swipe_spins(c.swipe), c.spins) << c.swipe.x << "," << c.swipe.y;

    struct Drag {
        const char* name;
        glm::vec2 move;
        bool spins;
    };
    const Drag drags[] = {
        {"down", {0, -80}, true}, {"up", {0, 80}, false}, {"sideways", {90, -10}, false}};
    for (const auto& d : drags) {
        Rev r(12);
        r.msg("Oroz", "TouchBegan");  // half cock
        r.msg("Oroz", "TouchEnded");
        r.app().shared<chamber3d>().spinTap = true;
        const glm::vec2 p = r.screen_of("barel3d");
        r.app().input().pointer_down(p);
        // A frame runs after each of press, move and release, so that the parts see the three as
        // separate steps of one drag.
        r.s.frames(1);
        // The press on the closed cylinder toggled the spin flag off; set it again as a second tap
        // would.
        r.app().shared<chamber3d>().spinTap = true;
        r.app().input().pointer_move(p + d.move);
        r.s.frames(1);
        r.app().input().pointer_up(p + d.move);
        r.s.frames(1);
        // The running routine is counted rather than the angle, one frame after release, before
        // the spin has had time to finish.
        EXPECT_EQ(r.find("barel3d")->get<chamber3d>()->routines_named("dragbarell2"),
                  d.spins ? 1u : 0u)
            << d.name;
    }
}

TEST(RevolverParts, DoubleActionSpinStopsOnAnotherChamber) {
    // Several seeds are tried because the stopping place is random; whichever it is, it must be a
    // whole chamber position other than the starting 60.
    for (int seed = 0; seed < 3; ++seed) {
        Rev r(8);
        r.app().random().seed(static_cast<uint64_t>(seed + 7));
        r.msg("barel3d", "TouchBegan");
        r.msg("barel3d", "TouchEnded");
        EXPECT_TRUE(r.app().shared<chamber3d>().spinTap);
        r.wait(1.6);
        EXPECT_FALSE(r.app().shared<chamber3d>().spinTap);
        EXPECT_NE(r.g().metakid, 60);
        EXPECT_EQ(r.g().metakid % 60, 0);
        EXPECT_GE(Rev::count(r.sounds(), "Spin1"), 1);
    }
}

TEST(RevolverParts, LoaderRefusals) {
    struct Case {
        const char* name;
        int row;
        const char* message;
        bool open;
        std::vector<int> states;
        bool inserting;
        bool accepted;
    };
    // A cartridge needs one free chamber, but a moon clip needs all six empty, so a single spent
    // casing refuses it. On the single action only the gate chamber counts: at half cock that is
    // chamber 2, so {0, 1, 0, 0, 0, 0} is refused with five chambers free.
    const Case cases[] = {
        {"cartridge, cylinder closed", 8, "DodajMetak", false, {}, false, false},
        {"cartridge, six occupied", 8, "DodajMetak", true, {1, 2, 1, 2, 1, 2}, false, false},
        {"cartridge, insert running", 8, "DodajMetak", true, {}, true, false},
        {"cartridge, room", 8, "DodajMetak", true, {1, 2, 0, 0, 0, 0}, false, true},
        {"moon, not empty", 9, "DodajMoon", true, {2, 0, 0, 0, 0, 0}, false, false},
        {"moon, empty", 9, "DodajMoon", true, {}, false, true},
        {"single action, gate chamber full",
         12,
         "DodajMetak",
         true,
         {0, 1, 0, 0, 0, 0},
         false,
         false},
    };
    for (const auto& c : cases) {
        Rev r(c.row);
        r.load(c.states);
        // The hammer goes to half cock before the gate opens, which brings chamber 2 to the gate.
        if (c.row == 12) {
            r.msg("Oroz", "TouchBegan");
            r.msg("Oroz", "TouchEnded");
        }
        if (c.open) r.open_latch();
        if (c.inserting) {
            r.msg("metakdummy", "DodajMetak");
            r.msg("metakdummy", "PrstGore");
        }
        const int before = r.g().metakint;
        r.sounds();
        const std::string part =
            std::string(c.message) == "DodajMoon" ? "Clip moon_0" : "metakdummy";
        r.msg(part, c.message);
        r.msg(part, "PrstGore");
        const auto snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "PatronOff"), c.accepted ? 0 : 1) << c.name;
        for (const auto& e : snd) {
            if (e.sound == "PatronOff") {
                // Both loaders share the refusal sound and are told apart by pitch: 1.25 for the
                // cartridge and 0.8 for the moon clip.
                EXPECT_FLOAT_EQ(e.pitch, part == "metakdummy" ? 1.25f : 0.8f) << c.name;
            }
        }
        r.wait(1.6);
        if (c.accepted) {
            EXPECT_GT(r.g().metakint, before) << c.name;
        } else if (!c.inserting) {
            EXPECT_EQ(r.g().metakint, before) << c.name;
        }
        // Accepted or refused, the loader has to release its busy flag, or later insertions would
        // be blocked.
        EXPECT_FALSE(r.app().shared<DragObjRev>().animRun) << c.name;
    }
}

TEST(RevolverParts, ToolButtonCartridgeEntersAboutPointEightSecondsAfterThePress) {
    Rev r(8);
    r.open_latch();
    const double t0 = r.app().time();
    r.msg("metakdummy", "DodajMetak");
    r.msg("metakdummy", "PrstGore");
    // The value stays at -1 if no round enters within 90 frames (1.5 s), which then fails the
    // range check.
    double entered = -1;
    for (int i = 0; i < 90 && entered < 0; ++i) {
        r.s.frames(1);
        if (r.g().metakint == 1) entered = r.app().time() - t0;
    }
    // The tolerance of 0.05 s is three frames, which covers the frame that each message runs and
    // the one-frame sampling.
    EXPECT_NEAR(entered, 0.82, 0.05);
    r.wait(0.6);
    EXPECT_FALSE(r.app().shared<DragObjRev>().animRun);
}

TEST(RevolverParts, DraggedCartridgeOutsideTheCylinderIsRefused) {
    Rev r(8);
    r.open_latch();
    // Tips are switched on first, since the last check expects the refusal to start a hint.
    r.app().shared<showTips>().tipsOn = true;
    r.sounds();
    const glm::vec2 p = r.screen_of("metakdummy");
    r.app().input().pointer_down(p);
    r.s.frames(1);
    // The release point lies 300 pixels to the right of the cartridge, away from the cylinder, so
    // letting go there counts as a miss.
    r.app().input().pointer_move(p + glm::vec2(300, 0));
    r.s.frames(3);
    r.app().input().pointer_up(p + glm::vec2(300, 0));
    r.wait(0.1);
    const auto snd = r.sounds();
    EXPECT_EQ(Rev::count(snd, "PatronOff"), 1);
    EXPECT_EQ(r.g().metakint, 0);
    EXPECT_TRUE(
        r.g().helpAnimRun);  // the hint runs: an empty closed... open cylinder gets "HelpCurve"
}

}  // namespace
}  // namespace gr::test
