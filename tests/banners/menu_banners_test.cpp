/*
 * Runs the real menu scene against two local HTTP servers and checks that banner pictures and
 * links travel from the servers into the scene. Menu routes the answers, writes the servers'
 * addresses into links.json, builds the Shell on that folder and enters the menu. The tests then
 * step frames until the pictures show, because the downloads take real time while frames are
 * driven by hand. One test goes on to tap a banner and looks for its link among the host's calls.
 * The other leaves for the gun view, returns, and counts the feed's requests.
 */
#include <gtest/gtest.h>

#include "../app/shell/shell_support.h"
#include "app/app_module.h"
#include "banner_support.h"
#include "banners/BannerDownloader.h"
#include "banners/_banner.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/net/http_client.h"
#include "platform/render/sdl_renderer.h"

namespace gr::test {
namespace {

// Common stem of the request paths: with ".txt" it gives the list, with "_1.png" the first
// picture.
const std::string kBase = "/org.gunroom.simulator.360x90.desktop";

// The menu of the real scene, its banner servers named in links.json of the data folder.
struct Menu {
    // Members are destroyed in reverse order, so the shell goes first, while its servers and data
    // folder still exist.
    TempDir dir;
    TestServer feed, ads;
    std::unique_ptr<Shell> s;

    Menu() {
        // The list holds two links separated by '|'. There is no route for a third picture, so a
        // request for it gets the server's 404.
        feed.route(kBase + ".txt",
                   {200, "https://gunroom.example.org/range|https://gunroom.example.org/club"});
        feed.route(kBase + "_1.png", {200, promo_png(480, 120, 0.95f, 0.55f, 0.15f, 1)});
        feed.route(kBase + "_2.png", {200, promo_png(480, 120, 0.25f, 0.6f, 0.95f, 2)});
        ads.route(kBase + ".txt", {200, "Range Day=org.example.rangeday"});
        ads.route(kBase + "_1.png", {200, promo_png(480, 120, 0.3f, 0.85f, 0.35f, 3)});
        ads.route(kBase + "_2.png", {200, promo_png(480, 120, 0.85f, 0.25f, 0.3f, 4)});
        ads.route(kBase + "_3.png", {200, promo_png(480, 120, 0.7f, 0.4f, 0.9f, 5)});
        // The ports are known once the servers are constructed, and the shell is given this folder
        // next, so the write has to stay between the two.
        dir.write("links.json", "{\"banner_server\": \"" + feed.base() +
                                    "\", \"banner_servers\": [\"" + ads.base() + "\"]}");
        s = std::make_unique<Shell>(dir.path, 1280, 720, false);
        s->identity_order();
        HttpLimits l;
        // Set before the menu is entered, so that the first banner requests already run under the
        // three-second limit.
        l.total_timeout_ms = 3000;
        http(*s->app).set_limits(l);
        s->enter(Entry::menu);
    }
    Object* find(const std::string& path) {
        // Looks up candidates by the last part of the path, then keeps the one whose full path
        // ends in the given text. For "BannerFeed/Picture" the lookup name is "Picture". Without a
        // slash, npos + 1 wraps to 0 and the whole text is the name. The length test comes first
        // so that the subtraction cannot wrap.
        for (Object* o : s->app->scene().find_all(path.substr(path.rfind('/') + 1)))
            if (o->path().size() >= path.size() &&
                o->path().compare(o->path().size() - path.size(), path.size(), path) == 0)
                return o;
        return nullptr;
    }
    bool shown(const std::string& slot) {
        Object* p = find(slot + "/Picture");
        return p && p->active_in_hierarchy() && p->get<UIImage>()->sprite;
    }
    bool frames_until(const std::function<bool()>& done, double real_seconds = 10) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
        // The condition is tested before the first frame, so a state already reached costs none.
        // The short sleep gives the server and download threads time to run.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            s->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST(MenuBanners, TheMenuShowsTheFeedAndBothDownloadersFromTheServers) {
    Menu m;
    ASSERT_TRUE(m.frames_until(
        [&] { return m.shown("BannerFeed") && m.shown("BannerAd0") && m.shown("BannerAd1"); }));
    EXPECT_EQ(m.s->app->shared<_banner>().newcurrentUrl, "https://gunroom.example.org/range");
    EXPECT_EQ(m.s->app->shared<BannerDownloader>().appToOpen, "org.example.rangeday");
    EXPECT_EQ(m.s->app->shared<BannerDownloader1>().appToOpen, "org.example.rangeday");

    auto r = SdlRenderer::offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->draw(*m.s->app);
    if (const char* out = std::getenv("GR_SCREENSHOT_DIR"))
        r->save_png(std::filesystem::path(out) / "menu_banners.png");

    // A tap on the slide show opens its picture's link through the host.
    Object* pic = m.find("BannerFeed/Picture");
    const UIRect rect = pic->get<RectTransform>()->screen_rect();
    // The tap point comes from the laid-out rectangle, so it follows the picture if the layout
    // moves. Press and release are each followed by a frame, so that they are not merged into one.
    const glm::vec2 c = (rect.min + rect.max) * 0.5f;
    Input& in = m.s->app->input();
    in.pointer_move(c);
    in.pointer_down(c);
    m.s->frames(1);
    in.pointer_up(c);
    m.s->frames(1);
    bool opened = false;
    // The whole call list is searched, since other host calls may surround this one. The method is
    // compared first, so args.at(0) is not reached for calls of another kind.
    for (const auto& call : m.s->host->calls)
        opened = opened || (call.method == "OpenURL" &&
                            call.args.at(0) == "https://gunroom.example.org/range");
    EXPECT_TRUE(opened);
}

TEST(MenuBanners, BannersComeBackWithTheMenuAfterTheGunView) {
    Menu m;
    ASSERT_TRUE(m.frames_until([&] { return m.shown("BannerFeed") && m.shown("BannerAd0"); }));
    open_gun_view(*m.s->app, 3);
    m.s->seconds(1);
    m.s->app->send_message(m.s->app->scene().find("_init"), "btn_menu_back");
    m.s->seconds(0.2);
    EXPECT_TRUE(m.frames_until(
        [&] { return m.shown("BannerFeed") && m.shown("BannerAd0") && m.shown("BannerAd1"); }));
    // Nothing was fetched twice: the feed's day is done and the downloaders keep their pictures.
    EXPECT_EQ(m.feed.hits().size(), 4u);  // the list and pictures 1, 2, 3 (not there)
}

}  // namespace
}  // namespace gr::test
