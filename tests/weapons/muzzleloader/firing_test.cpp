// Cap, hammer, set trigger and the pull: shots, misfires, dry pulls and what survives a restart.
#include "mz_fixture.h"

namespace gr::test {
namespace {

using mz::Charge;

// Each case stops the loading one step further on: nothing, powder only, powder and ball. The cap
// goes on in all three, so the pull has something to strike; it has to burn the cap and drop the
// hammer while powder, ball and rammed stay as they were.
TEST(MuzzleLoaderFiring, MisfireOnAnIncompleteChargeFiresTheCapAndKeepsTheCharge) {
    struct Case {
        const char* name;
        bool powder, ball, ram;
    };
    const Case cases[] = {{"no powder", false, false, false},
                          {"no ball", true, false, false},
                          {"not rammed", true, true, false}};
    for (int row : rows()) {
        for (const auto& c : cases) {
            Mz m(row);
            m.turn();
            if (c.powder) m.powder();
            if (c.ball) m.ball();
            if (c.ram) m.ram();
            // Laid down through the flag because ReloadBack is refused while a ball sits unrammed.
            // In the last case turn() would leave the weapon upright.
            m.app().shared<rifleRotate>().musketRot = false;
            // The cap is refused with the hammer down, so the first tap goes to half cock, the cap
            // follows, and the second tap goes to full cock.
            m.cock(), m.cap(), m.cock();
            if (m.pistol()) m.set();
            // Taken after the cap is on and before the pull, so the comparison below covers only
            // what the pull changed.
            const Charge was = m.charge();
            m.sounds();
            m.pull();
            m.wait(1.0);  // the spent cap and the ball back in their places
            const auto snd = m.sounds();
            EXPECT_EQ(Mz::count(snd, "GunShot"), 0) << row << " " << c.name;
            EXPECT_EQ(Mz::count(snd, "Capfire"), 1) << row << " " << c.name;
            EXPECT_EQ(Mz::count(snd, "Locked"), 1) << row << " " << c.name;
            const Charge now = m.charge();
            EXPECT_FALSE(now.cap) << row << " " << c.name;
            EXPECT_FALSE(m.hammer().cocked) << row << " " << c.name;
            EXPECT_EQ(now.powder, was.powder) << row << " " << c.name;
            EXPECT_EQ(now.ball, was.ball) << row << " " << c.name;
            EXPECT_EQ(now.rammed, was.rammed) << row << " " << c.name;
            // The spent cap is moved back under capHome rather than left on the weapon. The check
            // comes about 1.9 s after the release: 0.9 s inside pull() and the 1.0 s above.
            EXPECT_EQ(m.find("Kapisla")->parent(), m.find("capHome")) << row << " " << c.name;
        }
    }
}

// Checks that a misfire can be recovered without starting over: the kept powder and ball are
// rammed, a new cap goes on, and the same charge fires once.
TEST(MuzzleLoaderFiring, AMisfireThenANewCapAndCompletedChargeFire) {
    for (int row : rows()) {
        Mz m(row);
        m.turn(), m.powder(), m.ball();
        m.app().shared<rifleRotate>().musketRot = false;
        m.cock(), m.cap(), m.cock();
        if (m.pistol()) m.set();
        m.pull();  // not rammed: the cap only
        // Only the ramming is missing, so neither powder nor ball is added again. The first turn
        // raises the weapon for the rod; the second is accepted because the ball is now rammed.
        m.turn(), m.ram(), m.turn();
        // The misfire dropped the hammer and used the cap, and a pull also unsets the pistol's set
        // trigger, so all of these steps are repeated.
        m.cock(), m.cap(), m.cock();
        if (m.pistol()) m.set();
        // Drops the sounds of the misfire and the reloading, leaving the second pull alone to be
        // counted.
        m.sounds();
        m.pull();
        EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1) << row;
        EXPECT_FALSE(m.charge().powder) << row;
    }
}

TEST(MuzzleLoaderFiring, NoCapOnlyClicksAndTheHammerFalls) {
    for (int row : rows()) {
        Mz m(row);
        m.turn(), m.powder(), m.ball(), m.ram(), m.turn();
        // Half cock, then full cock, with no cap put on in between. Everything else is ready, so
        // the missing cap is the one thing that can stop the shot.
        m.cock(), m.cock();
        if (m.pistol()) m.set();
        m.sounds();
        m.pull();
        const auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "Locked"), 1) << row;
        EXPECT_EQ(Mz::count(snd, "Capfire") + Mz::count(snd, "GunShot"), 0) << row;
        EXPECT_FALSE(m.hammer().cocked) << row;
        const Charge c = m.charge();
        // A pull without a cap uses up nothing: powder, ball and ramming are still there for the
        // next try.
        EXPECT_TRUE(c.powder && c.ball && c.rammed) << row;
    }
}

TEST(MuzzleLoaderFiring, HalfCockPullMovesOnlyTheTrigger) {
    for (int row : rows()) {
        Mz m(row);
        m.load_and_ready();
        // Half cock is written into the shared state because tapping cannot get there from here: a
        // tap at full cock leaves the hammer at full cock. Both flags are changed, since the two
        // are not true together.
        m.app().shared<orozFlint>().cocked = false;
        m.app().shared<orozFlint>().halfCocked = true;
        if (m.pistol()) m.set();
        m.sounds();
        m.pull();
        const auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "GunShot") + Mz::count(snd, "Capfire"), 0) << row;
        // The cap still on and the hammer still at half cock show that the pull did not let the
        // hammer fall.
        EXPECT_TRUE(m.charge().cap) << row;
        EXPECT_TRUE(m.hammer().halfCocked) << row;
    }
}

TEST(MuzzleLoaderFiring, CapWithTheHammerDownIsRefused) {
    for (int row : rows()) {
        Mz m(row);
        // The refusal is expected to show a hint as well as sound, so tips are switched on before
        // the cap is tried.
        m.tips(true);
        m.sounds();
        m.msg("Kapisla", "StaviKapislu");
        m.wait(0.8);
        EXPECT_FALSE(m.charge().cap) << row;
        EXPECT_EQ(Mz::count(m.sounds(), "PatronOff"), 1) << row;
        ASSERT_NE(m.hint(), nullptr) << row;
        // The expected place is read from the component, so moving the hint in the weapon's data
        // does not break the test.
        const glm::vec2 want = m.find("Kapisla")->get<DragCap>()->helpPosDecocked;
        EXPECT_NEAR(m.hint_at().x, want.x, 1e-3) << row;
        // A second cap on a capped nipple is refused as well.
        m.cock(), m.cap();
        m.sounds();
        m.msg("Kapisla", "StaviKapislu");
        // Read after the single frame that msg() runs, without a further wait, so the refusal has
        // to sound at once.
        EXPECT_EQ(Mz::count(m.sounds(), "PatronOff"), 1) << row;
    }
}

// One weapon goes through all three taps, so each row starts from the state the row before it
// left. The half flag has to clear when the full flag comes on.
TEST(MuzzleLoaderFiring, HammerGoesDownHalfFullAndStaysUntilAPull) {
    Mz m(kMusket);
    struct Step {
        bool half, full;
        const char* sound;
    };
    // From down, the first tap gives half cock and the second full cock. The third changes neither
    // flag and sounds cockOFF instead of cock.
    const Step steps[] = {{true, false, "cock"}, {false, true, "cock"}, {false, true, "cockOFF"}};
    for (const auto& s : steps) {
        m.sounds();
        m.cock();
        EXPECT_EQ(m.hammer().halfCocked, s.half);
        EXPECT_EQ(m.hammer().cocked, s.full);
        EXPECT_EQ(Mz::count(m.sounds(), s.sound), 1) << s.sound;
    }
}

// Follows one pistol charge through three pulls: unset at full cock, set at half cock, and set at
// full cock. The first two must not use up the charge, because the third fires it without
// reloading.
TEST(MuzzleLoaderFiring, SetTriggerAsksForItsHintAndIsUnsetByAnyPull) {
    Mz m(kPistol);
    m.tips(true);
    ASSERT_TRUE(m.find("trigger")->get<triggerFlint>()->setTriggerBool);
    m.load_and_ready();
    // A reference to the live shared state, so the later checks of st see what the pulls and
    // touches have changed.
    auto& st = m.app().shared<setTrigger>();
    // load_and_ready() has already set the trigger of the pistol. It is cleared here to get a
    // weapon that is complete but unset.
    st.isSet = false;
    m.sounds();
    m.pull();
    EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 0);
    // The refused pull leaves the hammer up, and the hint points at the set trigger's place, which
    // is stored with the powder flask's component.
    EXPECT_TRUE(m.hammer().cocked);
    ASSERT_NE(m.hint(), nullptr);
    EXPECT_NEAR(m.hint_at().x, m.find("Barut")->get<DragBarut>()->setTrigPos.x, 1e-3);
    m.wait(2.0);
    // Set, then a pull at half cock (a dry pull): unset again.
    m.set();
    EXPECT_TRUE(st.isSet);
    m.sounds();
    m.msg("SetOkidac", "TouchBegan");  // already set: only its stop
    m.msg("SetOkidac", "TouchEnded");
    EXPECT_EQ(Mz::count(m.sounds(), "Off"), 1);
    m.app().shared<orozFlint>().cocked = false;
    m.app().shared<orozFlint>().halfCocked = true;
    m.pull();
    EXPECT_FALSE(st.isSet);
    // Set and fired: unset after the shot.
    m.cock(), m.set();
    m.sounds();
    m.pull();
    EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1);
    EXPECT_FALSE(st.isSet);
}

// The musket has no SetOkidac object, so a set() on it would fail the assertion in msg(); this is
// why the shared tests call set() for the pistol alone. With isSet already true, a musket pull is
// not held back for want of setting.
TEST(MuzzleLoaderFiring, MusketHasNoSetTriggerAndCountsAsSet) {
    Mz m(kMusket);
    EXPECT_FALSE(m.find("trigger")->get<triggerFlint>()->setTriggerBool);
    EXPECT_EQ(m.find("SetOkidac"), nullptr);
    EXPECT_TRUE(m.app().shared<setTrigger>().isSet);
}

TEST(MuzzleLoaderFiring, UnlimitedAmmunitionFiresEveryFullCockPullAndClearsTheCharge) {
    for (int row : rows()) {
        Mz m(row);
        m.set_switch(5, true);
        open_gun_view(m.app(), row);  // the rig takes the switch when it is set up
        m.wait(0.6);
        EXPECT_EQ(m.counter(), "1/1") << row;
        // Written once, before the loop. Pull 0 starts with powder and clears it; pulls 1 and 2
        // start with powdered false and still have to fire, which shows that the charge is not
        // asked for.
        m.app().shared<DragBarut>().powdered = true;
        for (int i = 0; i < 3; ++i) {
            // Each shot drops the hammer, so both taps are needed before every pull even with
            // unlimited ammunition.
            m.cock(), m.cock();
            if (m.pistol()) m.set();
            m.sounds();
            m.pull();
            EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1) << row << " pull " << i;
            EXPECT_FALSE(m.charge().powder) << row;
        }
        // After three shots the counter has not moved, where an ordinary shot takes it from 1/1 to
        // 0/1.
        EXPECT_EQ(m.counter(), "1/1") << row;
    }
}

TEST(MuzzleLoaderFiring, NoPullWhileAFingerIsOnALoadingPart) {
    for (int row : rows()) {
        Mz m(row);
        m.load_and_ready();
        // Stands in for a finger resting on the ball. The pull has to be ignored completely: no
        // shot, and the hammer still at full cock.
        m.app().shared<DragBall>().prstDole = true;
        m.sounds();
        m.pull();
        EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 0) << row;
        EXPECT_TRUE(m.hammer().cocked) << row;
        m.app().shared<DragBall>().prstDole = false;
        // The same pull with the flag cleared fires without reloading, so the blocked one used up
        // neither cap nor charge.
        m.pull();
        EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1) << row;
    }
}

TEST(MuzzleLoaderFiring, HalfCockSurvivesLeavingAndReentering) {
    for (int row : rows()) {
        Mz m(row);
        m.cock();
        ASSERT_TRUE(m.hammer().halfCocked);
        // Opens the same row again on the same app, so what is checked is the state that lasts
        // from one visit to the next.
        open_gun_view(m.app(), row);
        m.wait(0.6);
        EXPECT_TRUE(m.hammer().halfCocked) << row;
        EXPECT_FALSE(m.hammer().cocked) << row;
        // The hammer is drawn at half cock and the next tap brings it to full cock.
        m.cock();
        EXPECT_TRUE(m.hammer().cocked) << row;
    }
}

TEST(MuzzleLoaderFiring, AFingerHeldWhenTheViewChangesWeaponDoesNotBlockTheNextOne) {
    // A finger on a loading part blocks the trigger; leaving for the other muzzle-loader with it
    // held must not carry the block over.
    const char* parts[] = {"Barut", "MetakZrno", "Kapisla", "Sipka", "SetOkidac"};
    // Nine runs in all: five parts on the pistol and four on the musket.
    for (int row : rows()) {
        for (const char* part : parts) {
            Mz m(row);
            if (!m.find(part)) continue;  // the musket has no set trigger
            const glm::vec2 at = m.screen_of(part);
            m.app().input().pointer_down(at);
            m.s.frames(2);
            // Moved while held, so the part is in the middle of a drag, and not merely touched,
            // when the view changes.
            m.app().input().pointer_move(at + glm::vec2(40, -30));
            m.s.frames(2);
            const int other = row == kPistol ? kMusket : kPistol;
            open_gun_view(m.app(), other);
            m.s.frames(3);
            // The finger is lifted three frames after the other weapon's view was opened, at the
            // place it was dragged to. The release therefore arrives in the new view and not in
            // the one where the touch began.
            m.app().input().pointer_up(at + glm::vec2(40, -30));
            m.wait(0.6);
            // The fixture has to follow the view, because pistol() answers from row.
            m.row = other;
            auto& a = m.app();  // a whole charge, cocked and set
            // These are the six flags ready_by_flags() sets. The loading steps are skipped, so
            // that a missing shot points to a block carried over and not to a step that was
            // refused.
            a.shared<DragBarut>().powdered = a.shared<DragBall>().zrnoIn = true;
            a.shared<sipkaFlint>().rodRammed = a.shared<DragCap>().capOn = true;
            a.shared<orozFlint>().cocked = a.shared<setTrigger>().isSet = true;
            m.sounds();
            m.pull();
            EXPECT_EQ(Mz::count(m.sounds(), "GunShot"), 1) << row << " " << part;
        }
    }
}

TEST(MuzzleLoaderFiring, ShotSoundByThemeWithItsAfterSoundsInTime) {
    struct After {
        const char* prefix;
        double delay;  // after the shot sound
    };
    struct Case {
        const char* theme;
        const char* shot;
        std::vector<After> after;
    };
    const Case cases[] = {{"default", "GunShot", {}},
                          {"metal", "GunShotMetal", {}},
                          {"zombie", "GunShot", {{"ZombieHit", 0.25}, {"ZombieAct", 0.35}}},
                          {"glass", "GunShot", {{"Glass", 0.15}}}};
    for (int row : rows()) {
        Mz m(row);
        const std::string calibre =
            row == kMusket ? "sounds/shots/shot_58bp" : "sounds/shots/shot_45bp";
        for (const auto& c : cases) {
            auto& th = m.app().shared<SndChange>();
            const std::string t = c.theme;
            // Exactly one of the four flags is true in each case. All four are written every time
            // because the same app runs through all the themes.
            th.defaultSnd = t == "default", th.metalSnd = t == "metal";
            th.zombieSnd = t == "zombie", th.glassSnd = t == "glass";
            // The charge as the loading order leaves it (the order itself is tested above).
            m.ready_by_flags();
            m.sounds();
            m.pull();
            m.wait(1.0);  // the spent cap and the ball back in their places
            const auto snd = m.sounds();
            const std::string shot = c.shot;
            // The sum shows that a single shot was heard, and the next check that it was the one
            // for the theme. Metal replaces GunShot and does not play on top of it.
            EXPECT_EQ(Mz::count(snd, "GunShot") + Mz::count(snd, "GunShotMetal"), 1) << row << t;
            EXPECT_EQ(Mz::count(snd, shot), 1) << row << " " << t;
            EXPECT_FALSE(m.charge().powder) << row << " " << t;  // fired all the same
            double at = -1;
            for (const auto& e : snd) {
                if (e.sound == shot) at = e.time;
                // The calibre's own black-powder shot; after it only the theme's after-sounds
                // (no second shot inside them) and the lock's own sounds.
                const bool is_shot = e.sound.rfind("GunShot", 0) == 0;
                // rfind with position 0 matches only at the start of the name, so ZombieHit and
                // ZombieAct both count as after-sounds.
                const bool after =
                    e.sound.rfind("Zombie", 0) == 0 || e.sound.rfind("Glass", 0) == 0;
                // The pistol's shot in the metal theme needs a clip beginning with
                // sounds/shots/shot_45bp_metal, and in the others one beginning with
                // sounds/shots/shot_45bp. A ZombieHit needs sounds/theme/, and whatever is left
                // needs sounds/muzzleloader/.
                const std::string want = is_shot ? calibre + (t == "metal" ? "_metal" : "")
                                         : after ? std::string("sounds/theme/")
                                                 : std::string("sounds/muzzleloader/");
                EXPECT_EQ(e.clip.rfind(want, 0), 0u)
                    << row << " " << t << " " << e.sound << " " << e.clip;
            }
            for (const auto& a : c.after) {
                int n = 0;
                for (const auto& e : snd) {
                    if (e.sound.rfind(a.prefix, 0) != 0) continue;
                    ++n;
                    // The delay counts from the shot's own event, not from the touch. With the
                    // shot at 2.00 s, ZombieHit may come from 2.21 to 2.29 s and ZombieAct from
                    // 2.31 to 2.39 s.
                    EXPECT_NEAR(e.time - at, a.delay, 0.04) << row << " " << t << " " << a.prefix;
                }
                EXPECT_EQ(n, 1) << row << " " << t << " " << a.prefix;
            }
        }
    }
}

TEST(MuzzleLoaderFiring, SlowMotionLowersTheShotOnceByItsSpeed) {
    for (int row : rows()) {
        Mz m(row);
        m.s.st().set_float("slider", 10.0f);  // half speed
        m.set_switch(5, false);               // the settings applied again
        ASSERT_FLOAT_EQ(m.app().time_scale(), 0.5f);
        m.ready_by_flags();
        m.sounds();
        m.pull();
        int shots = 0;
        for (const auto& e : m.sounds()) {
            if (e.sound != "GunShot") continue;
            ++shots;
            // At half speed the pitch may vary by 5 percent around 0.5, so from 0.475 to 0.525.
            // Applying the slow motion twice would give about 0.25 and fail here; not applying it
            // would give about 1.
            EXPECT_GE(e.pitch, 0.5 * 0.95 - 1e-4) << row;
            EXPECT_LE(e.pitch, 0.5 * 1.05 + 1e-4) << row;
        }
        EXPECT_EQ(shots, 1) << row;
    }
}

TEST(MuzzleLoaderFiring, AdvertAfterTheFourthShot) {
    Mz m(kMusket);
    for (int i = 0; i < 4; ++i) {
        // A shot clears the charge and drops the hammer with the weapon lying, so every round goes
        // through the full loading order again, starting with the turn upright.
        m.load_and_ready();
        m.pull();
    }
    EXPECT_EQ(m.app().shared<triggerFlint>().P, 0);
}

}  // namespace
}  // namespace gr::test
