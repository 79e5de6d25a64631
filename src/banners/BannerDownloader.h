#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

// The uncached promotional banner: at every start it fetches a small text naming one
// application to promote and three pictures, shows the pictures in turn on its banner objects,
// and a tap opens that application's store page. Two classes exist so that two such banners
// run side by side, each with its own class-wide state.
class BannerDownloaderBase : public Behaviour {
  public:
    struct Shared {
        int randomLink = 0;              // index of the drawn server address
        std::string linkToOpen;          // store page of the promoted application
        std::string appToOpen;           // its package id
        int bannerIndex = 0;             // picture shown next
        int downloadCounter = 0;         // picture downloads finished, with or without a picture
        bool didFinishDownload = false;  // all three have finished
        float waitTime = 0;              // seconds per picture
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, randomLink, linkToOpen, appToOpen, bannerIndex, downloadCounter,
                      didFinishDownload, waitTime);
        }
    };

    // Settings. URL_LOCATIONS comes from "banner_servers" of links.json when the scene leaves
    // it empty; with no address nothing is requested.
    std::vector<std::string> URL_LOCATIONS;
    std::string PACKAGE_NAME, SIZE, MARKET_NAME;
    std::vector<Ref<Object>> banners;
    int intervalTime = 5;
    // Run-time.
    std::string URL_LOCATION;
    std::vector<std::shared_ptr<const Sprite>> bannerSprites;

    void start() override;
    void on_enable() override;
    // A tap on a downloader's banner (banerUrl, banerUrl1): opens the store page and reports
    // the tap to the host's analytics with the class's prefix.
    static void open_promoted(App& app, Shared& s, const char* prefix, const char* who);

    // The package id of a promotion text, or "" when it names none.
    static std::string package_of(const std::string& text);
    static std::string store_page(const std::string& package);

  protected:
    template <class T>
    static void describe_common(ClassBuilder<T>& c) {
        GR_FIELDS(c, URL_LOCATIONS, PACKAGE_NAME, SIZE, MARKET_NAME, banners, intervalTime,
                  URL_LOCATION);
    }
    virtual Shared& state() = 0;

  private:
    std::string base() const;
    Routine fetch();
    Routine download_picture(int i, std::string query);
    Routine rotation();
    void hide_banners();
};

class BannerDownloader : public BannerDownloaderBase {
  public:
    GR_COMPONENT(BannerDownloader)
    static constexpr const char* kPrefix = "[ Baner0: ";
    static void describe(ClassBuilder<BannerDownloader>& c) { describe_common(c); }

  protected:
    Shared& state() override { return shared<BannerDownloader>(); }
};

class BannerDownloader1 : public BannerDownloaderBase {
  public:
    GR_COMPONENT(BannerDownloader1)
    static constexpr const char* kPrefix = "[ Baner1: ";
    static void describe(ClassBuilder<BannerDownloader1>& c) { describe_common(c); }

  protected:
    Shared& state() override { return shared<BannerDownloader1>(); }
};

// The taps of the two downloaders' banners.
class banerUrl : public Behaviour {
  public:
    GR_COMPONENT(banerUrl)
    static void describe(ClassBuilder<banerUrl>& c);
    void openHere();
};
class banerUrl1 : public Behaviour {
  public:
    GR_COMPONENT(banerUrl1)
    static void describe(ClassBuilder<banerUrl1>& c);
    void openHere();
};

}  // namespace gr
