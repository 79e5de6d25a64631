/*
 * Drives the intro card in a 1280x720 shell and checks what it shows and how it is left. Each test
 * builds a fresh fixture, which seeds the random generator and enters the intro, then advances by
 * frames or seconds and reads the scene. The timing tests depend on that order, since they count
 * from entry.
 */
#include <gtest/gtest.h>

#include "app/LoadScene.h"
#include "app/localisation/tx_LOC.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "shell_support.h"

namespace gr::test {
namespace {

struct Intro {
    Shell s;
    explicit Intro(uint64_t seed = 1) : s({}, 1280, 720, false) {
        // Seeding has to come before entering the scene, or the row drawn there would not follow
        // the seed.
        s.app->random().seed(seed);
        s.enter(Entry::intro);
    }
    Object* find(const std::string& n) { return s.app->scene().find(n); }
    int row() { return s.app->shared<LoadScene>().ranR; }
    // Also used while the text is still inactive; front() needs at least one such object in the
    // scene.
    Object* continue_text() { return s.app->scene().find_all("Continue").front(); }
    float alpha() { return continue_text()->get<UIText>()->color.a; }
};

TEST(IntroCard, PictureAndDataSheetShowTheSameRow) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Intro v(seed);
        v.s.frames(2);
        const int r = v.row();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 13);
        char pic[40];
        // The picture number is padded to two digits but the text key is not: row 3 gives
        // weapon_03 and WeaponInfo13.
        std::snprintf(pic, sizeof pic, "scene_gun/Menu_Guns/weapon_%02d", r);
        EXPECT_EQ(v.find("PanelOruzje")->get<UIImage>()->sprite->path, pic);
        Object* opis = v.find("Opis");
        EXPECT_EQ(opis->get<tx_LOC>()->STRING, "WeaponInfo1" + std::to_string(r));
        EXPECT_NE(text_of(opis), "WeaponInfo1" + std::to_string(r)) << "the text was looked up";
        EXPECT_EQ(v.s.host->count("HideBanner"), 1);
    }
}

TEST(IntroCard, ContinueShowsAfterTwoAndAHalfSecondsAndBlinks) {
    Intro v;
    v.s.frames(1);
    v.s.seconds(2.4);
    EXPECT_FALSE(v.continue_text()->active_self());
    v.s.seconds(0.15);
    ASSERT_TRUE(v.continue_text()->active_self());
    EXPECT_FLOAT_EQ(v.alpha(), 1.0f);
    // Sampled in the middle of each 0.8 s phase (a wait ends at the first frame after it).
    v.s.seconds(0.2);
    // The first sample falls about 1.05 s after the text appears, inside the second phase (0.8 to
    // 1.6 s), hence 0.4 first.
    const float want[] = {0.4f, 1.0f, 0.4f, 1.0f};
    for (float a : want) {
        v.s.seconds(0.8);
        EXPECT_FLOAT_EQ(v.alpha(), a);
    }
}

TEST(IntroCard, HostContinueBeforeTheTextStillOpensTheMenu) {
    Intro v;
    v.s.frames(1);
    host(*v.s.app).callback("nastaviContinueIzAS", "");
    // The scene change is delayed: three frames are too few, a further 0.1 s is enough.
    v.s.frames(3);
    EXPECT_EQ(v.s.app->scene_name(), "intro");
    v.s.seconds(0.1);
    EXPECT_EQ(v.s.app->scene_name(), "mainScene");
    EXPECT_EQ(v.s.host->count("ShowStartInterstital"), 1);
    EXPECT_NE(v.find("_start"), nullptr) << "the menu side";
    EXPECT_EQ(v.find("_init"), nullptr) << "the gun view hidden";
    EXPECT_EQ(v.find("_intro"), nullptr);
}

TEST(IntroCard, TappingTheContinueTextOpensTheMenuAndBackQuits) {
    {
        Intro v;
        v.s.seconds(3.0);
        const glm::vec2 at = v.continue_text()->get<RectTransform>()->screen_rect().center();
        v.s.app->input().pointer_move(at);
        v.s.app->input().pointer_down(at);
        // A frame between press and release lets the press be processed on its own.
        v.s.frames(1);
        v.s.app->input().pointer_up(at);
        v.s.frames(2);
        EXPECT_EQ(v.s.app->scene_name(), "mainScene");
    }
    {
        Intro v;
        v.s.frames(1);
        v.s.app->input().back_key();
        v.s.frames(1);
        EXPECT_TRUE(v.s.app->quit_requested());
    }
}

}  // namespace
}  // namespace gr::test
