// The revolvers' dud, forced on each row: a click and no shot, the chamber left with a struck
// round that counts as used and stays among the spent, and the next pull turning on to fire.
#include "rig/malfunction.h"
#include "rev_fixture.h"
#include "rig/readiness.h"
#include "weapons/revolver/stoppages.h"

namespace gr::test {
namespace {

using rig::Malfunction;

int count_state(Rev& r, int state) {
    int n = 0;
    for (int s : r.states()) n += s == state;
    return n;
}

TEST(RevolverMalfunction, ADudClicksStaysStruckAndTheNextPullFires) {
    for (int row : {8, 9, 12}) {
        SCOPED_TRACE("row " + std::to_string(row));
        Rev r(row);
        const bool single = r.ctl()->singleShot;
        r.load({1, 1, 1, 1, 1, 1});
        auto pull = [&] {
            for (int press = 0; single && press < 2; ++press) {  // half, then full cock
                r.msg("Oroz", "TouchBegan");
                r.msg("Oroz", "TouchEnded");
            }
            r.pull();
        };
        auto& st = rig::malfunctions(r.app());
        st.forced = Malfunction::dud;
        r.sounds();
        pull();
        auto snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "Pucanj"), 0);
        EXPECT_EQ(Rev::count(snd, "Corak"), 1);
        ASSERT_EQ(st.active, Malfunction::dud);
        EXPECT_EQ(r.ctl()->brojacmetkova, 5) << "a dud uses its round";
        EXPECT_EQ(count_state(r, 2), 1) << "struck, it stays in its chamber";
        EXPECT_EQ(r.g().metakint, 6);
        const auto readout = rig::readiness_text(*rig::read_readiness(r.app()));
        EXPECT_NE(readout.find("Malfunction: dud"), std::string::npos) << readout;

        pull();
        snd = r.sounds();
        EXPECT_EQ(Rev::count(snd, "Pucanj"), 1) << "the next chamber fires";
        EXPECT_EQ(st.active, Malfunction::none);
        EXPECT_EQ(r.ctl()->brojacmetkova, 4);
        EXPECT_EQ(count_state(r, 2), 2);
        EXPECT_EQ(count_state(r, 1), 4);
        r.s.frames(2);
        EXPECT_EQ(r.counter(), "4/" + std::to_string(r.ctl()->bulletnumberInt));
    }
}

// Ejected with the others, the dud falls as the unfired round it is (the ejector's round drop,
// not a case's), and the next cylinder has nothing struck in it.
TEST(RevolverMalfunction, TheEjectedDudFallsAsARound) {
    Rev r(8);
    r.load({1, 1, 1, 1, 1, 1});
    rig::malfunctions(r.app()).forced = Malfunction::dud;
    r.pull();  // the dud
    r.pull();  // a shot
    ASSERT_EQ(count_state(r, 2), 2);
    r.open_latch();
    r.sounds();
    r.msg("ejector", "ReloadBack");
    r.msg("ejector", "ReloadFwd");
    r.wait(1.7);
    int shells = 0, rounds = 0;
    for (const auto& e : r.sounds()) {
        shells += e.sound == "Prazni";
        rounds += e.sound == "Puni" && e.object == "ejector";
    }
    EXPECT_EQ(shells, 1) << "the one fired case";
    EXPECT_EQ(rounds, 5) << "four live rounds and the struck one";
    EXPECT_EQ(r.g().metakint, 0);
    EXPECT_FALSE(RevolverStoppages::struck(r.app(), 1) || RevolverStoppages::struck(r.app(), 2) ||
                 RevolverStoppages::struck(r.app(), 6));
}

TEST(RevolverMalfunction, OnlyADudIsOffered) {
    Rev r(8);
    EXPECT_EQ(rig::malfunction_kinds(r.app()), std::vector<Malfunction>{Malfunction::dud});
}

}  // namespace
}  // namespace gr::test
