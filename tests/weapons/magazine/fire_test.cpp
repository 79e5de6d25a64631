// The trigger of the magazine-fed weapons: when a touch fires, how often, and what the last
// round, the safety and unlimited ammunition do.
#include "app/SndChange.h"
#include "mag_fixture.h"

namespace gr::test {
namespace {

// Each test runs once for every row of mag_rows(), with its own freshly opened weapon; the row's
// pistol, boltback and hammer flags choose which expectations apply.
class EachMagRow : public ::testing::TestWithParam<MagRow> {};

// Follows one round through the order the weapon needs: magazine in, slide worked, safety off,
// pull. The count includes the chambered round, so a capacity of 10 reads 10 after the magazine,
// still 10 after charging, and 9 after the shot, with the next round already chambered.
TEST_P(EachMagRow, LoadsChargesAndFiresOnePull) {
    const MagRow r = GetParam();
    Mag m(r.row);
    EXPECT_EQ(m.counter(), "0/" + std::to_string(r.capacity));
    EXPECT_FALSE(m.mag().clip);
    m.magazine();
    EXPECT_TRUE(m.mag().clip);
    EXPECT_EQ(m.count(), r.capacity);
    EXPECT_FALSE(m.slide().OnceReloaded) << "inserting does not chamber";
    m.charge();
    EXPECT_TRUE(m.slide().OnceReloaded);
    m.safety_off();
    EXPECT_FALSE(m.lever().locked);
    // Reading the sounds also clears them, so the later count holds only what the pull made.
    m.sounds();
    m.pull();
    EXPECT_EQ(m.count(), r.capacity - 1);
    EXPECT_EQ(m.trig().P, 1);
    EXPECT_TRUE(m.slide().OnceReloaded);
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 1);
    EXPECT_EQ(m.counter(), std::to_string(r.capacity - 1) + "/" + std::to_string(r.capacity));
    if (r.hammer) {
        EXPECT_TRUE(m.app().shared<orozS>().cocked) << "the slide cocks the hammer again";
    }
}

// A Pistol fires once per press however long it is held; the others repeat every 0.12 s.
TEST_P(EachMagRow, HeldTriggerRate) {
    const MagRow r = GetParam();
    Mag m(r.row);
    m.ready();
    m.hold_trigger(1.2);
    m.wait(0.3);
    const int shots = r.capacity - m.count();
    if (r.pistol) {
        EXPECT_EQ(shots, 1);
        m.pull();
        // The count runs from the full magazine: one shot from the long hold plus one from the new
        // press makes 2.
        EXPECT_EQ(r.capacity - m.count(), 2) << "releasing clears the latch";
    } else {
        // At 60 frames a second 0.12 s is 7.2 frames, so a shot comes on every eighth frame; 72
        // frames held give 9 shots, and the tenth allows for a frame at either end.
        EXPECT_GE(shots, 9);
        EXPECT_LE(shots, 10);
    }
}

// The last round: a BoltBack weapon holds its slide back and the next pull only clicks.
TEST_P(EachMagRow, LastRound) {
    const MagRow r = GetParam();
    Mag m(r.row);
    m.ready();
    // The weapon is already charged, so the one round left is the chambered one and the slide
    // finds nothing to feed after the shot.
    m.set_count(1);
    m.pull();
    EXPECT_EQ(m.count(), 0);
    EXPECT_FALSE(m.slide().OnceReloaded);
    Object* slide = m.find("rel_button");
    if (r.boltback) {
        EXPECT_TRUE(m.trig().zadnjiMetak);
        EXPECT_NEAR(slide->local_position().x, m.trig().BoltPos.x, 1e-4);
        // The held slide rests 0.1 beyond its XlockMax, not at the end of its ordinary travel.
        EXPECT_NEAR(m.trig().BoltPos.x, m.slide_part()->XlockMax + 0.1f, 1e-4);
        // Not every weapon has this part; where it exists it must be hidden once the rounds are
        // gone.
        if (Object* top = m.find("MetakSarzer")) {
            EXPECT_FALSE(top->active_self());
        }
    } else {
        EXPECT_FALSE(m.trig().zadnjiMetak);
    }
    // Clears the last shot's own sound, which would otherwise break the expectation of no GunShot
    // below.
    m.sounds();
    m.pull();
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0);
    EXPECT_EQ(Mag::count_of(snd, "Locked"), 1);
    if (r.hammer) {
        EXPECT_FALSE(m.app().shared<orozS>().cocked) << "the dry pull drops the hammer";
    }
    if (r.boltback) {
        EXPECT_TRUE(m.trig().zadnjiMetak) << "a dry pull leaves the slide back";
    }
}

// Starts at count 1 because there an ordinary pull would empty the weapon and lock a BoltBack
// slide; three pulls must leave both the count and the slide as they were.
TEST_P(EachMagRow, UnlimitedAmmunitionNeverEmptiesNorLocks) {
    const MagRow r = GetParam();
    Mag m(r.row);
    m.set_switch(5, true);
    ASSERT_TRUE(m.app().shared<main_init>()._unlimitAmmo);
    m.ready();
    m.set_count(1);
    for (int i = 0; i < 3; ++i) m.pull();
    EXPECT_EQ(m.count(), 1);
    EXPECT_FALSE(m.trig().zadnjiMetak);
}

// The row's name becomes the end of the test name, so GoogleTest needs it unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Magazine, EachMagRow, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MagazineTrigger, RepeatingWeaponOnSafeDoesNothingNotEvenAClick) {
    for (int row : {4, 5}) {
        Mag m(row);
        m.magazine();
        m.charge();
        ASSERT_TRUE(m.lever().locked);
        m.sounds();
        m.hold_trigger(0.6);
        const auto snd = m.sounds();
        EXPECT_EQ(Mag::count_of(snd, "Locked"), 0) << row;
        EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0) << row;
        EXPECT_EQ(m.count(), row == 4 ? 10 : 28) << row;
    }
}

TEST(MagazineTrigger, PistolOnSafeClicksAndKeepsItsRound) {
    Mag m(1);
    m.magazine();
    m.charge();
    m.sounds();
    m.pull();
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "Locked"), 1);
    EXPECT_EQ(m.count(), 10);
    EXPECT_TRUE(m.slide().OnceReloaded);
}

// The weapon is made ready first, so only the held part can refuse the shot. The flags are raised
// one at a time, since with both up the second hold would prove nothing about the magazine.
TEST(MagazineTrigger, NoShotWhileTheSlideOrMagazineIsHeld) {
    Mag m(4);
    m.ready();
    m.slide().prstDole = true;
    m.hold_trigger(0.5);
    m.slide().prstDole = false;
    m.mag().prstDole = true;
    m.hold_trigger(0.5);
    m.mag().prstDole = false;
    EXPECT_EQ(m.count(), 10);
}

// The barrel smokes on the shot at count 1, and only when the shots since the last smoke,
// that one included, are more than max / 1.5 (10 / 1.5 = 6.67 on the Velo).
TEST(MagazineTrigger, BarrelSmokeRuleAtCountOne) {
    struct Case {
        int fired_before;
        bool smokes;
    };
    for (const Case c : {Case{5, false}, Case{6, true}}) {
        Mag m(1);
        m.ready();
        auto* smoke = m.find("smoke")->get<ParticleSystem>();
        m.trigger()->bulFired = c.fired_before;
        m.set_count(2);
        m.pull();
        EXPECT_FALSE(smoke->is_playing()) << "not at count 2";
        // Seeded again because the shot at count 2 was counted too: 5 would have become 6, and
        // this pull would make it 7 and smoke. As seeded, 5 gives 6, under 6.67, and 6 gives 7,
        // over it, which resets the tally to 0.
        m.trigger()->bulFired = c.fired_before;
        m.pull();
        EXPECT_EQ(smoke->is_playing(), c.smokes) << c.fired_before;
        EXPECT_EQ(m.trigger()->bulFired, c.smokes ? 0 : c.fired_before + 1);
    }
}

// The shot sound by theme, the theme's later sounds, and the casing landing 0.8 s later.
TEST(MagazineTrigger, ShotSoundFollowsTheTheme) {
    struct Case {
        const char* theme;
        const char* shot;
        const char* after;  // a later sound of the theme, "" for none
    };
    for (const Case c :
         {Case{"DefaulSndOn", "GunShot", ""}, Case{"MetalSndOn", "GunShotMetal", ""},
          Case{"ZombieSndOn", "GunShot", "ZombieHit"}, Case{"GlassSndOn", "GunShot", "Glass"}}) {
        Mag m(7);
        m.ready();
        const std::string t = c.theme;
        auto& th = m.app().shared<SndChange>();
        // Exactly one flag ends up set, so the default theme cannot mix with the one under test.
        th.defaultSnd = t == "DefaulSndOn";
        th.metalSnd = t == "MetalSndOn";
        th.zombieSnd = t == "ZombieSndOn";
        th.glassSnd = t == "GlassSndOn";
        m.sounds();
        m.pull();
        m.wait(0.7);
        const auto snd = m.sounds();
        EXPECT_EQ(m.count(), 29) << c.theme;
        // The sum shows that the metal shot replaces the plain one instead of playing along with
        // it.
        EXPECT_EQ(Mag::count_of(snd, "GunShot") + Mag::count_of(snd, "GunShotMetal"), 1) << c.theme;
        EXPECT_EQ(Mag::count_of(snd, c.shot), 1) << c.theme;
        if (*c.after) {
            int n = 0;
            // Matches part of the name, so several sounds of the theme may count; hence at least
            // one, not exactly one.
            for (const auto& x : snd) n += x.find(c.after) != std::string::npos;
            EXPECT_GE(n, 1) << c.theme;
        }
        EXPECT_EQ(Mag::count_of(snd, "Shells_falls"), 1) << c.theme;
        const float pitch = m.trigger()->RanRange;
        EXPECT_GE(pitch, 0.95f);
        EXPECT_LE(pitch, 1.05f);
    }
}

TEST(MagazineHammer, ToggleAndDoubleAction) {
    Mag m(7);
    auto& h = m.app().shared<orozS>();
    EXPECT_FALSE(h.cocked);
    m.msg("Oroz", "TouchBegan");
    EXPECT_TRUE(h.cocked);
    m.msg("Oroz", "TouchBegan");
    EXPECT_FALSE(h.cocked);
    // Double action: a pull with the hammer down still fires a chambered round.
    m.ready();
    // Charging has cocked the hammer, so this touch lowers it.
    m.msg("Oroz", "TouchBegan");
    ASSERT_FALSE(h.cocked);
    m.pull();
    EXPECT_EQ(m.count(), 29);
}

}  // namespace
}  // namespace gr::test
