// The small effect parts of the revolver rigs.
#include "rev_fixture.h"
#include "weapons/revolver/okreniSvetlo.h"

namespace gr::test {
namespace {

// The gun is switched off and on after the rain switch is set, so that its parts are enabled anew
// with the switch already in place. Both settings are tried, as a splash that was always on would
// pass the rainy case.
TEST(RevolverEffects, SplashPartFollowsTheRainSwitch) {
    for (bool rain : {false, true}) {
        Rev r(8);
        r.set_switch(10, rain);
        Object* gun = r.find("gun");
        gun->set_active(false);
        r.s.frames(1);
        gun->set_active(true);
        r.wait(0.2);
        ASSERT_EQ(r.app().shared<main_init>().checkKontrole_b[10], rain);
        Object* split = r.find("GunPose")->find_child("gun/SplitGO");
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->active_self(), rain);
        // The scene's rain piece rides on the cylinder, mirrored.
        Object* bure = r.app().scene().find_all("BureRain").front();
        EXPECT_EQ(bure->parent()->name(), "SplitGO2");
        EXPECT_EQ(bure->local_scale(), glm::vec3(-1, 1, 1));
    }
}

TEST(RevolverEffects, LightTurnsToTheLookOfTheTemplate) {
    for (bool darker : {false, true}) {
        Rev r(8);
        Object* light = r.find("SvetloRev");
        ASSERT_NE(light, nullptr);
        auto* l = light->get<okreniSvetlo>();
        l->darker = darker;
        // A yaw of 123 matches neither result, so the part must really have turned the light.
        // Tilts of 10 and 20 show that only the yaw is replaced.
        light->set_euler({10, 123, 20});
        light->set_active(false);
        light->set_active(true);
        r.s.frames(2);
        const glm::vec3 e = light->euler();
        EXPECT_NEAR(e.y, darker ? 290.0f : 335.0f, 1e-2);
        EXPECT_NEAR(e.x, 10.0f, 1e-2);
        EXPECT_NEAR(e.z, 20.0f, 1e-2);
    }
}

// Only chamber 6 is loaded, because a pull from the starting angle turns the cylinder to 360 and
// fires that one.
TEST(RevolverEffects, ShotStartsTheMuzzleParticlesAndTheRecoil) {
    Rev r(9);
    r.load({0, 0, 0, 0, 0, 1});
    r.pull();
    auto* ps = r.find("eff_pucaj")->get<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    bool recoil = false, particles = false;
    // Both events are looked for in one pass over a single take(). Missing fields read as empty
    // text and simply do not match.
    for (const auto& e : r.app().events().take()) {
        recoil |= e.value("type", "") == "clip" && e.value("clip", "") == "gunshake";
        particles |= e.value("type", "") == "message" && e.value("name", "") == "eff";
    }
    EXPECT_TRUE(recoil);
    EXPECT_TRUE(particles);
}

TEST(RevolverEffects, CartridgeDraggedAcrossTheTriggerStillEntersTheCylinder) {
    Rev r(12);
    r.msg("Oroz", "TouchBegan");  // half cock, chamber 2 at the gate
    r.msg("Oroz", "TouchEnded");
    r.open_latch();
    const glm::vec2 from = r.screen_of("metakdummy"), to = r.screen_of("barel3d");
    r.app().input().pointer_down(from);
    r.s.frames(1);
    // Twenty moves with a frame after each carry the finger along the whole line; a single jump to
    // the cylinder would never put it over the parts between.
    for (int i = 1; i <= 20; ++i) {
        r.app().input().pointer_move(from + (to - from) * (static_cast<float>(i) / 20.0f));
        r.s.frames(1);
    }
    r.app().input().pointer_up(to);
    r.wait(1.0);
    EXPECT_EQ(r.g().state(2), 1);
    EXPECT_EQ(r.counter(), "1/6");
}

// open_latch() works as a toggle, so a second call closes the cylinder; the other way to close it
// is a tap on the cylinder itself. Both must bring it back to the same place.
TEST(RevolverEffects, SwungOutCylinderComesBackToItsFrame) {
    for (int row : {8, 9}) {
        for (bool by_tap : {false, true}) {
            Rev r(row);
            Object* chamber = r.find("chamber");
            const glm::vec3 closed = chamber->local_position();
            r.open_latch();
            // Proves that the cylinder did swing out; without this, one that never moved would
            // pass the check at the end.
            EXPECT_GT(glm::length(chamber->local_position() - closed), 1.0f) << row;
            if (by_tap) {
                r.msg("barel3d", "TouchBegan");
                r.msg("barel3d", "TouchEnded");
            } else {
                r.open_latch();
            }
            r.wait(0.4);
            EXPECT_LT(glm::length(chamber->local_position() - closed), 1e-4f)
                << row << " tap " << by_tap;
        }
    }
}

}  // namespace
}  // namespace gr::test
