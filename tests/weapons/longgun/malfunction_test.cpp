// The pump and lever guns' stoppages, each forced on both guns and cleared by tool button 2 and
// by hand (the pump dragged, the lever swiped): the shot goes, the stoppage holds as the action
// opens, the action will not close until it is worked again, a push closed too early is refused
// with the trigger's click, the counts stay true and the gun fires at the end.
#include <cmath>

#include "lg_fixture.h"
#include "rig/malfunction.h"
#include "rig/readiness.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

using rig::Malfunction;

struct Case {
    int row;
    Malfunction kind;
    bool by_hand;
};

std::string name_of(const Case& c) {
    return std::string(c.row == kBrask ? "Brask_" : "Ostra_") +
           std::string(rig::malfunction_name(c.kind)) + (c.by_hand ? "_ByHand" : "_ByTool");
}

// The action opened or closed as the case works it.
void work(LongGun& g, const Case& c, bool open) {
    if (!c.by_hand) {
        g.run(open ? "tool 2 press" : "tool 2 release");
        g.wait(0.4);
    } else if (c.row == kBrask) {
        // Pulled back and held; let go, the pump springs forward.
        if (open) {
            g.drag_along("rel_button", -1.6f, 0.4, false);
            g.wait(0.1);
        } else {
            g.run("release");
            g.wait(0.5);
        }
    } else {
        g.run(open ? "drag rel_button 1.5 0 0.1" : "drag rel_button -1.5 0 0.1");
        g.run("release");
        g.wait(0.3);
    }
}

class LongGunMalfunction : public ::testing::TestWithParam<Case> {};

TEST_P(LongGunMalfunction, HoldsAsTheActionOpensAndClearsOnlyWhenWorkedAgain) {
    const Case c = GetParam();
    LongGun g(c.row);
    g.safety_off();
    g.load(3);
    g.cycle();
    ASSERT_TRUE(g.action().OnceReloaded);
    ASSERT_EQ(g.bullets(), 3);
    auto& st = rig::malfunctions(g.app());
    st.forced = c.kind;
    if (c.row == kOstra) g.cock();
    g.sounds();
    g.pull();
    auto snd = g.sounds();
    EXPECT_EQ(LongGun::count(snd, "GunShot"), 1) << "the shot itself goes";
    EXPECT_EQ(g.bullets(), 2);
    EXPECT_EQ(st.active, Malfunction::none) << "nothing shows until the action is worked";

    // Opened: the stoppage holds. The next shell is out of the tube, not chambered, counted.
    work(g, c, true);
    ASSERT_EQ(st.active, c.kind);
    EXPECT_EQ(g.bullets(), 2);
    EXPECT_FALSE(g.action().OnceReloaded);
    EXPECT_TRUE(g.drawn("metakCev")) << "the shell on the lifter";
    if (c.kind == Malfunction::extract) {
        EXPECT_TRUE(g.drawn("Caura")) << "the hull stays in the chamber";
    } else {
        EXPECT_FALSE(g.drawn("Caura")) << "the case went out";
        EXPECT_NEAR(std::remainder(g.find("metakCev")->local_euler().z, 360.0f), -24.0f, 0.5f);
    }
    auto r = rig::read_readiness(g.app());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, "open");
    EXPECT_EQ(r->rounds, 1) << "the shell on the lifter is not in the tube";
    EXPECT_EQ(r->chamber, c.kind == Malfunction::extract ? "spent" : "empty");
    const std::string text = rig::readiness_text(*r);
    EXPECT_NE(text.find("Malfunction: " + std::string(rig::malfunction_label(c.kind))),
              std::string::npos)
        << text;
    if (c.row == kOstra) {
        int shown = 0;
        for (const char* t : shotguntrigger::kTube) shown += g.drawn(t);
        EXPECT_EQ(shown, 1) << "the see-through tube shows the one round left in it";
    }

    // Closed too early: refused with the click, the action stays open short of closing.
    work(g, c, false);
    snd = g.sounds();
    EXPECT_GE(LongGun::count(snd, "Locked"), 1);
    EXPECT_EQ(st.active, c.kind);
    EXPECT_EQ(st.done, 0u);
    EXPECT_FALSE(g.action().OnceReloaded);
    if (c.row == kBrask) {
        EXPECT_NEAR(g.find("rel_button")->local_position().x, 0.35f * -1.4f, 0.02f)
            << "the pump stopped short";
    } else {
        EXPECT_TRUE(g.action().leverOpen) << "the lever stays open";
    }
    EXPECT_EQ(g.bullets(), 2);

    // Blocked: the trigger clicks.
    if (c.row == kOstra) g.cock();
    g.sounds();
    g.pull();
    snd = g.sounds();
    EXPECT_EQ(LongGun::count(snd, "GunShot"), 0);
    EXPECT_GE(LongGun::count(snd, "Locked"), 1);

    // Worked fully: open, then close.
    work(g, c, true);
    EXPECT_EQ(st.active, c.kind);
    EXPECT_EQ(st.done, 1u);
    EXPECT_FALSE(g.drawn("Caura")) << "the hull is out";
    work(g, c, false);
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_TRUE(g.action().OnceReloaded);
    EXPECT_EQ(g.bullets(), 2);
    EXPECT_NEAR(std::remainder(g.find("metakCev")->local_euler().z, 360.0f), 0.0f, 0.5f);
    if (c.row == kBrask) {
        g.wait(0.4);
        EXPECT_NEAR(g.find("rel_button")->local_position().x, 0.0f, 0.02f) << "home";
    }
    r = rig::read_readiness(g.app());
    EXPECT_EQ(r->action, "closed");
    EXPECT_EQ(r->chamber, "live");

    if (c.row == kOstra) g.cock();
    g.sounds();
    g.pull();
    snd = g.sounds();
    EXPECT_EQ(LongGun::count(snd, "GunShot"), 1);
    EXPECT_EQ(g.bullets(), 1);
}

INSTANTIATE_TEST_SUITE_P(LongGuns, LongGunMalfunction,
                         ::testing::Values(Case{kBrask, Malfunction::short_stroke, false},
                                           Case{kBrask, Malfunction::extract, false},
                                           Case{kBrask, Malfunction::short_stroke, true},
                                           Case{kBrask, Malfunction::extract, true},
                                           Case{kOstra, Malfunction::short_stroke, false},
                                           Case{kOstra, Malfunction::extract, false},
                                           Case{kOstra, Malfunction::short_stroke, true},
                                           Case{kOstra, Malfunction::extract, true}),
                         [](const auto& info) { return name_of(info.param); });

// The last round has no shell behind it to leave on the lifter: only a failure to extract is
// drawn for it, and clearing it leaves the gun empty and open to load.
TEST(LongGunMalfunctionLastRound, OnlyTheHullCanStay) {
    LongGun g(kBrask);
    g.safety_off();
    g.load(1);
    g.cycle();
    rig::malfunctions(g.app()).forced = Malfunction::short_stroke;
    g.pull();
    g.cycle();
    EXPECT_EQ(rig::malfunctions(g.app()).active, Malfunction::none);
    EXPECT_EQ(rig::malfunctions(g.app()).forced, Malfunction::short_stroke) << "left for later";
    EXPECT_EQ(g.bullets(), 0);
}

// The session of screenshots: both stoppages on both guns, the counter at every dump.
TEST(LongGunMalfunctionSession, EveryStoppageForcedAndCleared) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    const auto out = run_session_on(*s.app, "scripts/malfunctions_longgun.session");
    std::vector<std::string> active, tips;
    std::vector<int> counts;
    for (const auto& d : out.dumps) {
        active.push_back(d["malfunction"]["active"].get<std::string>());
        counts.push_back(d["shared"]["bulletsNo"]["Bullets"].get<int>());
        tips.push_back(d["tip"].is_null() ? "" : d["tip"]["text"].get<std::string>());
    }
    // With tips on the tips line leads through the drill: open fully, then close.
    EXPECT_EQ(tips[1], "TipDrillOpen");
    EXPECT_EQ(tips[2], "TipDrillOpen") << "refused, the drill still asks to open";
    EXPECT_EQ(tips[4], "TipDrillOpen");
    const std::vector<std::string> per_row = {"none",    "short_stroke", "short_stroke", "none",
                                              "extract", "extract",      "none"};
    std::vector<std::string> want = per_row;
    want.insert(want.end(), per_row.begin(), per_row.end());
    EXPECT_EQ(active, want);
    const std::vector<int> want_counts = {3, 2, 2, 2, 1, 1, 1, 3, 2, 2, 2, 1, 1, 1};
    EXPECT_EQ(counts, want_counts);
    EXPECT_EQ(out.screenshots.size(), 8u);
}

}  // namespace
}  // namespace gr::test
