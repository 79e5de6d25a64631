// A person's path through each magazine-fed weapon: load, charge, fire the whole magazine,
// reload, fire again. Each step's counts and states are written to the test log. The same path
// as the session scripts that draw the screenshots walk it, checked dump by dump.
#include <cstdio>

#include "mag_fixture.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

class MagSession : public ::testing::TestWithParam<MagRow> {};

TEST_P(MagSession, LoadChargeEmptyReloadFireAgain) {
    const MagRow r = GetParam();
    Mag m(r.row);
    auto dump = [&](const char* step) {
        std::printf("[%s] %-14s count=%s clip=%d chambered=%d slideBack=%d safe=%d\n", r.name, step,
                    m.counter().c_str(), m.mag().clip, m.slide().OnceReloaded, m.trig().zadnjiMetak,
                    m.lever().locked);
    };
    dump("start");
    m.magazine();
    dump("magazine in");
    m.charge();
    dump("charged");
    m.safety_off();
    dump("off safe");
    m.sounds();
    for (int i = 0; i < r.capacity + 2; ++i) m.pull();
    dump("emptied");
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "GunShot"), r.capacity);
    EXPECT_EQ(Mag::count_of(snd, "Locked"), 2);
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.trig().zadnjiMetak, r.boltback);
    m.magazine();
    dump("magazine out");
    m.magazine();
    dump("magazine in");
    EXPECT_EQ(m.count(), r.capacity);
    m.charge();
    if (!r.pistol && r.boltback) {
        // The carbine's bolt held back by the empty magazine only goes forward on the first
        // stroke of the tool button; the second feeds a round.
        EXPECT_FALSE(m.trig().zadnjiMetak);
        EXPECT_FALSE(m.slide().OnceReloaded);
        m.charge();
    }
    dump("charged");
    EXPECT_TRUE(m.slide().OnceReloaded);
    EXPECT_FALSE(m.trig().zadnjiMetak);
    m.pull();
    m.pull();
    dump("two more");
    EXPECT_EQ(m.count(), r.capacity - 2);
    EXPECT_EQ(m.counter(), std::to_string(r.capacity - 2) + "/" + std::to_string(r.capacity));
}

// scripts/magazine_rowNN.session: rest, magazine in, charged, off safe, emptied, magazine out,
// reloaded and charged, two more shots; a dump after each, five screenshots on the way.
TEST_P(MagSession, ScriptedSessionDumpsEachStep) {
    const MagRow r = GetParam();
    Shell s;  // a first run, as `gunroom --script` starts on a fresh data folder
    char file[64];
    std::snprintf(file, sizeof file, "scripts/magazine_row%02d.session", r.row);
    const SessionOutput run = run_session_on(*s.app, file);
    struct Want {
        int count;
        bool clip, chambered, back, safe;
    };
    const int c = r.capacity;
    const bool carbine_back = r.boltback && !r.pistol;  // no magazine lets a carbine's bolt go
    const Want want[] = {
        {0, false, false, false, true},      {c, true, false, false, true},
        {c, true, true, false, true},        {c, true, true, false, false},
        {0, true, false, r.boltback, false}, {0, false, false, carbine_back, false},
        {c, true, true, false, false},       {c - 2, true, true, false, false}};
    ASSERT_EQ(run.dumps.size(), std::size(want)) << file;
    for (size_t i = 0; i < run.dumps.size(); ++i) {
        const auto& d = run.dumps[i];
        const auto& sh = d["shared"];
        const Want& w = want[i];
        SCOPED_TRACE(std::string(file) + " dump " + std::to_string(i));
        EXPECT_EQ(d["texts"].value("txt_bullets_num", ""),
                  std::to_string(w.count) + "/" + std::to_string(c));
        EXPECT_EQ(sh["bulletsNo"]["Bullets"].get<int>(), w.count);
        EXPECT_EQ(sh["clip_script"]["clip"].get<bool>(), w.clip);
        EXPECT_EQ(sh["gizmo"]["OnceReloaded"].get<bool>(), w.chambered);
        EXPECT_EQ(sh["mguntrigger"]["zadnjiMetak"].get<bool>(), w.back);
        EXPECT_EQ(sh["swipeHoriz"]["locked"].get<bool>(), w.safe);
    }
    EXPECT_EQ(run.sound_count("GunShot"), c + 2) << file;
    EXPECT_GE(run.sound_count("Locked"), 1) << file << ": the pull on the empty weapon clicks";
    EXPECT_GE(run.sound_count("Shells_falls"), c) << file << ": the first magazine's cases land";
    EXPECT_EQ(run.screenshots.size(), 5u) << file;
}

INSTANTIATE_TEST_SUITE_P(Magazine, MagSession, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
