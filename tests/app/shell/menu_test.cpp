/*
 * Drives the menu without a window and checks what the player would notice: which panels are
 * active, which calls reach the recording host and when the music runs. The fixture opens the
 * scene as the intro card hands it over and runs one frame, so a test starts with the menu already
 * updated once. Time moves on just through frames() and seconds(), which lets delays be tested
 * from both sides. The host's call list grows for the whole life of a Menu, so a count covers
 * everything since the start or the last clear().
 */
#include <gtest/gtest.h>

#include "app/Panel_Main_Menu2.h"
#include "app/main_init.h"
#include "app/start_init.h"
#include "platform/core/anim.h"
#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// The menu as the intro card opens it, with the weapon order fixed to the identity.
struct Menu {
    // Loading is put off so that the constructor can write the store before the scene opens; the
    // empty path keeps the settings in memory.
    Shell s{{}, 1280, 720, false};
    explicit Menu(bool fresh = false) {
        // A fresh menu skips this and so counts as a first installation; identity_order() marks
        // the store as a later run.
        if (!fresh) {
            s.identity_order();
        }
        s.enter(Entry::menu);
        s.frames(1);
    }
    // Finds active objects, so a null result is how the tests see that something is hidden.
    Object* find(const std::string& n) { return s.app->scene().find(n); }
    // Also reaches hidden panels. At least one object must carry the name, as front() of an empty
    // result is undefined.
    Object* panel(const std::string& n) { return s.app->scene().find_all(n).front(); }
    start_init& menu() { return *s.app->shared<start_init>().Instance; }
    void back() {
        // The key is acted on in the frame that follows. Effects with a delay of their own need a
        // further wait by the caller.
        s.app->input().back_key();
        s.frames(1);
    }
    void send(const char* handler) { s.app->send_message(find("_start"), handler); }
    bool menu1_hidden() {
        // The main menu is hidden by its animator and stays active, so the flag is read here and
        // not active_self().
        return find("Panel_main-menu1")->get<AnimController>()->get_bool("isHidden");
    }
    // Into the gun view through the carousel's picture, and back with the Back key.
    void visit_gun_view() {
        // The carousel has to be active before find() can return it for the button press below.
        menu().PanelMenu2->set_active(true);
        s.frames(1);
        find("Panel_main-menu2")->get<Panel_Main_Menu2>()->btn_Oruzje();
        s.seconds(0.8);
        back();
        s.frames(1);
    }
};

TEST(MenuEntry, IntroHandOverOpensOnTheMenuWithTheGunViewHidden) {
    Menu m;
    EXPECT_NE(m.find("_start"), nullptr);
    EXPECT_NE(m.find("Panel_main-menu1"), nullptr);
    // The gun view's root exists but is inactive, which find() reports as null.
    EXPECT_EQ(m.find("_init"), nullptr) << "gun groups hidden";
    EXPECT_FALSE(m.s.app->shared<main_init>().advOnStart);
    EXPECT_EQ(m.s.st().get_int("FirstTimeInApp", 0), 0) << "the gun view never ran";
    EXPECT_FALSE(m.find("InitMenu/MenuCanvas/Panel_main-menu2")) << "the carousel starts hidden";
}

TEST(MenuBack, ClosesPanelsThenTheCarouselThenAsksForTheExitDialog) {
    Menu m;
    Object* info = m.panel("PanelINFO");
    // These pointers are taken from the menu's own fields because find() would miss the closed
    // panels.
    Object* settings = m.menu().PanelSettings.get();
    Object* carousel = m.menu().PanelMenu2.get();
    // Info and settings both open: one press closes both.
    info->set_active(true);
    settings->set_active(true);
    // Counting starts here. The exit dialog's total stays 0 through the panels and the carousel,
    // becomes 1 on the bare menu and is still 1 after the last press.
    m.s.host->calls.clear();
    m.back();
    EXPECT_FALSE(info->active_self());
    EXPECT_FALSE(settings->active_self());
    // One press brings one banner request, even though two panels closed.
    EXPECT_EQ(m.s.host->count("ShowBanner"), 1);
    EXPECT_EQ(m.s.host->count("show_custom_exit"), 0);
    // A media panel alone: closed, nothing else.
    Object* media = m.menu().PanelMediaMenu.get();
    media->set_active(true);
    m.back();
    EXPECT_FALSE(media->active_self());
    // The carousel: hidden 0.1 s later, the main menu shown again.
    carousel->set_active(true);
    // The main menu reacts to the open carousel in this frame; without it the flag would still
    // show the earlier state.
    m.s.frames(1);
    EXPECT_TRUE(m.menu1_hidden());
    m.back();
    // Back only starts the closing, so the wait has to outlast the 0.1 s delay.
    m.s.seconds(0.2);
    EXPECT_FALSE(carousel->active_self());
    EXPECT_FALSE(m.menu1_hidden());
    EXPECT_EQ(m.s.host->count("show_custom_exit"), 0);
    // The bare menu asks the host.
    m.back();
    ASSERT_EQ(m.s.host->count("show_custom_exit"), 1);
    for (const auto& c : m.s.host->calls) {
        if (c.method == "show_custom_exit") {
            EXPECT_EQ(c.args, HostArgs{"str"});
        }
    }
    // The development environment asks nobody.
    host(*m.s.app).set_development(true);
    m.back();
    EXPECT_EQ(m.s.host->count("show_custom_exit"), 1);
}

TEST(MenuBack, GunViewBackReturnsToTheCarouselAndTheMenuAsksForAnAdvert) {
    Menu m;
    m.visit_gun_view();
    EXPECT_EQ(m.find("_init"), nullptr);
    EXPECT_TRUE(m.menu().PanelMenu2->active_self());
    EXPECT_TRUE(m.menu1_hidden()) << "the carousel, not the main menu, is in front";
    EXPECT_EQ(m.s.host->count("Dererud_Reklame"), 1);
}

TEST(MenuRating, FourthReturnAsksOnceForARating) {
    Menu m;
    // The count is a running total: returns 1 to 3 leave it at 0, the fourth makes it 1, and the
    // fifth and sixth must not add to it.
    for (int visit = 1; visit <= 6; ++visit) {
        m.visit_gun_view();
        EXPECT_EQ(m.s.host->count("RateOnBack"), visit >= 4 ? 1 : 0) << "return " << visit;
        // Back to the main menu for the next round.
        m.back();
        // The carousel must have finished closing before the next visit opens it again, or the
        // delayed hide would fall into that visit.
        m.s.seconds(0.2);
    }
    EXPECT_EQ(m.menu().P, 6);
    int flurry = 0;
    // Each comparison adds 0 or 1, so other events sent through the same host method don't count.
    for (const auto& c : m.s.host->calls)
        if (c.method == "FlurryCall") flurry += c.args == HostArgs{"RateOnBack"};
    EXPECT_EQ(flurry, 1);
}

TEST(MenuMusic, FreshInstallationPlaysAfterThreeSecondsAndSwitchSixteenRulesLaterStarts) {
    {
        Menu m(true);
        auto* music = m.find("_start")->get<AudioSource>();
        EXPECT_TRUE(m.s.st().get_bools("checkKontrole", 20)[16]);
        EXPECT_TRUE(m.s.st().get_bools("checkKontrole", 20)[13]);
        // The two waits bracket the three-second delay: silent after 2.9 s, playing after 3.1 s.
        m.s.seconds(2.9);
        EXPECT_FALSE(music->is_playing());
        m.s.seconds(0.2);
        EXPECT_TRUE(music->is_playing());
    }
    {
        Menu m;  // a later start with the music switch off
        auto* music = m.find("_start")->get<AudioSource>();
        m.s.seconds(3.5);
        EXPECT_FALSE(music->is_playing());
        // The switches are stored as one array, so it is read, changed in one slot and written
        // back whole. The menu takes up the change on the message, and the three seconds run again
        // from there.
        auto sw = m.s.st().get_bools("checkKontrole", 20);
        sw[16] = true;
        m.s.st().set_bools("checkKontrole", sw);
        m.send("init_obj_after_settings");
        m.s.seconds(3.1);
        EXPECT_TRUE(music->is_playing());
    }
}

TEST(MenuBanners, DrawSplitsThirtyFortyThirty) {
    // Each pair sits on an edge of a range: 0 to 299 gives 300 draws in 1000, 300 to 699 gives
    // 400, and 700 to 999 gives 300.
    const std::pair<int, int> cases[] = {{0, 0}, {299, 0}, {300, 1}, {699, 1}, {700, 2}, {999, 2}};
    for (auto [draw, picture] : cases) EXPECT_EQ(start_init::banner_picture(draw), picture) << draw;
}

TEST(MenuBanners, WithoutAFeedTheRoutineKeepsWaitingAndTheEffectBlinks) {
    Menu m;
    Object* eff = m.menu().EffObject.get();
    EXPECT_FALSE(eff->active_self());
    // The waits add up to 21.55 s, then 21.65 s. With the effect first shown at about 1.5 s, its
    // blink lies between 21.5 and 21.6 s, so the first check falls inside it and the second after
    // it. Changing one wait moves both checks.
    m.s.seconds(1.6);
    EXPECT_TRUE(eff->active_self());
    // Hidden for a tenth of a second twenty seconds after it first showed.
    m.s.seconds(19.95);
    EXPECT_FALSE(eff->active_self()) << "the blink at 20 s";
    m.s.seconds(0.1);
    EXPECT_TRUE(eff->active_self());
    // Exactly one means that the routine neither ended for want of a feed nor was started twice.
    EXPECT_EQ(m.menu().routines_named("banners"), 1u);
}

TEST(MenuButtons, ForwardToTheHost) {
    Menu m;
    struct Case {
        const char* handler;
        const char* method;
        HostArgs args;
    };
    // Handlers are found by their text at run time, so a renamed method is caught here and not by
    // the compiler. An argument list of {""} is one empty string, which differs from the empty
    // list RateOnBack sends below.
    const Case cases[] = {{"rate_Adroid", "Rate", {""}},
                          {"share_Adroid", "Share", {""}},
                          {"MoreGames", "More", {""}},
                          {"ShowBanner", "ShowBanner", {""}}};
    for (const auto& c : cases) {
        m.s.host->calls.clear();
        m.s.app->send_message(m.find("_start"), c.handler);
        ASSERT_EQ(m.s.host->calls.size(), 1u) << c.handler;
        EXPECT_EQ(m.s.host->calls[0].method, c.method);
        EXPECT_EQ(m.s.host->calls[0].args, c.args);
    }
    m.s.host->calls.clear();
    start_init::FlurrySingle(*m.s.app, "Event");
    start_init::RateOnBack(*m.s.app);
    ASSERT_EQ(m.s.host->calls.size(), 2u);
    EXPECT_EQ(m.s.host->calls[0].args, HostArgs{"Event"});
    EXPECT_TRUE(m.s.host->calls[1].args.empty());
    m.s.app->send_message(m.find("_start"), "exitApp");
    EXPECT_TRUE(m.s.app->quit_requested());
}

}  // namespace
}  // namespace gr::test
