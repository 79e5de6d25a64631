// The revolvers' dud, forced on each row: a click and no shot, the chamber left with a struck
// round that counts as used and stays among the spent, and the next pull turning on to fire.
#include "rig/malfunction.h"
#include "rev_fixture.h"
#include "rig/readiness.h"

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

TEST(RevolverMalfunction, OnlyADudIsOffered) {
    Rev r(8);
    EXPECT_EQ(rig::malfunction_kinds(r.app()), std::vector<Malfunction>{Malfunction::dud});
}

}  // namespace
}  // namespace gr::test
