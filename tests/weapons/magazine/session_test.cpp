// A person's path through each magazine-fed weapon: load, charge, fire the whole magazine,
// reload, fire again. Each step's counts and states are written to the test log.
#include "mag_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Magazine, MagSession, ::testing::ValuesIn(mag_rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
