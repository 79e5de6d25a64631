/*
 * Drives the weapon carousel of the menu through a whole app and checks which slot, row, picture
 * and badge it shows. The Carousel fixture opens the menu panel, then moves either by calling
 * nextWPN and prevWPN or by feeding a pointer gesture into the input. Position and row live in the
 * shared state of Panel_Main_Menu2, the highest position in save_load_GlobalSettings, and the last
 * position also in the store. Tests about restarts open two apps in turn on one data folder,
 * flushing the store before the first one goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Panel_Main_Menu2.h"
#include "app/_swipe.h"
#include "app/catalogue.h"
#include "app/save_load_GlobalSettings.h"
#include "app/start_init.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "shell_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace gr::test {
namespace {

// The carousel open in the menu, the weapon order fixed to the identity.
struct Carousel {
    Shell s;
    // With the default empty path the test brings no data folder of its own; the restart tests
    // pass one so that a second Carousel finds what the first stored.
    explicit Carousel(fs::path data = {}) : s(data, 1280, 720, false) {
        s.identity_order();
        s.enter(Entry::menu);
        s.frames(1);
        s.app->shared<start_init>().Instance->PanelMenu2->set_active(true);
        s.frames(2);
    }
    Panel_Main_Menu2& c() { return *s.app->shared<Panel_Main_Menu2>().Instance; }
    int pos() { return s.app->shared<Panel_Main_Menu2>().pozicija; }
    // Both cards are checked, because the position does not change on the end card and so cannot
    // tell it from the last weapon.
    bool end_card() { return c().MoreWeap->active_self() && !c().SelWeap->active_self(); }
    bool gun_view() { return s.app->scene().find("_init") != nullptr; }
    // Calls the step methods directly, so the ring tests do not depend on swipe distances; the two
    // frames let the panel catch up before anything is read.
    void step(bool forward) {
        forward ? c().nextWPN() : c().prevWPN();
        s.frames(2);
    }
    // A press on the weapon picture that moves by `d` screen pixels over `frames` frames and
    // then rests for `rest` frames before it lifts.
    void swipe(glm::vec2 d, int frames, int rest = 0) {
        // The press starts at the centre of the picture and the path is split evenly: 150 px over
        // 6 frames moves 25 px a frame, ending exactly at `d`.
        Input& in = s.app->input();
        const glm::vec2 at =
            s.app->scene().find("btn_Oruzje")->get<RectTransform>()->screen_rect().center();
        in.pointer_move(at);
        in.pointer_down(at);
        s.frames(1);
        for (int i = 1; i <= frames; ++i) {
            in.pointer_move(at + d * (static_cast<float>(i) / static_cast<float>(frames)));
            s.frames(1);
        }
        // The pointer stays down and still here, which is what separates a resting swipe from a
        // quick one; zero runs no frames.
        s.frames(rest);
        in.pointer_up(at + d);
        s.frames(1);
    }
};

TEST(CarouselRing, ForwardAndBackwardPassTheEndCard) {
    Carousel v;
    EXPECT_EQ(v.pos(), 0);
    // Forward: 1 ... 12, the end card (position stays 12), then 0.
    for (int want = 1; want <= 12; ++want) {
        v.step(true);
        EXPECT_EQ(v.pos(), want);
        EXPECT_FALSE(v.end_card());
        // Each step also writes the position to the store, which is how a later start finds the
        // last slot.
        EXPECT_EQ(v.s.st().get_int("menu_pozicija", -1), want);
    }
    EXPECT_EQ(text_of(v.s.app->scene().find("gun_name")), "Ranch Revolver");
    v.step(true);
    EXPECT_TRUE(v.end_card());
    EXPECT_EQ(v.pos(), 12);
    v.step(true);
    EXPECT_FALSE(v.end_card());
    EXPECT_EQ(v.pos(), 0);
    // Backward: the end card (position stays 0), then 12, 11.
    v.step(false);
    EXPECT_TRUE(v.end_card());
    EXPECT_EQ(v.pos(), 0);
    v.step(false);
    EXPECT_FALSE(v.end_card());
    EXPECT_EQ(v.pos(), 12);
    v.step(false);
    EXPECT_EQ(v.pos(), 11);
    auto* pic = v.s.app->scene().find("btn_Oruzje")->get<UIImage>();
    ASSERT_TRUE(pic->sprite);
    // In the identity order position and row are the same number, so position 11 must show picture
    // 11.
    EXPECT_EQ(pic->sprite->path, "scene_gun/Menu_Guns/weapon_11");
}

TEST(CarouselRing, CountNeverBelowTenAndAThirteenthPositionShowsTheMachineGun) {
    Carousel v;
    // A reference into the shared state, so assigning to it changes the ring's upper end under the
    // running carousel.
    auto& last = v.s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja;
    last = 5;
    v.step(true);
    // The step itself raises 5 to the minimum of 10, and moves the position from 0 to 1, from
    // where the backward steps below begin.
    EXPECT_EQ(last, 10);
    // A day with one more position: backward from 0 the end card comes first, then 13, the
    // machine gun, then 12.
    last = 13;
    v.step(false);  // 1 -> 0
    v.step(false);  // 0 -> the end card
    EXPECT_TRUE(v.end_card());
    EXPECT_EQ(v.pos(), 0);
    v.step(false);
    EXPECT_EQ(v.pos(), 13);
    EXPECT_FALSE(v.end_card());
    // pozicija_vr is the catalogue row behind the position, and position 13 leads to the machine
    // gun's row.
    EXPECT_EQ(v.s.app->shared<Panel_Main_Menu2>().pozicija_vr, kMachineGunRow);
    EXPECT_EQ(text_of(v.s.app->scene().find("gun_name")), "Harrow Belt-Fed");
    EXPECT_EQ(v.s.app->scene().find("btn_Oruzje")->get<UIImage>()->sprite->path,
              "scene_gun/Menu_Guns/weapon_13");
    v.step(false);
    EXPECT_EQ(v.pos(), 12);
    EXPECT_FALSE(v.end_card());
    EXPECT_EQ(v.s.app->shared<Panel_Main_Menu2>().pozicija_vr, 12);
    // Forward: 13, the end card (position stays 13), then 0.
    v.step(true);
    EXPECT_EQ(v.pos(), 13);
    EXPECT_FALSE(v.end_card());
    v.step(true);
    EXPECT_TRUE(v.end_card());
    EXPECT_EQ(v.pos(), 13);
    v.step(true);
    EXPECT_FALSE(v.end_card());
    EXPECT_EQ(v.pos(), 0);
}

TEST(CarouselRing, MachineGunOpensFromSlotThirteenWithItsBadgeUntilOpened) {
    TempDir tmp;
    const fs::path dir = tmp.path;
    {
        // The inner block ends this app before the next one opens the same folder, so the second
        // reads only what was flushed.
        Carousel v(dir);
        // Set by hand in both runs, since an ordinary day ends at 12 and the slot would be out of
        // reach.
        v.s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja = 13;
        v.step(false);  // the end card
        v.step(false);  // 13
        v.s.seconds(0.1);
        EXPECT_TRUE(v.c().panelNEW->active_self());
        v.c().btn_Oruzje();
        v.s.seconds(0.8);
        ASSERT_TRUE(v.gun_view());
        EXPECT_EQ(text_of(v.s.app->scene().find("txt_bullets_num")), "0/50");
        // Opening the gun view records the flag that the second run relies on to keep the badge
        // away.
        EXPECT_EQ(v.s.st().get_int("MGBool", 0), 1);
        v.s.st().flush();
    }
    {
        Carousel v(dir);
        v.s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja = 13;
        // The stored position was opened under the shorter day, so stepping off 13 and back shows
        // the slot again with the raised limit.
        v.step(true);   // the stored 13 -> the end card
        v.step(false);  // 13 again
        v.s.seconds(0.1);
        EXPECT_EQ(v.pos(), 13);
        EXPECT_FALSE(v.c().panelNEW->active_self()) << "opened once, the badge stays away";
    }
}

TEST(CarouselRing, StoredSettingsOfTheThirteenRowVersionOpenUnchanged) {
    // A store written before the machine gun: the order of the thirteen rows, the two badges,
    // and position 13 stored on a day the carousel had it. On a day without position 13 the
    // stored position shows the end card, and nothing stored is rewritten.
    TempDir tmp;
    const fs::path dir = tmp.path;
    // No entry equals its own index, so a row taken straight from the position would show up;
    // position 12, for example, holds row 11.
    const std::vector<int> order{4, 0, 7, 2, 9, 1, 12, 3, 6, 10, 5, 8, 11};
    {
        Shell s(dir, 1280, 720, false);
        s.st().set_string("PrviPut", "no");
        s.st().set_ints("vr_Oruzja", order);
        s.st().set_int("DerrBool", 1);
        s.st().set_int("menu_pozicija", 13);
        s.st().flush();
    }
    Shell s(dir, 1280, 720, false);
    s.enter(Entry::menu);
    s.frames(1);
    auto& g = s.app->shared<save_load_GlobalSettings>();
    // An assertion and not an expectation: with a thirteenth position the checks below would
    // describe a different screen.
    ASSERT_EQ(g.br_dostupnih_oruzja, 12) << "a day without the thirteenth position";
    s.app->shared<start_init>().Instance->PanelMenu2->set_active(true);
    s.frames(2);
    auto& c = *s.app->shared<Panel_Main_Menu2>().Instance;
    EXPECT_EQ(s.app->shared<Panel_Main_Menu2>().pozicija, 13);
    // A negative row marks a position with no weapon behind it.
    EXPECT_LT(s.app->shared<Panel_Main_Menu2>().pozicija_vr, 0);
    EXPECT_TRUE(c.MoreWeap->active_self());
    EXPECT_FALSE(c.SelWeap->active_self());
    c.prevWPN();
    s.frames(2);
    EXPECT_EQ(s.app->shared<Panel_Main_Menu2>().pozicija, 12);
    EXPECT_EQ(s.app->shared<Panel_Main_Menu2>().pozicija_vr, order[12]);
    EXPECT_TRUE(c.SelWeap->active_self());
    // The order is compared both in memory and in the store, so neither loading nor stepping may
    // touch it.
    EXPECT_EQ(g.vr_Oruzja, order);
    EXPECT_EQ(s.st().get_ints("vr_Oruzja", 13, -1), order);
    EXPECT_EQ(s.st().get_int("DerrBool", 0), 1);
    // The newer badge flag must not appear merely because an older store was opened.
    EXPECT_FALSE(s.st().has_int("MGBool"));
}

TEST(CarouselSwipe, ShortOrRestingSwipesAreTapsLongOnesStep) {
    struct Case {
        const char* what;
        glm::vec2 d;
        int rest;
        int want_pos;  // -1: the gun view opens
    };
    const Case cases[] = {
        {"80 px", {80, 0}, 0, -1},
        {"150 px right", {150, 0}, 0, 2},
        {"150 px left", {-150, 0}, 0, 0},
        {"150 px, then resting", {150, 0}, 5, -1},
    };
    // Every case gets a fresh app, because a tap leaves the menu for the gun view.
    for (const auto& c : cases) {
        Carousel v;
        // From slot 1 both directions land on a weapon, 0 or 2, and not on the end card.
        v.step(true);  // slot 1
        v.swipe(c.d, 6, c.rest);
        v.s.seconds(0.5);
        if (c.want_pos < 0) {
            EXPECT_TRUE(v.gun_view()) << c.what;
            // A tap must open the weapon once; a second report would mean that the press was
            // handled twice.
            EXPECT_EQ(v.s.host->count("callFlurry_single"), 1) << c.what;
        } else {
            EXPECT_FALSE(v.gun_view()) << c.what;
            EXPECT_EQ(v.pos(), c.want_pos) << c.what;
            // The sign is dropped so that one check serves left and right.
            EXPECT_NEAR(std::abs(v.s.app->shared<_swipe>().length), 150.0f, 0.5f) << c.what;
        }
    }
}

TEST(CarouselBadge, SlotElevenShowsNewUntilOpenedAndStaysHiddenAfterARestart) {
    const test::TempDir tmp;
    const fs::path& dir = tmp.path;
    {
        Carousel v(dir);
        // Eleven steps from position 0 reach slot 11 without passing the end card.
        for (int i = 0; i < 11; ++i) v.step(true);
        v.s.seconds(0.1);
        EXPECT_TRUE(v.c().panelNEW->active_self());
        v.step(true);  // 12 has its own badge
        v.s.seconds(0.1);
        EXPECT_TRUE(v.c().panelNEW->active_self());
        v.step(false);
        v.s.seconds(0.1);
        v.c().btn_Oruzje();  // opens slot 11
        v.s.seconds(0.5);
        EXPECT_TRUE(v.gun_view());
        // Slot 11 keeps its own flag, separate from slot 12, whose badge must survive this.
        EXPECT_TRUE(v.c().DerrUnlocked);
        v.s.st().flush();
    }
    {
        Carousel v(dir);
        EXPECT_EQ(v.pos(), 11) << "the last slot shown";
        v.s.seconds(0.1);
        EXPECT_FALSE(v.c().panelNEW->active_self());
        v.step(true);
        v.s.seconds(0.1);
        EXPECT_TRUE(v.c().panelNEW->active_self()) << "slot 12 was never opened";
        v.step(false);
        v.s.seconds(0.1);
        EXPECT_FALSE(v.c().panelNEW->active_self());
    }
}

TEST(CarouselDataSheet, ShowsTheLocalisedSheetAndPictureOfTheRow) {
    Carousel v;
    v.step(true);
    v.step(true);  // slot 2, row 2
    // The sheet's panel is made active before WeaponInfo fills it, and the two frames follow
    // before its text is read.
    v.s.app->shared<start_init>().Instance->PanelWeaponInfo->set_active(true);
    v.c().WeaponInfo();
    v.s.frames(2);
    Object* sheet = v.s.app->scene().find("txt_description");
    ASSERT_NE(sheet, nullptr);
    // rfind with start 0 can only match at the very beginning, so this tests for a prefix; the
    // title must be the first line.
    EXPECT_EQ(text_of(sheet).rfind("LUMEN FLARE PISTOL\n", 0), 0u) << text_of(sheet);
    EXPECT_NE(text_of(sheet).find("Total Length: 250 mm"), std::string::npos);
    EXPECT_EQ(v.s.app->scene().find("WeaponImg")->get<UIImage>()->sprite->path,
              "scene_gun/Menu_Guns/weapon_02");
}

}  // namespace
}  // namespace gr::test
