// The break-open pistols' stoppages, each forced: the dud clicks and keeps its struck round
// until the drill throws it out (as a cartridge, its round used), the stuck case stays in its
// chamber through the first extraction, a close before the drill is done is refused with the
// latch's click, the counts stay true and the pistol fires again at the end.
#include "rig/malfunction.h"
#include "bo_fixture.h"
#include "rig/readiness.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

using rig::Malfunction;

// The pocket pistol worked through its parts' messages, as its own tests do.
struct Pocket : Bo {
    Pocket() : Bo(11) {}
    void lever_to_open() {
        // The loop stops at the first place that sets open_, so a lever already there gets no
        // message. The bound of three keeps a lever that never arrives from hanging the test.
        for (int i = 0; i < 3 && !sh<lockDerr>().open_; ++i) {
            msg("Otvarac", "LockState");
            msg("Otvarac", "TouchEnded");
        }
    }
    void lever_to_fire() {
        for (int i = 0; i < 3 && !sh<lockDerr>().auto_; ++i) {
            msg("Otvarac", "LockState");
            msg("Otvarac", "TouchEnded");
        }
    }
    // The same message opens closed barrels and closes open ones, so callers must know which state
    // they start from. The lever is put at open first in both directions.
    void barrels() {
        lever_to_open();
        msg("Cev", "ReloadBack");
        wait(0.3);
    }
    void loaded_and_armed() {
        // Barrels left open by a finished drill are loaded as they are. Toggling them here would
        // shut them before the cartridges go in, and the later toggle would open them again.
        if (!sh<barrelDerr>().barOpened) barrels();
        for (int i = 0; i < 2; ++i) {
            tool(5);
            wait(1.7);
        }
        barrels();
        lever_to_fire();
        cock();
    }
    void cock() {
        // The hammer steps through half cock, so one touch may not be enough. Checking cocked
        // before each touch keeps a hammer at full cock from being touched again.
        for (int i = 0; i < 3 && !sh<orozDerr>().cocked; ++i) msg("Oroz", "TouchBegan");
    }
    void pull() {
        touch("trigger", 0.1);
        wait(0.2);
    }
    void extract() {
        msg("extractor", "TouchBegan");
        wait(1.5);
    }
    int bullets() { return sh<bulletsNo>().Bullets; }
};

std::string readout(App& app) {
    auto r = rig::read_readiness(app);
    // With no readiness the text is empty, so a caller searching it for a stoppage fails its
    // expectation instead of reading an empty optional.
    return r ? rig::readiness_text(*r) : "";
}

TEST(PocketPistolMalfunction, ADudIsStruckUsedAndLeavesAsACartridge) {
    Pocket p;
    p.loaded_and_armed();
    ASSERT_EQ(p.bullets(), 2);
    auto& st = rig::malfunctions(p.app());
    // Forced only once the pistol is loaded and armed, so the stoppage belongs to the next pull.
    st.forced = Malfunction::dud;
    // Reading the events also drains them. The discarded call drops the loading sounds, so the
    // counts below cover the pull alone.
    p.events();
    p.pull();
    auto ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_GE(Bo::count(ev, "Locked"), 1) << "the primer's click";
    EXPECT_FALSE(p.sh<orozDerr>().cocked) << "the hammer fell";
    ASSERT_EQ(st.active, Malfunction::dud);
    EXPECT_EQ(p.bullets(), 1) << "the dud's round is used";
    EXPECT_TRUE(p.sh<triggerDerr>().metak1Puknut) << "barrel 1 is struck";
    EXPECT_NE(readout(p.app()).find("Malfunction: dud"), std::string::npos) << readout(p.app());

    // Blocked: cocked again, the other barrel does not fire either.
    p.cock();
    // Barrel 2 still holds a live round, so the silence comes from the active dud and not from an
    // empty pistol. The count must stay at 1.
    p.pull();
    ev = p.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_GE(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(p.bullets(), 1);

    p.barrels();
    // Opening the barrels is the first step of the drill. The refused close further down must
    // neither advance this count nor reset it.
    EXPECT_EQ(st.done, 1u);
    // Closed again before the chambers are cleared: refused with the latch's click.
    p.events();
    // Sent directly because the lever already stands at open after barrels().
    p.msg("Cev", "ReloadBack");
    p.wait(0.3);
    ev = p.events();
    EXPECT_TRUE(p.sh<barrelDerr>().barOpened);
    EXPECT_GE(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(Bo::count(ev, "barClosed"), 0);
    EXPECT_EQ(st.done, 1u);

    p.extract();
    ev = p.events();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi"), 1) << "the struck round leaves as a cartridge";
    EXPECT_EQ(Bo::count(ev, "caura1out"), 0);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi2"), 1);
    EXPECT_EQ(Bo::count(ev, "metak"), 2);
    // The extractor empties both chambers. Two rounds became one when the dud was struck, and the
    // live one from barrel 2 leaves here too, which gives 0.
    EXPECT_EQ(p.bullets(), 0);

    p.loaded_and_armed();
    p.events();
    p.pull();
    EXPECT_EQ(Bo::count(p.events(), "Grenade_Launch"), 1);
    EXPECT_EQ(p.bullets(), 1);
}

TEST(PocketPistolMalfunction, AStuckCaseTakesTheExtractorTwice) {
    Pocket p;
    p.loaded_and_armed();
    auto& st = rig::malfunctions(p.app());
    st.forced = Malfunction::stuck_case;
    p.events();
    p.pull();
    EXPECT_EQ(Bo::count(p.events(), "Grenade_Launch"), 1) << "the shot goes";
    EXPECT_EQ(p.bullets(), 1);
    // Unlike the dud, the forced stuck case does not become active at the pull: the shot is normal
    // and the count drops from 2 to 1.
    EXPECT_EQ(st.active, Malfunction::none);
    p.barrels();
    EXPECT_EQ(st.active, Malfunction::none) << "nothing shows until the extractor is worked";

    p.extract();
    auto ev = p.events();
    ASSERT_EQ(st.active, Malfunction::stuck_case);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi2"), 1) << "the live round in barrel 2 comes out";
    EXPECT_EQ(Bo::count(ev, "caura"), 0) << "the case does not fall";
    EXPECT_FALSE(p.sh<DragDerr>().poz1free) << "the case keeps its chamber";
    EXPECT_TRUE(p.sh<DragDerr>().poz2free);
    // One round was fired and the live one was thrown out by this extraction, so 2 - 1 - 1 = 0
    // although a case still sits in chamber 1.
    EXPECT_EQ(p.bullets(), 0);
    EXPECT_NE(readout(p.app()).find("Malfunction: stuck case"), std::string::npos);

    p.msg("Cev", "ReloadBack");
    p.wait(0.3);
    ev = p.events();
    EXPECT_TRUE(p.sh<barrelDerr>().barOpened) << "refused";
    EXPECT_GE(Bo::count(ev, "Locked"), 1);
    // A cartridge goes only into the free chamber.
    p.tool(5);
    p.wait(1.7);
    EXPECT_FALSE(p.sh<DragDerr>().poz2free);
    EXPECT_EQ(p.bullets(), 1);

    p.extract();
    ev = p.events();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(Bo::count(ev, "caura"), 1) << "worked again, the case falls";
    EXPECT_TRUE(p.sh<DragDerr>().poz1free);
    EXPECT_FALSE(p.sh<triggerDerr>().metak1Puknut);
    // The round just put into chamber 2 is live and must survive. The first extraction did throw
    // out a live round from that same chamber, so the two passes behave differently.
    EXPECT_EQ(p.bullets(), 1) << "the second extraction throws nothing else out";

    // The barrels are open and chamber 2 is already full, so only chamber 1 has room for the first
    // of the two tool presses made here.
    p.loaded_and_armed();
    p.events();
    p.pull();
    EXPECT_EQ(Bo::count(p.events(), "Grenade_Launch"), 1);
}

struct Flare : Bo {
    Flare() : Bo(2) {}
    void toggle() {
        msg("Cev", "ReloadBack");
        wait(0.7);
    }
    void arm() {
        // As with the pocket pistol, a barrel already open after a stoppage is not toggled, so the
        // toggle below always closes it on the new flare.
        if (!sh<barrelS>().barOpened) toggle();
        drop("Granata", "chamber");
        wait(1.0);
        toggle();
        // Full cock is written straight into the shared state, so these tests do not depend on how
        // the hammer is worked by touch.
        sh<orozS>().cocked = true;
    }
    void pull() {
        touch("trigger", 0.1);
        wait(1.0);
    }
};

TEST(FlarePistolMalfunction, ADudIsThrownOutByTheOpening) {
    Flare f;
    f.arm();
    ASSERT_TRUE(f.sh<DragObject>().grIn);
    ASSERT_EQ(f.counter(), "1/1");
    auto& st = rig::malfunctions(f.app());
    st.forced = Malfunction::dud;
    f.events();
    f.pull();
    auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_GE(Bo::count(ev, "Locked"), 1);
    ASSERT_EQ(st.active, Malfunction::dud);
    EXPECT_EQ(f.counter(), "0/1") << "the dud's flare is used";
    // Cocked again so that a hammer left down cannot be the reason the second pull gives no
    // launch.
    f.sh<orozS>().cocked = true;
    f.pull();
    EXPECT_EQ(Bo::count(f.events(), "Grenade_Launch"), 0);

    // This pistol has no separate extraction step in its drill: the one opening throws the dud out
    // and ends the stoppage.
    f.toggle();
    f.wait(2.0);
    ev = f.events();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi"), 1) << "thrown out";
    f.arm();
    f.events();
    f.pull();
    EXPECT_EQ(Bo::count(f.events(), "Grenade_Launch"), 1);
}

TEST(FlarePistolMalfunction, AStuckCaseTakesTwoOpenings) {
    Flare f;
    f.arm();
    auto& st = rig::malfunctions(f.app());
    st.forced = Malfunction::stuck_case;
    f.events();
    f.pull();
    EXPECT_EQ(Bo::count(f.events(), "Grenade_Launch"), 1);
    // The stuck case shows at this first opening, where the pocket pistol shows it only once its
    // extractor is worked.
    f.toggle();
    f.wait(2.0);
    auto ev = f.events();
    ASSERT_EQ(st.active, Malfunction::stuck_case);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi"), 0) << "the case stays";
    EXPECT_TRUE(f.drawn("gPart")) << "seen in the open chamber";
    // Nothing goes in over it.
    f.drop("Granata", "chamber");
    f.wait(1.0);
    EXPECT_FALSE(f.sh<DragObject>().grIn);
    EXPECT_EQ(f.counter(), "0/1");

    // This toggle closes the barrel over the case. Here closing is accepted and counts as a drill
    // step, whereas the pocket pistol refuses it, and the next opening throws the case out.
    f.toggle();
    EXPECT_EQ(st.done, 1u);
    f.toggle();
    f.wait(2.0);
    ev = f.events();
    EXPECT_EQ(st.active, Malfunction::none);
    EXPECT_EQ(Bo::count(ev, "GranIzlazi"), 1);
    f.arm();
    f.events();
    f.pull();
    EXPECT_EQ(Bo::count(f.events(), "Grenade_Launch"), 1);
}

// The screenshot session: both stoppages on both pistols, the counter at every dump.
TEST(BreakOpenMalfunctionSession, EveryStoppageForcedAndCleared) {
    Shell s;
    s.st().set_string("PrviPut", "no");
    // Run on the shell made above, so the setting stored before it is already in place when the
    // session starts.
    const auto out = run_session_on(*s.app, "scripts/malfunctions_breakopen.session");
    std::vector<std::string> active, counters;
    // Each dump adds one entry to both lists, so the same index in each describes the same moment.
    for (const auto& d : out.dumps) {
        active.push_back(d["malfunction"]["active"].get<std::string>());
        counters.push_back(d["texts"]["txt_bullets_num"].get<std::string>());
    }
    // The first seven entries are the pocket pistol, the last six the flare pistol. Comparing
    // whole vectors also checks the number of dumps.
    const std::vector<std::string> want_active = {
        "none", "dud", "dud",  "none", "none",       "stuck_case", "none",
        "none", "dud", "none", "none", "stuck_case", "none"};
    EXPECT_EQ(active, want_active);
    // Read beside the list above: at the pocket pistol's dud the counter goes from 2/2 to 1/2, and
    // it reaches 0/2 once the drill has thrown out the other round.
    const std::vector<std::string> want_counters = {"2/2", "1/2", "1/2", "0/2", "1/2", "0/2", "0/2",
                                                    "1/1", "0/1", "0/1", "0/1", "0/1", "0/1"};
    EXPECT_EQ(counters, want_counters);
    EXPECT_EQ(out.screenshots.size(), 5u);
}

}  // namespace
}  // namespace gr::test
