// The belt-fed machine gun: automatic and single fire by the selector, the refusals, the belt
// display against the count, and the belt running out.
#include <cmath>
#include <set>

#include "platform/core/sprite.h"
#include "rig/malfunction.h"
#include "support/session_run.h"
#include "weapons/machinegun/gatlingtrigger.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/mag_fixture.h"

namespace gr::test {
namespace {

constexpr int kMG = 13;

struct MG : Mag {
    MG() : Mag(kMG) {}
    gatlingtrigger* gun() { return find("trigger")->get<gatlingtrigger>(); }
    gatlingtrigger::Shared& g() { return app().shared<gatlingtrigger>(); }
    kalasLock::Shared& sel() { return app().shared<kalasLock>(); }
    bool drawn(int k) {
        Object* o = find("MetakR" + std::to_string(k));
        auto* s = o ? o->get<SpriteRenderer>() : nullptr;
        return s && s->enabled();
    }
    int belt_shown() {
        int n = 0;
        for (int k = 1; k <= gatlingtrigger::kBelt; ++k) n += drawn(k);
        return n;
    }
    // The highest cartridge drawn, 0 for none.
    int belt_top() {
        for (int k = gatlingtrigger::kBelt; k >= 1; --k)
            if (drawn(k)) return k;
        return 0;
    }
};

TEST(MachineGun, OpensAsTheFourteenthWeaponWithAFullBeltAndNoBox) {
    MG m;
    EXPECT_EQ(m.counter(), "0/50");
    EXPECT_FALSE(m.mag().clip);
    EXPECT_EQ(m.belt_shown(), 50);
    EXPECT_TRUE(m.sel().locked);
}

TEST(MachineGun, HeldTriggerFiresAtItsRateInAutomatic) {
    MG m;
    m.ready();
    ASSERT_EQ(m.count(), 50);
    ASSERT_TRUE(m.sel().auto_);
    m.sounds();
    m.hold_trigger(1.0);
    const auto snd = m.sounds();
    const int shots = 50 - m.count();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), shots);
    // fireRate 0.085 s at 60 frames a second: a shot every sixth frame.
    EXPECT_GE(shots, 9);
    EXPECT_LE(shots, 12);
    EXPECT_EQ(m.g().P, shots);
}

// A burst sounds like one gun, not a loop: every shot is another version of the recorded shot
// than the one before it, at least four of them take turns, and the interval between shots
// wanders (about 3 %, so at 60 frames a second some shots come a frame sooner).
TEST(MachineGun, ABurstVariesItsShotsAndItsRhythm) {
    MG m;
    m.ready();
    m.app().events().clear();
    m.hold_trigger(3.0);
    std::vector<int> versions;
    std::vector<double> times;
    for (const auto& e : m.app().events().take())
        if (e.value("type", "") == "sound" && e.value("sound", "") == "GunShot") {
            versions.push_back(e.value("variant", 0));
            times.push_back(e.value("time", 0.0));
        }
    ASSERT_GE(versions.size(), 25u);
    std::set<int> used(versions.begin(), versions.end());
    EXPECT_GE(used.size(), 4u) << "versions of the shot heard";
    for (size_t i = 1; i < versions.size(); ++i)
        EXPECT_NE(versions[i], versions[i - 1]) << "shots " << i << " and " << i + 1;
    std::set<long> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.insert(std::lround((times[i] - times[i - 1]) * 1000));
    EXPECT_GE(gaps.size(), 2u) << "every interval the same";
}

TEST(MachineGun, NoShotOnSafeNorWhileTheSelectorWaitsForItsSwipe) {
    {
        MG m;
        m.magazine();
        m.charge();
        m.sounds();
        m.hold_trigger(0.6);
        const auto snd = m.sounds();
        EXPECT_EQ(m.count(), 50);
        EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0);
        EXPECT_EQ(Mag::count_of(snd, "Locked"), 1) << "the safety's refusal click";
    }
    {
        MG m;
        m.ready();
        m.sel().down = true;  // a press on the selector without its swipe yet
        m.sounds();
        m.hold_trigger(0.6);
        EXPECT_EQ(m.count(), 50);
        EXPECT_TRUE(m.sounds().empty() || Mag::count_of(m.sounds(), "GunShot") == 0);
    }
    {
        // Nothing loaded: one click for each of no round chambered, no box, an empty count
        // and the safety.
        MG m;
        m.sounds();
        m.hold_trigger(0.2);
        EXPECT_EQ(Mag::count_of(m.sounds(), "Locked"), 4);
    }
}

TEST(MachineGun, SingleShotOncePerPress) {
    MG m;
    m.ready();
    // Selector from automatic down to single shot by a swipe; the safety stays off.
    const glm::vec2 at = m.screen_of("lock");
    m.app().input().pointer_down(at);
    m.s.frames(1);
    m.app().input().pointer_move(at + glm::vec2(0, -60));
    m.s.frames(1);
    m.app().input().pointer_up(at + glm::vec2(0, -60));
    m.s.frames(2);
    ASSERT_TRUE(m.sel().semi);
    ASSERT_FALSE(m.lever().locked);
    m.hold_trigger(0.8);
    EXPECT_EQ(m.count(), 49);
    m.hold_trigger(0.8);
    EXPECT_EQ(m.count(), 48);
}

// Back while the fire button holds the trigger: the next gun view's first press is a first
// press again, with the trigger's stroke and a refusal click for each of the four reasons.
TEST(MachineGun, ATriggerHeldAcrossBackIsReleasedWithTheRig) {
    MG m;
    std::ostringstream out, err;
    Session session(m.app(), out);
    add_app_commands(session);
    auto run = [&](const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(session.run(in, err), 0) << err.str();
    };
    run("row 13\nwait 0.5\ntool 1 press\nwait 0.3\nback\nwait 0.3\nrow 13\nwait 0.6\n");
    EXPECT_FALSE(m.g().pressed) << "the press went with the rig";
    run("tool 1 release\nwait 0.2\n");
    m.app().events().clear();
    run("tool 1 press\nwait 0.2\ntool 1 release\nwait 0.2\n");
    int strokes = 0, clicks = 0;
    for (const auto& e : m.app().events().take()) {
        strokes += e.value("type", "") == "clip" && e.value("clip", "") == "trigger_back";
        clicks += e.value("type", "") == "sound" && e.value("sound", "") == "Locked" &&
                  e.value("kind", "") != "stop";
    }
    EXPECT_EQ(strokes, 1);
    EXPECT_EQ(clicks, 4);
}

TEST(MachineGun, BeltFollowsTheCountWithTheShortBeltsGap) {
    MG m;
    m.ready();
    for (int n : {50, 49, 30, 24, 13, 2, 1}) {
        m.set_count(n);
        m.s.frames(1);
        EXPECT_EQ(m.belt_top(), n) << n;
    }
    m.gun()->shortRed = true;
    m.gun()->redenikOn();
    m.set_count(50);
    m.s.frames(1);
    for (int k = 14; k <= 23; ++k) EXPECT_FALSE(m.drawn(k)) << k;
    EXPECT_TRUE(m.drawn(13));
    EXPECT_TRUE(m.drawn(24));
    EXPECT_EQ(m.belt_shown(), 40);
}

TEST(MachineGun, TheLastCartridgeDropsTheBoxAndTheBeltShowsFullAgain) {
    MG m;
    m.ready();
    m.set_count(1);
    m.s.frames(1);
    m.g().P = 99;
    m.hold_trigger(0.05);
    EXPECT_EQ(m.count(), 0);
    EXPECT_FALSE(m.mag().clip);
    EXPECT_FALSE(m.slide().OnceReloaded);
    EXPECT_FALSE(m.drawn(1));
    m.wait(0.8);
    EXPECT_EQ(m.belt_shown(), 50);
    EXPECT_EQ(m.s.host->count("reklama_Home_NoAdmob"), 1) << "100 shots >= twice the belt";
    EXPECT_EQ(m.g().P, 0);
    // A fresh box gives a full belt; the charging handle must be worked again.
    m.magazine();
    EXPECT_EQ(m.count(), 50);
    m.charge();
    m.hold_trigger(0.3);
    EXPECT_LT(m.count(), 50);
}

// scripts/machinegun_row13.session: box in, charged, off safe, a short burst by the tool button,
// a longer one on the trigger, the rest of the belt until it runs out, a fresh box and a burst.
TEST(MachineGun, ScriptedSessionFiresTheBeltInBurstsAndReloads) {
    MG m;
    const SessionOutput run = run_session_on(m.app(), "scripts/machinegun_row13.session");
    struct Want {
        int count;
        bool clip, chambered;
    };
    // At 10 shots a second: 0.6 s held is 7 shots counting the first, 0.8 s is 9.
    const Want want[] = {{0, false, false}, {50, true, true},  {43, true, true},
                         {34, true, true},  {0, false, false}, {43, true, true}};
    ASSERT_EQ(run.dumps.size(), std::size(want));
    for (size_t i = 0; i < run.dumps.size(); ++i) {
        const auto& sh = run.dumps[i]["shared"];
        SCOPED_TRACE("dump " + std::to_string(i));
        EXPECT_EQ(run.dumps[i]["texts"].value("txt_bullets_num", ""),
                  std::to_string(want[i].count) + "/50");
        EXPECT_EQ(sh["bulletsNo"]["Bullets"].get<int>(), want[i].count);
        EXPECT_EQ(sh["clip_script"]["clip"].get<bool>(), want[i].clip);
        EXPECT_EQ(sh["gizmo"]["OnceReloaded"].get<bool>(), want[i].chambered);
    }
    EXPECT_EQ(run.sound_count("GunShot"), 57);
    EXPECT_EQ(run.sound_count("Shells_falls"), 50) << "the cases of the first belt have landed";
    EXPECT_EQ(run.screenshots.size(), 3u);
    EXPECT_EQ(m.belt_top(), 43) << "the belt left after the last burst";
}

// Random presses, swipes and tool buttons for ten simulated minutes, checking every frame that
// the belt drawn ends at the count (the display may trail the count by one frame).
void random_belts(double seconds, bool malfunctions) {
    MG m;
    m.app().events().set_enabled(false);
    if (malfunctions) {
        m.set_switch(rig::kMalfunctionSwitch, true);
        m.set_switch(rig::kTrainingRateSwitch, true);
        m.ready();  // box in, charged, off safe: the random presses fire from the first
    }
    int lag = 0, fired = 0, last = 0;
    bool was_in = false;
    double out_at = -1.0;
    auto frames = [&](int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            m.s.frames(1);
            const int c = m.count();
            ASSERT_GE(c, 0);
            ASSERT_LE(c, 50);
            if (c < last) fired += last - c;
            last = c;
            const bool in = m.mag().clip;
            if (was_in && !in) out_at = m.app().time();
            was_in = in;
            // With the box in, the belt ends at the count. A box taken out shows the whole belt
            // again only 0.75 s later, so one put back sooner shows the old belt until then.
            const bool refilling = m.app().time() - out_at < 0.8;
            const bool ok = !in || c < 1 || refilling || m.belt_top() == c;
            lag = ok ? 0 : lag + 1;
            ASSERT_LE(lag, 1) << "count " << c << " belt top " << m.belt_top() << " at "
                              << m.app().time();
            // The bolt stopped forward has nothing live chambered.
            if (rig::in_malfunction(m.app())) {
                ASSERT_FALSE(m.slide().OnceReloaded) << m.app().time();
            }
        }
    };
    // The trigger three times as often as the other parts: the soak is to fire whole belts.
    m.random_touch(1313, {"trigger", "rel_button", "lock", "clip", "trigger", "trigger"}, seconds,
                   frames);
    EXPECT_GT(fired, 100 * seconds / 600.0) << "the soak fires whole belts";
    if (malfunctions) {
        EXPECT_GT(rig::malfunctions(m.app()).stoppages, 0);
    }
}

TEST(MachineGun, RandomTouchTenMinutesBeltMatchesTheCount) {
    random_belts(600.0, false);
}

// Stoppages at the training rate: the belt and the count hold through every one.
TEST(MachineGun, RandomTouchThreeMinutesWithMalfunctions) {
    random_belts(180.0, true);
}

}  // namespace
}  // namespace gr::test
