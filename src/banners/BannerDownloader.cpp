/*
 * Fetches a promotion text from one randomly drawn server, takes a package id from it, downloads
 * three pictures and shows them in turn. The routines meet through the class-wide state: each
 * picture routine counts itself finished, the fetch routine waits for the third, and then rotation
 * starts. A tap reads the link and package from that same state, so the tap components need no
 * reference to the downloader.
 */
#include "banners/BannerDownloader.h"

#include <cctype>
#include <sstream>

#include "banners/_banner.h"
#include "banners/banner_feed.h"
#include "host/host.h"
#include "platform/core/background.h"
#include "platform/core/live_image.h"
#include "platform/core/ui.h"
#include "platform/core/visual.h"
#include "platform/net/http_client.h"

namespace gr {

namespace {
constexpr size_t kMaxTextBytes = 4 * 1024;
constexpr size_t kMaxPictureBytes = 4u << 20;

// Only ever lowers the client's limit: with a client limit of 1 MiB, the 4 MiB picture cap leaves
// 1 MiB in force.
HttpLimits capped(App& app, size_t cap) {
    HttpLimits l = http(app).limits();
    l.max_body_bytes = std::min(l.max_body_bytes, cap);
    return l;
}

// Android package ids: dot-separated names of letters, digits and underscores.
bool valid_package(const std::string& id) {
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
    // Starting from '.' treats the beginning like a separator, and an empty part as in "a..b" is
    // refused. Since the id goes into a store address, no character that could add to the query
    // gets through.
    char prev = '.';
    for (char c : id) {
        if (c == '.') {
            if (prev == '.') return false;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
        prev = c;
    }
    return true;
}
}  // namespace

// Takes what lies between the first '=' and the second, or the end of the text.
// "promo=com.example.game=x" gives "com.example.game"; a text without '=' or with an invalid id
// gives "".
std::string BannerDownloaderBase::package_of(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return {};
    const size_t end = text.find('=', eq + 1);
    const std::string id =
        trim(text.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1));
    return valid_package(id) ? id : std::string();
}

std::string BannerDownloaderBase::store_page(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}

std::string BannerDownloaderBase::base() const {
    return banner_base(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME);
}

void BannerDownloaderBase::hide_banners() {
    set_banners_active(banners, false);
}

void BannerDownloaderBase::start() {
    Shared& s = state();
    // The counter outlives the component because it is class-wide. Left at 3 from an earlier run,
    // it would end the wait in fetch after the first picture.
    s.downloadCounter = 0;
    s.waitTime = static_cast<float>(intervalTime);
    if (URL_LOCATIONS.empty()) URL_LOCATIONS = read_banner_servers(app()).servers;
    hide_banners();
    if (URL_LOCATIONS.empty()) {
        app().log().info(std::string(object()->name()) +
                         ": no \"banner_servers\" in links.json; nothing is fetched");
        return;
    }
    s.randomLink = random().range(0, static_cast<int>(URL_LOCATIONS.size()));
    URL_LOCATION = URL_LOCATIONS[static_cast<size_t>(s.randomLink)];
    start_routine("fetch", fetch());
}

// Hiding the menu ends the rotation; it starts again when the menu comes back.
void BannerDownloaderBase::on_enable() {
    // The first enabling comes before start and is left to fetch. Later ones resume only if
    // pictures exist, which rotation needs for its indexing, and if no rotation is running, so two
    // never compete for the banners.
    if (started() && !bannerSprites.empty() && routines_named("rotation") == 0)
        start_routine("rotation", rotation());
}

Routine BannerDownloaderBase::fetch() {
    Shared& s = state();
    hide_banners();
    s.didFinishDownload = false;
    std::ostringstream q;
    // A fresh random query makes each address differ from the last, so a cached copy is not
    // served. The text and its pictures share the same value.
    q << "?q=" << random().range(0.0f, 100.0f);
    const std::string query = q.str();
    const auto r = http(app()).get(base() + ".txt" + query, capped(app(), kMaxTextBytes));
    while (!r->done) co_await next_frame();
    if (!r->ok) {
        app().log().info(object()->name() + ": promotion text " + loggable_url(r->url) + ": " +
                         r->error);
        co_return;
    }
    s.appToOpen = package_of(r->body);
    if (s.appToOpen.empty()) {
        // No application to promote: nothing to open, so nothing is shown.
        app().log().warn(object()->name() + ": the promotion text of " + loggable_url(r->url) +
                         " names no package (want name=package.id)");
        s.linkToOpen.clear();
        co_return;
    }
    s.linkToOpen = store_page(s.appToOpen);
    bannerSprites.clear();
    // The three downloads run side by side and append as they finish, so the order of
    // bannerSprites may differ from the numbers in the file names.
    for (int i = 1; i <= 3; ++i)
        start_routine("picture" + std::to_string(i), download_picture(i, query));
    while (!s.didFinishDownload) co_await next_frame();
    if (!bannerSprites.empty()) start_routine("rotation", rotation());
}

// The query is taken by value so that the routine holds its own copy across its waits.
Routine BannerDownloaderBase::download_picture(int i, std::string query) {
    const auto r = http(app()).get(base() + "_" + std::to_string(i) + ".png" + query,
                                   capped(app(), kMaxPictureBytes));
    while (!r->done) co_await next_frame();
    if (r->ok) {
        struct Decoded {
            std::optional<BannerPicture> picture;
            std::string error;
        };
        // Decoding runs on a background job with its own copy of the body, which keeps a large
        // picture from stalling a frame. The image and the shared list are touched only after the
        // job is done, back in the routine.
        const auto job = background(app()).run<Decoded>([body = r->body] {
            Decoded d;
            d.picture = decode_banner_png(body, d.error);
            return d;
        });
        while (!job->done) co_await next_frame();
        if (job->value.picture) {
            const BannerPicture& p = *job->value.picture;
            auto image = std::make_shared<LiveImage>();
            image->assign(p.width, p.height, p.rgba.data());
            bannerSprites.push_back(live_sprite(image, loggable_url(r->url)));
        } else {
            app().log().warn(object()->name() + ": picture " + loggable_url(r->url) +
                             " dropped: " + job->value.error);
        }
    } else {
        app().log().info(object()->name() + ": picture " + loggable_url(r->url) + ": " + r->error);
    }
    Shared& s = state();
    // Failed downloads and undecodable pictures count too; otherwise one missing picture would
    // keep fetch waiting forever.
    if (++s.downloadCounter >= 3) s.didFinishDownload = true;
}

Routine BannerDownloaderBase::rotation() {
    Shared& s = state();
    for (;;) {
        // The class-wide index may come from a run with more pictures: an index of 2 with two
        // pictures now loaded goes back to 0.
        if (s.bannerIndex < 0 || s.bannerIndex >= static_cast<int>(bannerSprites.size()))
            s.bannerIndex = 0;
        const auto& picture = bannerSprites[static_cast<size_t>(s.bannerIndex)];
        for (const Ref<Object>& b : banners) {
            Object* o = b.get();
            if (!o) continue;
            for (auto& c : o->components()) {
                if (auto* img = dynamic_cast<UIImage*>(c.get())) img->preserve_aspect = true;
                if (auto* v = dynamic_cast<Visual*>(c.get())) v->set_sprite(picture);
            }
            o->set_active(true);
        }
        // The index moves on before the wait, so a rotation cut short by hiding the menu resumes
        // with the next picture. With three pictures it runs 0, 1, 2, 0.
        if (++s.bannerIndex >= static_cast<int>(bannerSprites.size())) s.bannerIndex = 0;
        co_await seconds(static_cast<float>(intervalTime));
        hide_banners();
    }
}

// The link is handled first, so it also works in development, where only the report is skipped.
// Package "com.example.game" from server 2 is reported as "[ Baner0: com.example.game  Link loc :
// 2 ] ".
void BannerDownloaderBase::open_promoted(App& app, Shared& s, const char* prefix, const char* who) {
    open_banner_link(app, s.linkToOpen, who);
    auto& bridge = host(app);
    if (bridge.development()) return;
    bridge.call("callFlurry_single", {std::string(prefix) + s.appToOpen +
                                      "  Link loc : " + std::to_string(s.randomLink) + " ] "});
}

void banerUrl::describe(ClassBuilder<banerUrl>& c) {
    GR_HANDLERS(c, openHere);
}
void banerUrl::openHere() {
    BannerDownloaderBase::open_promoted(app(), shared<BannerDownloader>(),
                                        BannerDownloader::kPrefix, "banerUrl");
}

void banerUrl1::describe(ClassBuilder<banerUrl1>& c) {
    GR_HANDLERS(c, openHere);
}
void banerUrl1::openHere() {
    BannerDownloaderBase::open_promoted(app(), shared<BannerDownloader1>(),
                                        BannerDownloader1::kPrefix, "banerUrl1");
}

}  // namespace gr
