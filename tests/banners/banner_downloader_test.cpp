/*
 * Runs banner downloaders against local test servers and checks which pictures they keep, what
 * they show and what a tap opens. A test routes a promotion text and its numbered pictures, makes
 * a downloader and then runs frames until a condition holds. The package named after the equals
 * sign in the text ends up in state shared per downloader type, which the tap handler for that
 * type uses. The pictures stay with the downloader object itself, in bannerSprites.
 */
#include <gtest/gtest.h>

#include "banner_support.h"
#include "banners/BannerDownloader.h"
#include "platform/core/ui.h"

namespace gr::test {
namespace {

// Must match the fields that make() sets: package, size and market joined by dots after a slash.
// The text adds .txt to it and picture 2 adds _2.png.
const char* kBase = "/pkg.360x90.desktop";

// Downloaders on holder objects, each with one banner picture.
struct Downloaders : NetApp {
    TestServer a, b;

    // T chooses the downloader type and with it the shared state, so a test that wants two
    // independent downloaders in one app gives each its own type. The fields are filled in before
    // any frame runs.
    template <class T>
    T* make(const std::string& name, std::vector<std::string> servers) {
        Object* holder = app->scene().create(name);
        Object* pic = app->scene().create("Picture", holder);
        pic->add<UIImage>();
        auto* d = holder->add<T>();
        d->URL_LOCATIONS = std::move(servers);
        d->PACKAGE_NAME = "pkg";
        d->SIZE = "360x90";
        d->MARKET_NAME = "desktop";
        d->banners = {pic->ref()};
        d->intervalTime = 2;
        return d;
    }
    // Picture numbers start at 1, so three replies answer _1.png to _3.png; a number past the list
    // gets no route here.
    static void serve(TestServer& s, const std::string& text,
                      std::vector<TestServer::Reply> pictures) {
        s.route(std::string(kBase) + ".txt", {200, text});
        for (size_t i = 0; i < pictures.size(); ++i)
            s.route(std::string(kBase) + "_" + std::to_string(i + 1) + ".png", pictures[i]);
    }
    static bool shown(BannerDownloaderBase* d) {
        Object* pic = d->banners[0].get();
        return pic->active_self() && pic->get<UIImage>()->sprite;
    }
};

TEST(BannerDownloader, PicturesArriveInCompletionOrder) {
    Downloaders t;
    // Picture 1 is slowest, picture 3 quickest.
    Downloaders::serve(t.a, "Carbine Range=org.example.range",
                       {{200, noise_png(120, 40, 1), TestServer::Reply::Mode::normal, 700},
                        {200, noise_png(120, 40, 2), TestServer::Reply::Mode::normal, 350},
                        {200, noise_png(120, 40, 3)}});
    auto* d = t.make<BannerDownloader>("Ad0", {t.a.base()});
    ASSERT_TRUE(
        t.frames_until([&] { return t.app->shared<BannerDownloader>().didFinishDownload; }));
    // Pictures 1 and 2 are held back by 700 and 350 and picture 3 is not, so picture 3 lands first
    // and index 0 holds _3.png. The question mark in the searched text is where the query begins.
    ASSERT_EQ(d->bannerSprites.size(), 3u);
    EXPECT_NE(d->bannerSprites[0]->path.find("_3.png?"), std::string::npos);
    EXPECT_NE(d->bannerSprites[1]->path.find("_2.png?"), std::string::npos);
    EXPECT_NE(d->bannerSprites[2]->path.find("_1.png?"), std::string::npos);
    ASSERT_TRUE(t.frames_until([&] { return Downloaders::shown(d); }));
    auto& s = t.app->shared<BannerDownloader>();
    EXPECT_EQ(s.appToOpen, "org.example.range");
    EXPECT_EQ(s.linkToOpen, "https://play.google.com/store/apps/details?id=org.example.range");
    EXPECT_TRUE(d->banners[0]->get<UIImage>()->preserve_aspect);
    // Every request carries the cache-defeating number.
    for (const std::string& hit : t.a.hits()) EXPECT_NE(hit.find("?q="), std::string::npos) << hit;
    // The rotation moves on after the interval.
    const auto first = d->banners[0]->get<UIImage>()->sprite;
    ASSERT_TRUE(t.frames_until([&] { return d->banners[0]->get<UIImage>()->sprite != first; }));
}

TEST(BannerDownloader, AllThreePicturesFailingKeepsTheBannerHidden) {
    Downloaders t;
    // Three ways to fail: a missing file, an answer with status 200 that is no picture, and a
    // server error. Each still counts in downloadCounter, so the download finishes at 3 instead of
    // waiting.
    Downloaders::serve(t.a, "App=org.example.app", {{404, ""}, {200, "tiny"}, {500, ""}});
    auto* d = t.make<BannerDownloader>("Ad0", {t.a.base()});
    ASSERT_TRUE(
        t.frames_until([&] { return t.app->shared<BannerDownloader>().didFinishDownload; }));
    t.frames(60);
    EXPECT_TRUE(d->bannerSprites.empty());
    EXPECT_FALSE(d->banners[0]->active_self());
    EXPECT_EQ(t.app->shared<BannerDownloader>().downloadCounter, 3);
}

TEST(BannerDownloader, TwoDownloadersKeepSeparateStateAndReportTheirOwnTaps) {
    Downloaders t;
    Downloaders::serve(t.a, "A=org.example.alpha", {{200, noise_png(120, 40, 7)}});
    // A second equals sign ends the package name, so =extra is dropped from what is opened and
    // reported. The two servers offer one and two pictures, so a mix-up would show in the counts.
    Downloaders::serve(t.b, "B=org.example.beta=extra",
                       {{200, noise_png(120, 40, 8)}, {200, noise_png(120, 40, 9)}});
    auto* d0 = t.make<BannerDownloader>("Ad0", {t.a.base()});
    auto* d1 = t.make<BannerDownloader1>("Ad1", {t.b.base()});
    ASSERT_TRUE(t.frames_until([&] { return Downloaders::shown(d0) && Downloaders::shown(d1); }));
    EXPECT_EQ(t.app->shared<BannerDownloader>().appToOpen, "org.example.alpha");
    EXPECT_EQ(t.app->shared<BannerDownloader1>().appToOpen, "org.example.beta");
    EXPECT_EQ(d0->bannerSprites.size(), 1u);
    EXPECT_EQ(d1->bannerSprites.size(), 2u);
    EXPECT_EQ(t.app->shared<BannerDownloader>().waitTime, 2.0f);

    Object* tap0 = t.app->scene().create("tap0");
    Object* tap1 = t.app->scene().create("tap1");
    tap0->add<banerUrl>()->openHere();
    tap1->add<banerUrl1>()->openHere();
    EXPECT_EQ(t.opened(), (std::vector<std::string>{
                              "https://play.google.com/store/apps/details?id=org.example.alpha",
                              "https://play.google.com/store/apps/details?id=org.example.beta"}));
    std::vector<std::string> reports;
    for (const auto& c : t.host->calls)
        if (c.method == "callFlurry_single") reports.push_back(c.args.at(0));
    EXPECT_EQ(reports, (std::vector<std::string>{"[ Baner0: org.example.alpha  Link loc : 0 ] ",
                                                 "[ Baner1: org.example.beta  Link loc : 0 ] "}));
}

TEST(BannerDownloader, PromotionTextsThatNameNoPackageShowNothing) {
    for (const char* text : {"no equals sign", "App=", "App=../../etc", "App=org.x; rm -rf ~"}) {
        // A new app for each text keeps the log line and the request count of one from passing for
        // the next.
        Downloaders t;
        Downloaders::serve(t.a, text, {{200, noise_png(120, 40, 5)}});
        auto* d = t.make<BannerDownloader>("Ad0", {t.a.base()});
        ASSERT_TRUE(t.frames_until([&] { return t.logged("names no package"); })) << text;
        t.frames(30);
        EXPECT_FALSE(d->banners[0]->active_self()) << text;
        EXPECT_EQ(t.a.hits().size(), 1u) << text << ": no picture is asked for";
    }
}

TEST(BannerDownloader, WithNoServersNothingIsRequested) {
    Downloaders t;
    Downloaders::serve(t.a, "A=org.example.alpha", {{200, noise_png(120, 40, 7)}});
    auto* d = t.make<BannerDownloader>("Ad0", {});
    t.frames(30);
    EXPECT_TRUE(t.a.hits().empty());
    EXPECT_FALSE(d->banners[0]->active_self());
    // The list can come from the links file, where only web addresses count.
    t.dir.write("data/links.json",
                "{\"banner_servers\": [\"file:///etc\", \"" + t.a.base() + "\", 7]}");
    // The second type has its own shared state and is given an empty list, so it turns to the
    // links file. Entries are counted from 0: entries 0 and 2 are refused with a log line each,
    // and entry 1 is kept.
    auto* d2 = t.make<BannerDownloader1>("Ad1", {});
    ASSERT_TRUE(t.frames_until([&] { return Downloaders::shown(d2); }));
    EXPECT_EQ(d2->URL_LOCATIONS, std::vector<std::string>{t.a.base()});
    EXPECT_TRUE(t.logged("entry 0 is not an http or https address"));
    EXPECT_TRUE(t.logged("entry 2 is not a text"));
}

}  // namespace
}  // namespace gr::test
