// The safety lever, the selector and the folding stock.
#include "mag_fixture.h"
#include "weapons/magazine/kalasLock.h"

namespace gr::test {
namespace {

TEST(MagazineLever, ToolButtonTogglesAfterItSettles) {
    Mag m(4);
    auto* lever = m.find("lock")->get<swipeHoriz>();
    ASSERT_TRUE(m.lever().locked);
    m.msg("lock", "LockState");
    EXPECT_FALSE(m.lever().locked);
    EXPECT_TRUE(m.lever().auto_);
    EXPECT_FALSE(lever->done) << "still settling";
    m.msg("lock", "LockState");  // within 0.15 s: nothing
    EXPECT_FALSE(m.lever().locked);
    m.wait(0.2);
    EXPECT_TRUE(lever->done);
    m.msg("lock", "LockState");
    EXPECT_TRUE(m.lever().locked);
    m.wait(0.2);
    EXPECT_FALSE(lever->done);
}

// In the normal layout a swipe left or down puts the lever to fire.
TEST(MagazineLever, SwipeDirections) {
    struct Case {
        glm::vec2 swipe;
        bool fires;
    };
    for (const Case c : {Case{{-120, 0}, true}, Case{{0, -120}, true}, Case{{120, 0}, false},
                         Case{{0, 120}, false}}) {
        Mag m(4);
        const glm::vec2 at = m.screen_of("lock");
        m.app().input().pointer_down(at);
        m.s.frames(2);
        m.app().input().pointer_move(at + c.swipe);
        m.s.frames(1);
        m.app().input().pointer_up(at + c.swipe);
        m.wait(0.3);
        EXPECT_EQ(!m.lever().locked, c.fires) << c.swipe.x << "," << c.swipe.y;
    }
}

// After the tool button has moved the lever, a finger swipes it again (the button's release
// ends its click): here back to safe with a swipe right.
TEST(MagazineLever, SwipeWorksAfterTheToolButton) {
    Mag m(4);
    m.safety_off();
    ASSERT_FALSE(m.lever().locked);
    const glm::vec2 at = m.screen_of("lock");
    m.app().input().pointer_down(at);
    m.s.frames(2);
    m.app().input().pointer_move(at + glm::vec2(120, 0));
    m.s.frames(1);
    m.app().input().pointer_up(at + glm::vec2(120, 0));
    m.wait(0.3);
    EXPECT_TRUE(m.lever().locked);
}

TEST(MagazineLever, SafeLowersACockedHammer) {
    Mag m(7);
    m.ready();
    auto& h = m.app().shared<orozS>();
    ASSERT_TRUE(h.cocked);
    m.sounds();
    m.safety_off();  // the lever was on fire: back to safe
    EXPECT_TRUE(m.lever().locked);
    EXPECT_FALSE(h.cocked);
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "cock"), 1) << "orozFwdSlow with its sound";
}

TEST(MagazineSelector, ThreePositionsBySwipe) {
    Mag m(4);
    Object* lock = m.find("lock");
    auto* k = lock->add<kalasLock>();
    m.s.frames(1);
    auto& s = m.app().shared<kalasLock>();
    ASSERT_TRUE(s.locked);
    auto swipe = [&](float dy, float dx = 0) {
        const glm::vec2 at = m.screen_of("lock");
        m.app().input().pointer_down(at);
        m.s.frames(1);
        m.app().input().pointer_move(at + glm::vec2(dx, dy));
        m.s.frames(1);
        m.app().input().pointer_up(at + glm::vec2(dx, dy));
        m.s.frames(1);
    };
    (void)k;
    swipe(-100);
    EXPECT_TRUE(s.auto_);
    EXPECT_FALSE(s.locked);
    swipe(-100);
    EXPECT_TRUE(s.semi);
    swipe(-100);  // already at the bottom: refused
    EXPECT_TRUE(s.semi);
    swipe(0, 100);  // sideways leaves the press waiting
    EXPECT_TRUE(s.down);
    swipe(100);
    EXPECT_TRUE(s.auto_);
    swipe(100);
    EXPECT_TRUE(s.locked);
}

TEST(MagazineStock, TwoTapsAndTheZoomGlide) {
    Mag m(5);
    Camera* cam = m.app().main_camera();
    auto* stock = m.find("Drska_Levo")->get<gunstock>();
    ASSERT_NE(stock, nullptr);
    cam->size = 5.0f;
    stock->targetOrtho = 5.0f;
    m.app().events().clear();
    m.msg("Drska_Levo", "TouchEnded");
    EXPECT_TRUE(m.app().shared<gunstock>().drska);
    EXPECT_FLOAT_EQ(stock->targetOrtho, 3.7f);
    m.s.frames(6);  // 0.1 s: at most 0.5 units
    EXPECT_NEAR(cam->size, 5.0f - 0.5f - 5.0f / 60.0f, 0.1f);
    EXPECT_GT(cam->size, 4.4f);
    m.wait(1.0);
    EXPECT_FLOAT_EQ(cam->size, 3.7f);
    m.msg("Drska_Levo", "TouchEnded");
    EXPECT_FALSE(m.app().shared<gunstock>().drska);
    m.wait(1.0);
    EXPECT_FLOAT_EQ(cam->size, 5.0f);
    int plays = 0;
    for (const auto& e : m.app().events().take())
        plays += e.value("type", "") == "clip" && e.value("clip", "") == "Gunstock";
    EXPECT_GE(plays, 2);
    // A size the zoom button set is left alone.
    cam->size = 2.0f;
    m.msg("Drska_Levo", "TouchEnded");
    m.wait(0.5);
    EXPECT_FLOAT_EQ(cam->size, 2.0f);
}

}  // namespace
}  // namespace gr::test
