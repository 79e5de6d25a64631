/*
 * Keeps a few promotional pictures on disk and shows them in turn, fetching anew when the stored
 * day differs from today. start() either replays the cache or runs fetch_list, which empties the
 * cache, stores the link text and goes on to fetch_picture. fetch_picture and save_picture then
 * await each other, one picture a round, until a picture is missing, refused or past the last
 * number. slide_show puts the current link into the class-wide Shared state, where _bannerURL
 * reads it on a tap. Downloads are polled once a frame, and PNG decoding and encoding run in
 * background jobs.
 */
#include "banners/_banner.h"

#include <fstream>
#include <iterator>

#include "app/stored_settings.h"
#include "banners/banner_feed.h"
#include "host/host.h"
#include "platform/core/background.h"
#include "platform/core/live_image.h"
#include "platform/core/visual.h"
#include "platform/net/http_client.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

// A link list is a line of addresses; anything larger is not one.
constexpr size_t kMaxListBytes = 64 * 1024;
constexpr size_t kMaxPictureBytes = 4u << 20;

// Works on a copy of the client's limits and can only lower the body size: a client limit already
// below `cap` stays in force.
HttpLimits limits_for(App& app, size_t cap) {
    HttpLimits l = http(app).limits();
    l.max_body_bytes = std::min(l.max_body_bytes, cap);
    return l;
}

// Reads and decodes one cache file off the main thread.
struct CacheRead {
    // Stays false when the file is missing or does not decode, which sends the slide show back to
    // picture 1.
    bool ok = false;
    BannerPicture picture;
};

}  // namespace

void _banner::describe(ClassBuilder<_banner>& c) {
    GR_FIELDS(c, URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME, banners, UrlMat,
              maximumPicturesAllowed, SlideShowPause, DebugOn, Num, maxNum, LastUpdate, curUpdate,
              currentNum, links, num, finished);
}

fs::path _banner::cache_file(int n) const {
    return app().config().data_dir / ("Com" + std::to_string(n) + ".png");
}

std::string _banner::base_address() const {
    return banner_base(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME);
}

void _banner::hide_banners() {
    set_banners_active(banners, false);
}

void _banner::show_banners() {
    set_banners_active(banners, true);
}

void _banner::start() {
    auto& st = settings(app());
    auto& sh = shared<_banner>();
    hide_banners();
    curUpdate = app().local_date().day;
    // 0 is no day of a month, so a first start, or one after clear_cache, never matches today and
    // goes on to fetch.
    LastUpdate = st.get_int("Last", 0);
    sh.currentUrl = st.get_string("Links", "");
    // With an empty folder cache_file would give a bare relative name, so this must come before
    // anything that touches the cache.
    if (app().config().data_dir.empty()) {
        app().log().debug("banners: no data folder, so no banner cache; banners stay hidden");
        return;
    }
    // Debug mode only empties the cache and shows nothing. "Last" is then 0, so the next start
    // without it fetches again.
    if (DebugOn) {
        start_routine("clear", clear_cache());
        return;
    }
    if (LastUpdate == curUpdate) {
        links = split_links(sh.currentUrl);
        maxNum = st.get_int("maxNu", 0);
        run_slide_show();
        return;
    }
    maxNum = 0;
    if (URL_LOCATION.empty()) URL_LOCATION = read_banner_servers(app()).server;
    if (URL_LOCATION.empty()) {
        app().log().debug("banners: no \"banner_server\" in links.json; nothing is fetched");
        return;
    }
    start_routine("fetch", fetch_list());
}

Routine _banner::fetch_list() {
    // Clearing comes first because it overwrites "Links" and the counters; run later, it would
    // wipe what this fetch stores.
    co_await clear_cache();
    auto& sh = shared<_banner>();
    const auto r = http(app()).get(base_address() + ".txt", limits_for(app(), kMaxListBytes));
    while (!r->done) co_await next_frame();
    sh.currentUrl = r->ok ? r->body : std::string();
    links = split_links(sh.currentUrl);
    auto& st = settings(app());
    st.set_string("Links", sh.currentUrl);
    // "Last" is still 0 from the clearing, so a failed list is tried again at the next start.
    if (!r->ok) {
        app().log().warn("banners: link list " + loggable_url(r->url) + ": " + r->error);
        maxNum = 0;
        hide_banners();
        co_return;
    }
    // The server can withdraw all banners by sending this word as its list. The second clearing
    // also replaces the word just stored under "Links".
    if (trim(sh.currentUrl) == "DELETE") {
        co_await clear_cache();
        co_return;
    }
    co_await fetch_picture();
}

Routine _banner::fetch_picture() {
    const auto r = http(app()).get(base_address() + "_" + std::to_string(Num) + ".png",
                                   limits_for(app(), kMaxPictureBytes));
    while (!r->done) co_await next_frame();
    // Reached too when the server simply has fewer pictures: with two on offer, the request for
    // number 3 fails and the two cached ones are shown.
    if (!r->ok) {
        // No new attempt today; what is cached is shown.
        app().log().info("banners: picture " + loggable_url(r->url) + ": " + r->error);
        LastUpdate = app().local_date().day;
        auto& st = settings(app());
        st.set_int("Last", LastUpdate);
        st.flush();
        show_or_hide();
        co_return;
    }
    // Only a body of more than 50000 bytes is taken as a picture. A smaller one ends the fetching
    // without touching "Last".
    if (r->body.size() > 50000) {
        co_await save_picture(r->body);
        co_return;
    }
    show_or_hide();
}

void _banner::show_or_hide() {
    if (maxNum == 0)
        hide_banners();
    else
        run_slide_show();
}

// Takes the bytes by value so that they live in the routine's own frame across its waits, until
// they move into the job.
Routine _banner::save_picture(std::string bytes) {
    co_await end_of_frame();
    // Decoding, checking and encoding run off the main thread; what is written is our own
    // encoding of the decoded pixels, never the server's bytes.
    struct Saved {
        // -1 means dropped with a reason, 0 means not kept because of the limit, otherwise the
        // bytes written.
        int64_t size = -1;
        std::string error;
    };
    const fs::path file = cache_file(Num);
    const bool allowed = maximumPicturesAllowed >= Num;
    // The job gets copies of all it needs and never touches the component, whose fields belong to
    // the main thread.
    const auto job = background(app()).run<Saved>([bytes = std::move(bytes), file, allowed] {
        Saved s;
        auto pic = decode_banner_png(bytes, s.error);
        if (!pic) return s;
        if (!allowed) {
            s.size = 0;  // a picture past the limit is fetched but not kept
            return s;
        }
        s.size = write_banner_png(*pic, file, s.error);
        if (s.size >= 0 && s.size < 512) {
            std::error_code ec;
            fs::remove(file, ec);
        }
        return s;
    });
    while (!job->done) co_await next_frame();
    const Saved& saved = job->value;
    if (saved.size < 0) {
        app().log().warn("banners: picture " + std::to_string(Num) + " dropped: " + saved.error);
        show_or_hide();
        co_return;
    }
    // Past the limit, or an empty picture: show what is cached.
    if (!allowed || saved.size < 512) {
        run_slide_show();
        co_return;
    }
    // The counters move only after the file is written, so "maxNu" counts finished files. With the
    // default limit of 3, pictures 1 to 3 pass here, and number 4 is fetched but ends in the
    // branch above.
    auto& st = settings(app());
    ++Num;
    ++maxNum;
    st.set_int("maxNu", maxNum);
    // The first kept picture marks the day as done, so a restart today replays the cache even if
    // later pictures never came.
    if (maxNum == 1) st.set_int("Last", app().local_date().day);
    st.flush();
    if (Num <= 4)
        co_await fetch_picture();
    else
        run_slide_show();
}

// Hiding the menu ends the slide show's routine; it starts again when the menu comes back.
void _banner::on_enable() {
    // The first enabling comes before start() has chosen a path, so it is left alone.
    if (started() && showing_) run_slide_show();
}

void _banner::run_slide_show() {
    showing_ = true;
    // A routine still running under this name is stopped first; otherwise two loops would advance
    // currentNum and hide each other's picture.
    stop_routine("slides");
    start_routine("slides", slide_show());
}

Routine _banner::slide_show() {
    auto& sh = shared<_banner>();
    for (;;) {
        // Wraps around: with maxNum 3 the order is 1, 2, 3, then 4 is past the end and becomes 1.
        if (maxNum < currentNum) currentNum = 1;
        const fs::path file = cache_file(currentNum);
        const auto read = background(app()).run<CacheRead>([file] {
            CacheRead r;
            std::ifstream in(file, std::ios::binary);
            if (!in) return r;
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            std::string error;
            if (auto p = decode_banner_png(bytes, error)) {
                r.picture = std::move(*p);
                r.ok = true;
            }
            return r;
        });
        while (!read->done) co_await next_frame();
        // A list without "|" serves every picture. Otherwise picture n takes entry n - 1, and a
        // picture without an entry gets an empty link, so its tap does nothing.
        if (links.size() < 2)
            sh.newcurrentUrl = sh.currentUrl;
        else
            sh.newcurrentUrl = static_cast<size_t>(currentNum - 1) < links.size()
                                   ? trim(links[static_cast<size_t>(currentNum - 1)])
                                   : std::string();
        // The banners stay hidden for this round, and picture 1 is tried after the usual pause.
        if (!read->value.ok) {
            currentNum = 1;
        } else {
            show_banners();
            if (!shown_) shown_ = std::make_shared<LiveImage>();
            const BannerPicture& p = read->value.picture;
            shown_->assign(p.width, p.height, p.rgba.data());
            if (Object* m = UrlMat.get()) {
                auto sprite = live_sprite(shown_, "banner:Com" + std::to_string(currentNum));
                for (auto& c : m->components())
                    if (auto* v = dynamic_cast<Visual*>(c.get())) v->set_sprite(sprite);
            }
            ++currentNum;
        }
        co_await seconds(SlideShowPause);
        hide_banners();
    }
}

Routine _banner::clear_cache() {
    finished = false;
    hide_banners();
    std::error_code ec;
    // Stops at the first missing number, so it relies on the files being numbered without gaps. A
    // file that cannot be removed is passed over, since n moves on regardless.
    for (int n = 1;; ++n) {
        const fs::path f = cache_file(n);
        if (!fs::exists(f, ec)) break;
        fs::remove(f, ec);
    }
    auto& sh = shared<_banner>();
    auto& st = settings(app());
    sh.currentUrl = " ";
    st.set_string("Links", " ");
    st.set_int("Last", 0);
    st.set_int("maxNu", 0);
    LastUpdate = 0;
    maxNum = 0;
    st.flush();
    finished = true;
    co_return;
}

bool open_banner_link(App& app, const std::string& url, const char* who) {
    // Trimming comes before the check, which refuses blanks. The " " left by clear_cache becomes
    // empty here and is dropped without a log line.
    const std::string link = trim(url);
    if (link.empty()) return false;
    if (!openable_banner_link(link)) {
        app.log().warn(std::string(who) + ": not opening '" + loggable_url(link) +
                       "': only plain http and https addresses are opened");
        return false;
    }
    host(app).call("OpenURL", {link});
    return true;
}

void _bannerURL::describe(ClassBuilder<_bannerURL>& c) {
    GR_HANDLERS(c, openHere);
}

void _bannerURL::start() {
    object()->tag = "banner";
}

void _bannerURL::openHere() {
    open_banner_link(app(), shared<_banner>().newcurrentUrl, "banner");
}

}  // namespace gr
