// The magazine weapons' stoppages, each forced on every row: its picture, the weapon blocked
// until the drill is done in order, a wrong step refused with the trigger's click, the counts
// true throughout, and the weapon firing again at the end.
#include <cmath>

#include "app/ShotTimer.h"
#include "mag_fixture.h"
#include "platform/session/session.h"
#include "rig/malfunction.h"
#include "rig/readiness.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

using rig::Malfunction;

struct Case {
    Malfunction kind;
    std::vector<std::string> drill;  // "tap", "rack", "out", "in"
    std::string wrong;               // a first step the drill refuses
    int used_by_shot;                // rounds the stoppage's own shot used
    bool chambered;                  // a live round stays chambered in the stoppage
};

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {Malfunction::dud, {"tap", "rack"}, "rack", 0, true},
        {Malfunction::stovepipe, {"rack"}, "tap", 1, false},
        {Malfunction::feed, {"tap", "rack"}, "rack", 1, false},
        {Malfunction::double_feed,
         {"rack", "out", "rack", "rack", "rack", "in", "rack"},
         "tap",
         1,
         false},
    };
    return c;
}

void step(Mag& m, const std::string& s) {
    if (s == "rack") {
        m.charge();
    } else if (s == "tap") {
        m.button(4);
        m.wait(0.7);
    } else {
        m.magazine();
    }
}

bool drawn(Mag& m, const char* name) {
    Object* o = m.find(name);
    auto* s = o ? o->get<SpriteRenderer>() : nullptr;
    return s && s->enabled();
}

void run_case(const MagRow& r, const Case& c) {
    SCOPED_TRACE(std::string(r.name) + " " + std::string(rig::malfunction_name(c.kind)));
    Mag m(r.row);
    m.ready();
    const int full = m.count();
    ASSERT_TRUE(m.slide().OnceReloaded);
    auto& st = rig::malfunctions(m.app());
    st.forced = c.kind;
    m.sounds();
    m.pull();
    m.wait(0.3);
    ASSERT_EQ(st.active, c.kind);
    auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), c.used_by_shot);
    EXPECT_EQ(m.count(), full - c.used_by_shot) << "a dud keeps its round until it is racked out";
    EXPECT_EQ(m.slide().OnceReloaded, c.chambered);
    // As it looks.
    const float slide_x = m.find("rel_button")->local_position().x;
    switch (c.kind) {
        case Malfunction::stovepipe:
            EXPECT_TRUE(drawn(m, "Caura"));
            EXPECT_NEAR(m.find("Caura")->local_euler().z, 78.0f, 0.5f);
            break;
        case Malfunction::feed:
            EXPECT_TRUE(drawn(m, "FeedRound"));
            EXPECT_NEAR(std::remainder(m.find("FeedRound")->local_euler().z, 360.0f), -28.0f, 0.5f);
            break;
        case Malfunction::double_feed:
            EXPECT_TRUE(drawn(m, "Caura"));
            EXPECT_TRUE(drawn(m, "FeedRound"));
            break;
        default:
            break;
    }
    if (c.kind != Malfunction::dud) {
        EXPECT_LT(slide_x, -0.1f) << "the slide stays short of battery";
    }
    const auto readout = rig::readiness_text(*rig::read_readiness(m.app()));
    EXPECT_NE(readout.find("Malfunction: " + std::string(rig::malfunction_label(c.kind))),
              std::string::npos)
        << readout;
    // Where the slide is: in battery on a dud, short of it otherwise.
    EXPECT_EQ(rig::read_readiness(m.app())->action,
              c.kind == Malfunction::dud ? "closed" : "out of battery");

    // Blocked: the trigger only clicks.
    const int held = m.count();
    m.pull();
    snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 0);
    EXPECT_GE(Mag::count_of(snd, "Locked"), 1);
    EXPECT_EQ(m.count(), held);

    // A wrong first step: refused with the trigger's click, nothing moves on.
    const bool mag_in = m.mag().clip;
    step(m, c.wrong);
    snd = m.sounds();
    EXPECT_GE(Mag::count_of(snd, "Locked"), 1) << c.wrong;
    EXPECT_EQ(st.active, c.kind);
    EXPECT_EQ(st.done, 0u);
    EXPECT_EQ(m.mag().clip, mag_in);
    EXPECT_EQ(m.count(), held);

    // The drill, in order; the weapon stays blocked until its last step.
    for (size_t i = 0; i < c.drill.size(); ++i) {
        ASSERT_EQ(st.active, c.kind) << "before step " << i;
        step(m, c.drill[i]);
        if (c.kind == Malfunction::double_feed && (i == 0 || i == 1)) {
            // Locked back for the magazine to come out: the readout says so, not "closed".
            EXPECT_EQ(rig::read_readiness(m.app())->action,
                      r.pistol ? "slide locked back" : "bolt locked back");
        }
        EXPECT_GE(m.count(), 0);
        if (!m.mag().clip) {
            EXPECT_LE(m.count(), 1);
        }
    }
    EXPECT_EQ(st.active, Malfunction::none);
    ASSERT_TRUE(m.slide().OnceReloaded) << "the drill ends with a round chambered";
    EXPECT_FALSE(drawn(m, "Caura"));
    EXPECT_FALSE(drawn(m, "FeedRound"));
    const int ready = m.count();
    EXPECT_EQ(ready, c.kind == Malfunction::double_feed ? r.capacity : full - 1)
        << "a dud's round, like the shot's, is gone";
    m.wait(0.3);
    EXPECT_NEAR(m.find("rel_button")->local_position().x, 0.0f, 0.01f) << "back in battery";

    // Ready: the next pull fires.
    m.sounds();
    m.pull();
    snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), 1);
    EXPECT_EQ(m.count(), ready - 1);
}

class MagMalfunction : public ::testing::TestWithParam<MagRow> {};

TEST_P(MagMalfunction, EachStoppageClearsOnlyByItsDrill) {
    for (const auto& c : cases()) {
        run_case(GetParam(), c);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Magazine, MagMalfunction, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// With the switch off no stoppage comes, however many shots; at the training rate about one
// shot in six has one, and the same seed gives the same shots.
TEST(MagMalfunctionRate, OffNeverTrainingAboutOneInSix) {
    auto stoppages = [](bool on, uint64_t seed) {
        Mag m(7);
        m.ready();
        m.app().random().seed(seed);
        m.set_switch(rig::kMalfunctionSwitch, on);
        m.set_switch(rig::kTrainingRateSwitch, true);
        std::vector<int> at;
        for (int shot = 0; shot < 120; ++shot) {
            if (m.count() < 2) m.set_count(20);
            m.slide().OnceReloaded = true;
            rig::reset_malfunction(m.app());
            m.trigger()->Pucaj();
            if (rig::in_malfunction(m.app())) at.push_back(shot);
        }
        return at;
    };
    EXPECT_TRUE(stoppages(false, 5).empty());
    const auto a = stoppages(true, 5);
    EXPECT_GE(a.size(), 8u);
    EXPECT_LE(a.size(), 35u);
    EXPECT_EQ(a, stoppages(true, 5));
}

// The shot timer's clear time runs from the stoppage to the first shot after its drill, once.
TEST(MagMalfunctionTimer, ClearTimeFromTheStoppageToTheNextShot) {
    Mag m(7);
    m.ready();
    ShotTimer& timer = ShotTimer::show(m.app());
    timer.ready();
    m.wait(4.5);
    ASSERT_EQ(timer.state(), ShotTimer::State::running);
    m.pull();
    rig::malfunctions(m.app()).forced = Malfunction::stovepipe;
    m.pull();
    const double stopped = m.app().time();
    m.wait(1.0);
    m.charge();
    m.pull();
    m.pull();
    ASSERT_EQ(timer.clears().size(), 1u);
    EXPECT_GT(timer.clears()[0], 1.0);
    EXPECT_LT(timer.clears()[0], m.app().time() - stopped);
    EXPECT_EQ(timer.shots().size(), 4u);
    EXPECT_NE(timer.readout().find("Clear "), std::string::npos) << timer.readout();
}

// The screenshot session: each stoppage forced, seen and cleared on a pistol and a carbine, the
// counter true at every dump (a dud's round goes with its rack, a double feed's with the
// magazine), and the weapon firing at the end.
TEST(MagMalfunctionSession, EveryStoppageForcedAndCleared) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    const auto out = run_session_on(*s.app, "scripts/malfunctions_magazine.session");
    std::vector<std::string> active;
    std::vector<int> counts;
    for (const auto& d : out.dumps) {
        active.push_back(d["malfunction"]["active"].get<std::string>());
        counts.push_back(d["shared"]["bulletsNo"]["Bullets"].get<int>());
    }
    const std::vector<std::string> per_row = {"none", "dud",  "none",        "stovepipe", "none",
                                              "feed", "none", "double_feed", "none",      "none"};
    std::vector<std::string> want = per_row;
    want.insert(want.end(), per_row.begin(), per_row.end());
    EXPECT_EQ(active, want);
    const std::vector<int> want_counts = {30, 30, 29, 28, 28, 27, 27, 26, 30, 29,
                                          28, 28, 27, 26, 26, 25, 25, 24, 28, 27};
    EXPECT_EQ(counts, want_counts);
    EXPECT_EQ(out.screenshots.size(), 10u);
}

// A name the weapon on screen cannot have, or no weapon at all, stops the script with exit 2.
TEST(MagMalfunctionSession, ANameTheWeaponCannotHaveIsRefused) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    auto run = [&](const std::string& script) {
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        std::istringstream in(script);
        const int rc = session.run(in, err);
        return std::make_pair(rc, err.str());
    };
    EXPECT_EQ(run("malfunction dud\n").first, 2);
    EXPECT_EQ(run("row 7\nwait 0.6\nmalfunction stovepipe\n").first, 0);
    EXPECT_EQ(rig::malfunctions(*s.app).forced, Malfunction::stovepipe);
    for (const char* bad : {"short_stroke", "hangfire", "stoppage", "jam"}) {
        const auto [rc, err] = run(std::string("malfunction ") + bad + "\n");
        EXPECT_EQ(rc, 2) << bad;
        EXPECT_NE(err.find(bad), std::string::npos) << err;
    }
    EXPECT_EQ(rig::malfunctions(*s.app).forced, Malfunction::stovepipe);
    // Another rig drops what the last one was set to have.
    EXPECT_EQ(run("row 4\nwait 0.6\n").first, 0);
    EXPECT_EQ(rig::malfunctions(*s.app).forced, Malfunction::none);
}

}  // namespace
}  // namespace gr::test
