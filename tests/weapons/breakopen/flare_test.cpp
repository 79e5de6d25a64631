// The flare pistol: barrel, shell-out, trigger and the shot. The flare cartridge's and the
// hammer's state are set through their class-wide fields where a test needs them.
#include <glm/gtc/quaternion.hpp>

#include "bo_fixture.h"
#include "rig/shakeRotate.h"
#include "rig/swingRing.h"

namespace gr::test {
namespace {

struct Flare : Bo {
    Flare() : Bo(2) {}
    barrelS::Shared& barrel() { return sh<barrelS>(); }
    triggerS::Shared& trig() { return sh<triggerS>(); }
    DragObject::Shared& flare() { return sh<DragObject>(); }
    void toggle() {
        msg("Cev", "ReloadBack");
        wait(0.1);
    }
    // A flare seated in the open chamber, the barrel closed and the hammer cocked.
    void arm() {
        if (!barrel().barOpened) toggle();
        wait(0.7);
        flare().grIn = true;
        toggle();
        wait(0.7);
        sh<orozS>().cocked = true;
    }
    void pull(double held = 0.1) { touch("trigger", held); }
};

TEST(FlarePistol, ALoadedCockedClosedPistolFiresOnceAndReadsEmpty) {
    Flare f;
    EXPECT_EQ(f.counter(), "0/1");
    f.arm();
    f.events();
    f.pull(1.5);
    f.wait(0.3);
    const auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 1);
    EXPECT_EQ(Bo::count(ev, "FlareP_Recoil"), 1);
    EXPECT_FALSE(f.flare().grIn);
    EXPECT_TRUE(f.trig().fired);
    EXPECT_FALSE(f.trig().animRun);
    EXPECT_FALSE(f.sh<orozS>().cocked);
    EXPECT_EQ(f.trig().P, 1);
    EXPECT_EQ(f.counter(), "0/1");
}

TEST(FlarePistol, OpeningWhileAShotOrAnInsertionRunsDoesNothing) {
    {
        Flare f;
        f.arm();
        f.pull(0.05);  // the shot sequence takes 0.84 s
        ASSERT_TRUE(f.trig().animRun);
        f.toggle();
        EXPECT_FALSE(f.barrel().barOpened);
    }
    {
        // The add-round button puts a flare into the open barrel; closing it meanwhile is refused.
        Flare f;
        f.toggle();
        f.wait(0.7);
        f.tool(5);
        ASSERT_TRUE(f.flare().animRun);
        f.toggle();
        EXPECT_TRUE(f.barrel().barOpened);
        f.wait(1.0);
        EXPECT_TRUE(f.flare().grIn);
        EXPECT_FALSE(f.flare().animRun);
        f.toggle();
        EXPECT_FALSE(f.barrel().barOpened);
    }
}

TEST(FlarePistol, AFlareGoesOnlyIntoTheOpenEmptyChamber) {
    Flare f;
    struct Step {
        const char* what;
        bool open_first;  // break the barrel open before the drop
        bool seated;      // the flare sits in the chamber afterwards
    };
    // Closed barrel: the flare snaps back. Open: it seats, shows in the chamber and the counter
    // reads full. A second flare on the loaded chamber snaps back.
    for (const Step& st :
         {Step{"closed", false, false}, Step{"open", true, true}, Step{"loaded", false, true}}) {
        if (st.open_first) {
            f.toggle();
            f.wait(0.7);
        }
        f.events();
        f.drop("Granata", st.open_first || f.barrel().barOpened ? "chamber" : "Cev");
        f.wait(1.0);
        const auto ev = f.events();
        EXPECT_EQ(f.flare().grIn, st.seated) << st.what;
        const bool refused = !st.open_first;
        EXPECT_EQ(Bo::count(ev, "PatronOff"), refused ? 1 : 0) << st.what;
        EXPECT_EQ(Bo::count(ev, "grenadeIn"), refused ? 0 : 1) << st.what;
        EXPECT_EQ(f.counter(), st.seated ? "1/1" : "0/1") << st.what;
        EXPECT_EQ(f.drawn("gPart"), st.seated) << st.what;
        EXPECT_FALSE(f.flare().prstDole) << st.what;
    }
    // The add-round button on the loaded chamber only clicks.
    f.tool(5);
    EXPECT_EQ(Bo::count(f.events(), "PatronOff"), 1);
    EXPECT_FALSE(f.flare().animRun);
}

TEST(FlarePistol, TheHammerCocksAndLowersByTouchAndByItsButton) {
    Flare f;
    const char* want[] = {"orozBack", "orozFwdSlow", "orozBack", "orozFwdSlow"};
    for (int i = 0; i < 4; ++i) {
        f.events();
        if (i % 2)
            f.tool(3);
        else
            f.touch("Oroz");
        const auto ev = f.events();
        EXPECT_EQ(f.sh<orozS>().cocked, i % 2 == 0) << i;
        EXPECT_EQ(Bo::count(ev, want[i]), 1) << i;
        EXPECT_EQ(Bo::count(ev, "cock"), 1) << i;
        EXPECT_EQ(Bo::count(ev, "triggerDoPola") + Bo::count(ev, "triggerOdPola"), 0) << i;
    }
}

TEST(FlarePistol, AFiredPistolThrowsItsCaseOncePerOpening) {
    Flare f;
    f.arm();
    f.pull();
    f.wait(1.0);
    f.events();
    f.toggle();
    EXPECT_TRUE(f.barrel().animRun);
    EXPECT_FALSE(f.trig().fired);
    f.toggle();  // refused while the case goes out
    EXPECT_TRUE(f.barrel().barOpened);
    f.wait(2.6);
    auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "GranIzlazi"), 1);
    EXPECT_EQ(Bo::count(ev, "grenadeOut"), 1);
    EXPECT_EQ(Bo::count(ev, "Grenade_Fall"), 1);
    EXPECT_EQ(Bo::count(ev, "GranSpawn"), 1);
    EXPECT_FALSE(f.barrel().animRun);
    f.toggle();
    f.wait(0.7);
    f.toggle();
    f.wait(2.6);
    EXPECT_EQ(Bo::count(f.events(), "GranIzlazi"), 0);
}

TEST(FlarePistol, APullWithTheBarrelOpenIsDryAndLowersACockedHammer) {
    Flare f;
    f.toggle();
    f.wait(0.7);
    f.sh<orozS>().cocked = true;
    f.events();
    f.pull();
    const auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(Bo::count(ev, "Okidac_back"), 1);
    EXPECT_EQ(Bo::count(ev, "orozFwd"), 1);
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_FALSE(f.sh<orozS>().cocked);
}

TEST(FlarePistol, AFlareWithTheHammerDownIsADryPullWithoutHammerMotion) {
    Flare f;
    f.arm();
    f.sh<orozS>().cocked = false;
    f.events();
    f.pull();
    const auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "Locked"), 1);
    EXPECT_EQ(Bo::count(ev, "orozFwd"), 0);
    EXPECT_TRUE(f.flare().grIn);
}

TEST(FlarePistol, AFingerOnTheCartridgeKeepsTheTriggerStill) {
    Flare f;
    f.arm();
    f.flare().prstDole = true;
    f.events();
    f.pull();
    const auto ev = f.events();
    EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 0);
    EXPECT_EQ(Bo::count(ev, "Locked"), 0);
    EXPECT_TRUE(f.flare().grIn);
}

TEST(FlarePistol, UnlimitedAmmunitionAlwaysFiresAndReadsFull) {
    Flare f;
    f.set_switch(5, true);
    f.wait(0.1);
    for (int i = 0; i < 3; ++i) {
        f.events();
        f.pull();
        f.wait(1.0);
        const auto ev = f.events();
        EXPECT_EQ(Bo::count(ev, "Grenade_Launch"), 1) << i;
        EXPECT_EQ(Bo::count(ev, "orozBack"), 1) << i;
    }
    EXPECT_EQ(f.trig().P, 3);
    EXPECT_EQ(f.counter(), "1/1");
    // Even with no end to the flares, a trigger held for three seconds fires once.
    f.events();
    f.pull(3.0);
    f.wait(1.0);
    EXPECT_EQ(Bo::count(f.events(), "Grenade_Launch"), 1);
    EXPECT_EQ(f.trig().P, 4);
}

TEST(FlarePistol, TheAdvertComesAtTheShellOutAfterTheFourthShot) {
    Flare f;
    std::vector<int> adverts;
    for (int shot = 1; shot <= 5; ++shot) {
        f.arm();
        f.pull();
        f.wait(1.0);
        f.events();
        f.toggle();  // open: the case goes out
        f.wait(2.6);
        adverts.push_back(Bo::count(f.events(), "SarzerReklama"));
    }
    EXPECT_EQ(adverts, (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(f.trig().P, 1);
}

TEST(FlarePistol, TheSeatedFlareShowsInTheOpenChamberOnly) {
    Flare f;
    f.toggle();
    f.wait(0.7);
    f.flare().grIn = true;
    f.toggle();
    f.wait(0.5);
    EXPECT_FALSE(f.drawn("gPart"));
    f.toggle();
    f.wait(0.1);
    EXPECT_TRUE(f.drawn("gPart"));
}

// The barrels shake the pistol as they open and close: the flare pistol's body dips and its
// swinging ring rocks on and settles, the pocket pistol's body dips. Each target is taken in
// its order, and both are level again at the end, so no pistol is left tilted.
TEST(BreakOpenShake, OpeningAndClosingRockThePistolAndLeaveItLevel) {
    struct Case {
        int row;
        std::vector<float> body_open, ring_open, body_close, ring_close;
    };
    const Case cases[] = {
        {2, {-8, 0}, {-70, 55, -30, 10, 0}, {5, 0}, {70, -55, 30, -10, 0}},
        {11, {-8, 0}, {-70}, {5, 0}, {70}},
    };
    for (const auto& c : cases) {
        Bo b(c.row);
        if (c.row == 11) {
            b.msg("Otvarac", "LockState");  // the lever from lock to open
            b.msg("Otvarac", "TouchEnded");
        }
        // Every change of the two targets over two seconds after the barrel is worked.
        auto targets = [&b] {
            std::vector<float> body, ring;
            auto& bs = b.sh<shakeRotate>();
            auto& rs = b.sh<swingRing>();
            float lb = bs.rotate, lr = rs.rotate;
            for (int i = 0; i < 120; ++i) {
                b.s.frames(1);
                if (bs.rotate != lb) body.push_back(lb = bs.rotate);
                if (rs.rotate != lr) ring.push_back(lr = rs.rotate);
            }
            return std::pair{body, ring};
        };
        b.app().send_message(b.find("Cev"), "ReloadBack", {}, false);
        const auto [bo, ro] = targets();
        EXPECT_EQ(bo, c.body_open) << "row " << c.row;
        EXPECT_EQ(ro, c.ring_open) << "row " << c.row;
        b.app().send_message(b.find("Cev"), "ReloadBack", {}, false);
        const auto [bc, rc] = targets();
        EXPECT_EQ(bc, c.body_close) << "row " << c.row;
        EXPECT_EQ(rc, c.ring_close) << "row " << c.row;
        b.wait(1.0);
        Object* body = b.find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(glm::angle(body->rotation()), 0.0f, 0.01f) << "row " << c.row;
        if (Object* ring = c.row == 2 ? b.find("Ring") : nullptr) {
            EXPECT_NEAR(glm::angle(ring->rotation()), 0.0f, 0.02f);
        }
    }
}

}  // namespace
}  // namespace gr::test
