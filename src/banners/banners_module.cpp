/*
 * Registers the cached slide show, the downloaders and the tap handlers with the App, so that one
 * call covers them all.
 */
#include "banners/banners_module.h"

#include "banners/BannerDownloader.h"
#include "banners/_banner.h"

namespace gr {

void register_banner_classes(App& app) {
    app.register_class<_banner>();
    app.register_class<_bannerURL>();
    app.register_class<BannerDownloader>();
    app.register_class<BannerDownloader1>();
    app.register_class<banerUrl>();
    app.register_class<banerUrl1>();
}

}  // namespace gr
