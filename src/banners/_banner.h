#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

class LiveImage;

// The cached banner slide show. At most once a day it fetches the link list and the numbered
// pictures of the banner server into the data folder ("Com" + n + ".png"), then shows the
// cached pictures in turn; a tap on the banner (_bannerURL) opens the link of the picture
// shown. The stored keys "Links", "Last" and "maxNu" describe the cache across restarts.
class _banner : public Behaviour {
  public:
    GR_COMPONENT(_banner)
    struct Shared {
        std::string currentUrl;     // the whole link list text, " " after clearing
        std::string newcurrentUrl;  // the link of the picture shown
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, currentUrl, newcurrentUrl); }
    };
    static void describe(ClassBuilder<_banner>& c);

    // Settings. URL_LOCATION comes from "banner_server" of links.json when the scene leaves it
    // empty; with no address at all nothing is requested.
    std::string URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME;
    std::vector<Ref<Object>> banners;  // shown while a picture is displayed
    Ref<Object> UrlMat;                // its picture component shows the banner
    int maximumPicturesAllowed = 3;
    float SlideShowPause = 5.0f;
    bool DebugOn = false;

    // Run-time state.
    int Num = 1;                        // the next picture to fetch
    int maxNum = 0;                     // pictures in the cache
    int LastUpdate = 0, curUpdate = 0;  // days of month
    int currentNum = 1;                 // the picture shown next
    std::vector<std::string> links;
    int num = 0;
    bool finished = false;  // the last cache clearing is over

    void start() override;
    void on_enable() override;

    // The cache file of picture n.
    std::filesystem::path cache_file(int n) const;
    // The server's file names share this beginning.
    std::string base_address() const;

  private:
    void hide_banners();
    void show_banners();
    Routine fetch_list();
    Routine fetch_picture();
    Routine save_picture(std::string bytes);
    Routine slide_show();
    Routine clear_cache();
    void run_slide_show();
    void show_or_hide();
    std::shared_ptr<LiveImage> shown_;
    bool showing_ = false;  // the slide show was running when the menu was last hidden
};

// The banner's tap: opens the link of the picture shown, when it is a web address.
class _bannerURL : public Behaviour {
  public:
    GR_COMPONENT(_bannerURL)
    static void describe(ClassBuilder<_bannerURL>& c);
    void start() override;
    void openHere();
};

// Opens a banner's link through the host; anything but a plain http(s) address is logged and
// left alone. Returns whether it was handed on.
bool open_banner_link(App& app, const std::string& url, const char* who);

}  // namespace gr
