/*
 * Drives the cached banner slide show: a start on the recorded day of the month shows the cache,
 * and a start on another day asks the server, if one is set, for the link list and then the
 * pictures. The Com files hold the pictures, while the settings Links, Last and maxNu hold the
 * links, the day and the picture count. The current link reaches the tap handler through state
 * shared by the banner type. A test prepares server, cache and date, makes the banner, and then
 * runs frames until a condition holds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "banner_support.h"
#include "banners/_banner.h"
#include "banners/banner_feed.h"
#include "platform/core/ui.h"

namespace gr::test {
namespace {

using Mode = TestServer::Reply::Mode;
const char* kBase = "/pkg.360x90.desktop";

// The cached slide show on a holder object, its picture on a child with the tap handler.
struct Feed : NetApp {
    TestServer server;
    Object* holder = nullptr;
    Object* picture = nullptr;
    _banner* banner = nullptr;

    explicit Feed(const std::string& part = {}) : NetApp(part) {}

    void serve_list(const std::string& text) {
        server.route(std::string(kBase) + ".txt", {200, text});
    }
    void serve_picture(int n, TestServer::Reply r) {
        server.route(std::string(kBase) + "_" + std::to_string(n) + ".png", std::move(r));
    }
    void serve_pictures(int count) {
        // Each picture must encode to more than 50000 bytes, as smaller ones count as none, and
        // noise compresses badly. The number goes into both of the last arguments so that the
        // pictures differ. The first of these is cut to 8 bits, so n = 7 would give 280 - 256 =
        // 24.
        for (int n = 1; n <= count; ++n)
            serve_picture(n, {200, noise_png(360, 90, static_cast<uint8_t>(40 * n),
                                             static_cast<uint32_t>(n))});
    }
    // Makes the banner; it starts on the next frame.
    void make(int limit = 3, bool with_server = true) {
        // Since nothing starts before the next frame, a test can still change a field after this
        // returns.
        holder = app->scene().create("BannerFeed");
        picture = app->scene().create("Picture", holder);
        picture->add<UIImage>();
        picture->add<_bannerURL>();
        banner = holder->add<_banner>();
        if (with_server) banner->URL_LOCATION = server.base();
        banner->PACKAGE_NAME = "pkg";
        banner->SIZE = "360x90";
        banner->MARKET_NAME = "desktop";
        banner->banners = {picture->ref()};
        banner->UrlMat = picture->ref();
        banner->maximumPicturesAllowed = limit;
        banner->SlideShowPause = 1.0f;
    }
    // State kept per app for the banner type: the slide show puts the current link here and the
    // tap handler opens what it finds.
    auto& sh() { return app->shared<_banner>(); }
    bool cached(int n) const {
        return std::filesystem::exists(data() / ("Com" + std::to_string(n) + ".png"));
    }
    bool shown() const { return picture->active_self() && picture->get<UIImage>()->sprite; }
    int requests() { return static_cast<int>(server.hits().size()); }
    // A cache as an earlier fetch left it.
    void seed_cache(int pictures, const std::string& links, int last_day) {
        // A failed ASSERT returns from this function only, not from the test that called it.
        for (int n = 1; n <= pictures; ++n) {
            std::string err;
            auto p = decode_banner_png(noise_png(360, 90, static_cast<uint8_t>(40 * n)), err);
            ASSERT_TRUE(p) << err;
            ASSERT_GT(write_banner_png(*p, data() / ("Com" + std::to_string(n) + ".png"), err),
                      512);
        }
        st().set_string("Links", links);
        // Only the day of the month is stored, so 22 stands for the 22nd of whichever month.
        st().set_int("Last", last_day);
        st().set_int("maxNu", pictures);
        st().flush();
    }
};

TEST(BannerFeed, SameDayOfMonthShowsTheCacheWithoutAnyRequest) {
    // The day of month decides: the same day of a later month counts as the same day.
    for (const LocalDate when : {make_date(2026, 12, 22), make_date(2027, 3, 22)}) {
        Feed f;
        f.date = when;
        f.seed_cache(2, "https://a.example/1|https://a.example/2", 22);
        f.make();
        ASSERT_TRUE(f.frames_until([&] { return f.shown(); }));
        EXPECT_EQ(f.requests(), 0);
        EXPECT_EQ(f.banner->maxNum, 2);
        EXPECT_EQ(f.sh().newcurrentUrl, "https://a.example/1");
        // The next slide, after the pause, is picture 2 with its link.
        ASSERT_TRUE(f.frames_until([&] { return f.banner->currentNum == 3; }));
        // currentNum already points past the slide on show, so 3 means that picture 2 is up.
        EXPECT_EQ(f.sh().newcurrentUrl, "https://a.example/2");
        f.picture->get<_bannerURL>()->openHere();
        EXPECT_EQ(f.opened(), std::vector<std::string>{"https://a.example/2"});
    }
}

TEST(BannerFeed, FourPicturesWithTheLimitThreeCacheThreeAndStartTheShow) {
    Feed f;
    f.seed_cache(1, "https://old.example/", 3);  // an older day: fetched again
    f.serve_list("https://x.example/1|https://x.example/2|https://x.example/3|https://x.example/4");
    f.serve_pictures(4);
    f.make(3);
    ASSERT_TRUE(f.frames_until([&] { return f.shown(); }));
    EXPECT_TRUE(f.cached(1) && f.cached(2) && f.cached(3));
    EXPECT_FALSE(f.cached(4));
    const auto hits = f.server.hits();
    // The picture past the limit is still requested, but not saved. The links are not cut to
    // match: maxNu is 3 while all four links stay.
    EXPECT_EQ(hits.back(), std::string(kBase) + "_4.png") << "the fourth is fetched";
    EXPECT_EQ(f.st().get_int("maxNu", -1), 3);
    EXPECT_EQ(f.st().get_int("Last", -1), 22);
    EXPECT_EQ(f.st().get_string("Links", ""),
              "https://x.example/1|https://x.example/2|https://x.example/3|https://x.example/4");
    EXPECT_EQ(f.banner->links.size(), 4u);
    EXPECT_EQ(f.sh().newcurrentUrl, "https://x.example/1");
    // Cached files are our own encoding of valid pictures.
    std::string err;
    std::ifstream in(f.data() / "Com2.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(decode_banner_png(bytes, err)) << err;

    // The next start on the same day shows them without asking the server.
    const size_t before = f.server.hits().size();
    f.app->scene().destroy(f.holder);
    f.frames(1);
    f.make(3);
    ASSERT_TRUE(f.frames_until([&] { return f.shown(); }));
    EXPECT_EQ(f.server.hits().size(), before);
}

// Links planted in the data folder where the cache writes (the temporary names an earlier
// build used, and the cache files themselves) are never written through: the files outside stay
// as they were, each cache file is a new regular file, and no temporary is left behind.
TEST(BannerFeed, TheCacheNeverWritesThroughALinkPlantedInTheDataFolder) {
    namespace fs = std::filesystem;
    Feed f;
    std::vector<fs::path> outside;
    for (int n = 1; n <= 3; ++n) {
        outside.push_back(f.dir.path / ("outside" + std::to_string(n)));
        std::ofstream(outside.back()) << "keep";
        const std::string com = "Com" + std::to_string(n) + ".png";
        fs::create_symlink(outside.back(), f.data() / (com + ".part"));
    }
    f.serve_list("https://x.example/");
    f.serve_pictures(3);
    f.make(3);
    // Waiting for maxNu as well makes sure that the fetch has recorded all three pictures before
    // the folder is checked.
    ASSERT_TRUE(f.frames_until([&] { return f.shown() && f.st().get_int("maxNu", 0) == 3; }));
    for (const fs::path& o : outside) {
        std::ifstream in(o);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "keep") << o;
    }
    for (int n = 1; n <= 3; ++n) {
        const fs::path com = f.data() / ("Com" + std::to_string(n) + ".png");
        // symlink_status looks at the entry itself. A check that follows links would accept a link
        // to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(com))) << com;
    }
    for (const auto& e : fs::directory_iterator(f.data())) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink()) continue;  // the planted ones
        // Com1.png has 8 characters, so a temporary such as Com1.png.part, with 13, fails the
        // check. The settings name is matched as a prefix, which also lets through longer names
        // that begin with it.
        EXPECT_TRUE(name.rfind("settings.db", 0) == 0 ||
                    (name.rfind("Com", 0) == 0 && name.size() == 8))
            << "left behind: " << name;
    }
}

TEST(BannerFeed, OneLinkServesEveryPicture) {
    Feed f;
    f.serve_list("https://only.example/page");
    f.serve_pictures(2);
    f.make();
    ASSERT_TRUE(f.frames_until([&] { return f.shown(); }));
    EXPECT_EQ(f.sh().newcurrentUrl, "https://only.example/page");
    ASSERT_TRUE(f.frames_until([&] { return f.banner->currentNum == 3; }));
    EXPECT_EQ(f.sh().newcurrentUrl, "https://only.example/page");
    // A third picture was asked for and is not there: no new attempt today.
    EXPECT_EQ(f.st().get_int("Last", -1), 22);
    EXPECT_EQ(f.banner->maxNum, 2);
}

TEST(BannerFeed, DeleteEmptiesTheCacheAndShowsNothing) {
    Feed f;
    f.seed_cache(3, "https://a.example/", 5);
    f.serve_list("DELETE\n");
    f.make();
    // There is no fetch routine before the banner starts either, so the request count is needed to
    // tell a finished fetch from one not yet begun.
    ASSERT_TRUE(f.frames_until(
        [&] { return f.requests() >= 1 && f.banner->routines_named("fetch") == 0; }));
    f.frames(30);
    EXPECT_FALSE(f.cached(1) || f.cached(2) || f.cached(3));
    // The stored list becomes a single space, not an empty text. Day 0 matches no day of the
    // month, so the next start asks the server again.
    EXPECT_EQ(f.st().get_string("Links", ""), " ");
    EXPECT_EQ(f.st().get_int("maxNu", -1), 0);
    EXPECT_EQ(f.st().get_int("Last", -1), 0);
    EXPECT_FALSE(f.picture->active_self());
    EXPECT_EQ(f.requests(), 1) << "no picture is asked for";
}

TEST(BannerFeed, EveryPictureRequestFailingKeepsTheBannersHiddenForTheDay) {
    Feed f;
    f.serve_list("https://a.example/");
    f.serve_picture(1, {500, "broken"});
    f.make();
    // Picture 1 answers with an error, yet the day is stored, so no new attempt follows until the
    // day changes. The default of 0 keeps the wait going while nothing is stored.
    ASSERT_TRUE(f.frames_until([&] { return f.st().get_int("Last", 0) == 22; }));
    f.frames(90);
    EXPECT_FALSE(f.picture->active_self());
    EXPECT_EQ(f.banner->maxNum, 0);
    EXPECT_FALSE(f.cached(1));
}

TEST(BannerFeed, APictureOf50000BytesOrLessCountsAsNone) {
    Feed f;
    f.serve_list("https://a.example/");
    std::string small = noise_png(100, 60, 3);
    ASSERT_LE(small.size(), 50000u);
    f.serve_picture(1, {200, small});
    f.make();
    ASSERT_TRUE(f.frames_until(
        [&] { return f.requests() >= 2 && f.banner->routines_named("fetch") == 0; }));
    f.frames(10);
    EXPECT_FALSE(f.cached(1));
    EXPECT_FALSE(f.picture->active_self());
    // An undersized picture differs from a failed request: the day is stored as 0, so the next
    // start tries again. The default of -1 shows that 0 was really written and that the setting is
    // not just missing.
    EXPECT_EQ(f.st().get_int("Last", -1), 0) << "a fresh attempt at the next start";
}

TEST(BannerFeed, NoServerAddressMeansNoRequestAndNoBanner) {
    Feed f;
    f.serve_list("https://a.example/");
    f.make(3, /*with_server=*/false);
    f.frames(60);
    EXPECT_EQ(f.requests(), 0);
    EXPECT_FALSE(f.picture->active_self());
    EXPECT_TRUE(f.logged("no \"banner_server\""));
}

TEST(BannerFeed, TheServerAddressComesFromTheLinksFile) {
    Feed f;
    f.dir.write("data/links.json", "{\"banner_server\": \"" + f.server.base() + "/\"}");
    f.serve_list("https://a.example/");
    f.serve_pictures(1);
    f.make(3, /*with_server=*/false);
    ASSERT_TRUE(f.frames_until([&] { return f.shown(); }));
    // The slash at the end of the configured address is dropped, because the requested path begins
    // with its own.
    EXPECT_EQ(f.banner->URL_LOCATION, f.server.base());
}

// links.json is read only when it is a small regular file: a FIFO (which would wait for a
// writer for ever) or a huge file there is refused with a line, and nothing is fetched.
TEST(BannerFeed, ALinksFileThatIsNoSmallFileIsRefusedWithoutWaiting) {
    for (const char* kind : {"fifo", "huge"}) {
        Feed f(kind);
        const auto file = f.data() / "links.json";
        // The huge file is well-formed JSON with a working address, padded by 100000 spaces, so
        // its size is the only ground for refusing it. Opening a FIFO to read normally blocks
        // until a writer comes, which the frame time below would show.
        if (std::string(kind) == "fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            f.dir.write("data/links.json", "{\"banner_server\": \"" + f.server.base() + "\"," +
                                               std::string(100000, ' ') + "}");
        f.make(3, /*with_server=*/false);
        f.frames(5);
        EXPECT_EQ(f.requests(), 0) << kind;
        EXPECT_TRUE(f.logged("links.json") && f.logged("not read")) << kind;
        EXPECT_LT(f.slowest_frame, 0.5) << kind;
    }
}

// Hostile and broken servers: each ends in one log line and an intact cache, within the
// time-outs, and no frame waits for the network.
TEST(BannerFeed, HostileServersAreCutOffAndNothingOfTheirsIsKept) {
    const std::string good = noise_png(360, 90, 90);
    std::string bomb = noise_png(360, 90, 91);
    // Same bytes, but a header that claims 60000 x 60000 pixels.
    for (int i = 0; i < 4; ++i) {
        // Width and height are four-byte big-endian numbers at bytes 16 and 20 of a PNG. 60000 is
        // 0xEA60, written as 00 00 EA 60. The header's checksum is left as it was, so the size
        // claim has to be judged before the checksum to give the expected line.
        bomb[16 + i] = static_cast<char>((60000u >> (24 - 8 * i)) & 0xff);
        bomb[20 + i] = static_cast<char>((60000u >> (24 - 8 * i)) & 0xff);
    }
    struct Case {
        const char* what;
        TestServer::Reply picture;
        const char* line;
    };
    // Each case names the log line that its refusal must give. The 60000 letters lie above the
    // 50000-byte floor, so that answer is refused for what it holds and not for its size.
    const Case cases[] = {
        {"never ends", {200, good, Mode::never_ends}, "timed out"},
        {"a gigabyte, undeclared", {200, "", Mode::flood}, "larger than"},
        {"a gigabyte, declared", {200, "", Mode::flood, 0, true}, "larger than"},
        {"truncated PNG", {200, good.substr(0, good.size() * 2 / 3)}, "cut short"},
        {"PNG bomb", {200, bomb}, "claims 60000 x 60000"},
        {"not a PNG", {200, std::string(60000, 'G')}, "not a PNG"},
    };
    int i = 0;
    for (const Case& c : cases) {
        Feed f(std::to_string(i++));
        f.serve_list("https://a.example/");
        f.serve_picture(1, c.picture);
        f.make();
        const auto t0 = std::chrono::steady_clock::now();
        // The wait allows 10 seconds but the check below wants less than 6, so a late cut-off
        // fails with its time instead of as a missing line.
        ASSERT_TRUE(f.frames_until([&] { return f.logged(c.line); }, 10.0)) << c.what;
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(took, 6.0) << c.what;
        f.frames(10);
        EXPECT_FALSE(f.cached(1)) << c.what;
        EXPECT_FALSE(f.picture->active_self()) << c.what;
        EXPECT_LT(f.slowest_frame, 0.5) << c.what << ": a frame waited";
        // Only the settings and nothing else, anywhere below the test's folder.
        for (const std::string& file : f.files())
            EXPECT_EQ(file.rfind("data/settings.db", 0), 0u) << c.what << ": " << file;
    }
}

// A server address may carry a password; the log names the server without it.
TEST(BannerFeed, TheLogNeverShowsAServersPassword) {
    Feed f;
    f.make();
    const std::string base = f.server.base();
    // The address can still be changed here because the banner has not started. The scheme is cut
    // from the base and put back with a user and password before the host. No list is routed, so
    // the request fails and its log line names the server.
    f.banner->URL_LOCATION = "http://gr:secret@" + base.substr(base.find("://") + 3);
    ASSERT_TRUE(f.frames_until([&] { return f.logged("link list"); }));
    EXPECT_TRUE(f.logged("http://***@127.0.0.1"));
    EXPECT_FALSE(f.logged("secret"));
}

TEST(BannerFeed, AHugeLinkListIsRefused) {
    Feed f;
    // 10 << 20 is 10485760 bytes, or 10 MiB. The one request counted below is the list: its
    // refusal ends the fetch before any picture is asked for.
    f.serve_list(std::string(10 << 20, 'h'));
    f.make();
    ASSERT_TRUE(f.frames_until([&] { return f.logged("link list"); }));
    f.frames(10);
    EXPECT_EQ(f.banner->maxNum, 0);
    EXPECT_FALSE(f.picture->active_self());
    EXPECT_EQ(f.requests(), 1);
}

TEST(BannerFeed, OnlyPlainWebLinksAreOpened) {
    struct Case {
        const char* link;
        bool opened;
    };
    // The scheme must be http or https in front of a host. An ampersand in the query passes, while
    // the links with a dollar sign, backtick, semicolon, bar or quote are refused whole; nothing
    // is stripped to save them.
    const Case cases[] = {
        {"https://ok.example/page?a=1&b=2", true},
        {"http://ok.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {"https://ok.example/$(reboot)", false},
        {"https://ok.example/`id`", false},
        {"https://ok.example/a;rm -rf ~", false},
        {"https://ok.example/a|b", false},
        {"https://ok.example/\"quoted\"", false},
        {"https:///no-host", false},
        {"ftp://ok.example/", false},
    };
    for (const Case& c : cases) {
        Feed f;
        f.make(3, false);
        // The banner starts first, so that its start cannot overwrite the link set next.
        f.frames(1);
        f.sh().newcurrentUrl = c.link;
        f.picture->get<_bannerURL>()->openHere();
        EXPECT_EQ(f.opened().size(), c.opened ? 1u : 0u) << c.link;
        if (!c.opened) {
            EXPECT_TRUE(f.logged("only plain http and https")) << c.link;
        }
    }
}

TEST(BannerFeed, TheBannerObjectIsTaggedForTaps) {
    Feed f;
    f.make(3, false);
    f.frames(1);
    EXPECT_EQ(f.picture->tag, "banner");
}

}  // namespace
}  // namespace gr::test
