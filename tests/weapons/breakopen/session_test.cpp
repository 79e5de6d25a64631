// The scripted sessions of the break-open pistols: the dumps show chambers, counter and shots
// after each step of a person's path through the weapon.
#include "bo_fixture.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

TEST(BreakOpenSessions, ThePocketPistolLoadsFiresExtractsAndFiresAgain) {
    const SessionOutput r = run_session_file("breakopen_row11.session");
    ASSERT_EQ(r.dumps.size(), 5u);
    struct Want {
        std::string counter;
        bool free1, free2, fired1, fired2;
        int shots;
    };
    const Want want[] = {{"0/2", true, true, false, false, 0},    // as set up
                         {"2/2", false, false, false, false, 0},  // dragged into 1, button into 2
                         {"0/2", false, false, true, true, 2},    // two shots, a dry third pull
                         {"0/2", true, true, false, false, 2},    // extracted
                         {"0/2", false, true, true, false, 3}};   // loaded again and fired
    for (size_t i = 0; i < r.dumps.size(); ++i) {
        const auto& d = r.dumps[i]["shared"];
        EXPECT_EQ(r.dumps[i]["texts"].value("txt_bullets_num", ""), want[i].counter) << i;
        EXPECT_EQ(d["DragDerr"]["poz1free"].get<bool>(), want[i].free1) << i;
        EXPECT_EQ(d["DragDerr"]["poz2free"].get<bool>(), want[i].free2) << i;
        EXPECT_EQ(d["triggerDerr"]["metak1Puknut"].get<bool>(), want[i].fired1) << i;
        EXPECT_EQ(d["triggerDerr"]["metak2Puknut"].get<bool>(), want[i].fired2) << i;
        EXPECT_EQ(d["triggerDerr"]["P"].get<int>(), want[i].shots) << i;
    }
}

TEST(BreakOpenSessions, TheFlarePistolLoadsFiresThrowsTheCaseAndFiresAgain) {
    const SessionOutput r = run_session_file("breakopen_row02.session");
    ASSERT_EQ(r.dumps.size(), 5u);
    struct Want {
        std::string counter;
        bool open, in, fired;
        int shots;
    };
    const Want want[] = {{"0/1", false, false, false, 0},  // a dry pull on the empty pistol
                         {"1/1", true, true, false, 0},    // opened, a flare dragged in
                         {"0/1", false, false, true, 1},   // closed, cocked, fired
                         {"0/1", true, false, false, 1},   // opened: the case went out
                         {"0/1", false, false, true, 2}};  // the add-round button, fired again
    for (size_t i = 0; i < r.dumps.size(); ++i) {
        const auto& d = r.dumps[i]["shared"];
        EXPECT_EQ(r.dumps[i]["texts"].value("txt_bullets_num", ""), want[i].counter) << i;
        EXPECT_EQ(d["barrelS"]["barOpened"].get<bool>(), want[i].open) << i;
        EXPECT_EQ(d["DragObject"]["grIn"].get<bool>(), want[i].in) << i;
        EXPECT_EQ(d["triggerS"]["fired"].get<bool>(), want[i].fired) << i;
        EXPECT_EQ(d["triggerS"]["P"].get<int>(), want[i].shots) << i;
    }
    EXPECT_EQ(r.sound_count("Locked"), 1);
    EXPECT_EQ(r.sound_count("Grenade_Launch"), 2);
    EXPECT_EQ(r.sound_count("grenadeOut"), 1);
    EXPECT_EQ(r.sound_count("PatronOff"), 0);
}

}  // namespace
}  // namespace gr::test
