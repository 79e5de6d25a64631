/*
 * Supplies the scene renderer with pictures held in ordinary memory and keeps the finished frame
 * as an image that can be resized or saved as PNG. File pictures are decoded on first request and
 * kept by path, live images are copied again when their version changes, and texts come from the
 * font cache. end_frame() lets the font cache finish its frame and drops copies of live images
 * that no longer exist.
 */
#include "platform/render/cpu_renderer.h"

#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/core/live_image.h"
#include "platform/core/out_file.h"

namespace gr {

CpuRenderer::CpuRenderer(int width, int height, Options options)
    : SceneRenderer(true, std::max(1, width), std::max(1, height), true, options.threads,
                    options.track_damage),
      text_(std::move(options.fonts)) {
    const std::vector<uint8_t> checker = placeholder_pixels();
    placeholder_ = raster::from_rgba(kPlaceholderSide, kPlaceholderSide, checker.data(), true);
    const std::vector<uint8_t> dot = soft_dot_pixels();
    soft_dot_ = raster::from_rgba(kSoftDotSide, kSoftDotSide, dot.data(), false);
}

CpuRenderer::~CpuRenderer() = default;

void CpuRenderer::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so resize(0, 0) on a 1 x 1 image changes nothing and keeps the last
    // frame.
    if (width == image_.w && height == image_.h) return;
    image_.w = width;
    image_.h = height;
    image_.px.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    unshown_ = {};
    invalidate();
}

SceneRenderer::Loaded CpuRenderer::load_picture(const std::filesystem::path& file) {
    const std::string key = file.string();
    auto it = files_.find(key);
    if (it == files_.end()) {
        auto e = std::make_unique<Entry>();
        bool too_large = false;
        const auto bytes = files::read(file, kMaxPictureFileBytes, &too_large);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!bytes)
            e->error = too_large ? "larger than any picture may be" : "cannot read the file";
        else if (!decode_png(*bytes, w, h, rgba, e->error))
            e->error = "cannot decode: " + e->error;
        else
            e->cpu = raster::from_rgba(w, h, rgba.data(), false);
        // Failures are stored too: a file that could not be read or decoded is not tried again,
        // and later calls return the same error. Entries sit behind unique_ptr, so the picture
        // pointers handed out survive a rehash of the map.
        it = files_.emplace(key, std::move(e)).first;
    }
    Entry& e = *it->second;
    if (e.cpu.empty()) return {nullptr, e.error};
    return {&e.cpu, {}};
}

void CpuRenderer::preload(const std::vector<std::filesystem::path>& files) {
    for (const auto& f : files) load_picture(f);
}

SceneRenderer::LivePicture CpuRenderer::live(const std::shared_ptr<LiveImage>& image) {
    if (!image || image->width() <= 0 || image->height() <= 0) return {};
    auto& slot = live_[image.get()];
    // A new image at the address of one that is gone starts afresh.
    if (slot && slot->image.lock() != image) slot.reset();
    if (!slot) {
        slot = std::make_unique<LiveEntry>();
        slot->image = image;
        // One behind the image, so the check below makes the first copy: an image at version 5
        // starts here as 4.
        slot->version = image->version() - 1;
    }
    LiveEntry& e = *slot;
    if (e.version != image->version()) {
        e.cpu = raster::from_rgba(image->width(), image->height(), image->rgba().data(), false);
        e.version = image->version();
        // The count runs across all live images, so a new image at a reused address gets a number
        // its predecessor never had.
        e.uploaded = ++live_copies_;
    }
    return {&e.cpu, &e.cpu, e.uploaded};
}

const SceneRenderer::TextPicture* CpuRenderer::text(const TextRequest& r, Log& log) {
    const FontCache::Image* img = text_.get(r, log);
    if (!img) return nullptr;
    // There is one slot for all texts, so the returned pointer describes this text only until the
    // next successful call.
    text_shown_ = {const_cast<raster::Picture*>(&img->cpu), img->width, img->height,
                   img->line_height, &img->cpu};
    return &text_shown_;
}

void CpuRenderer::end_frame() {
    text_.end_frame();
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->second->image.expired())
            it = live_.erase(it);
        else
            ++it;
    }
}

std::string CpuRenderer::save_png(const std::filesystem::path& file) const {
    std::vector<uint8_t> rgba;
    image_.to_rgba(rgba);
    const std::string png = encode_png(image_.w, image_.h, rgba);
    if (png.empty()) return "cannot encode the picture for " + file.string();
    std::string err;
    auto out = OutFile::replace(file, err);
    // The chain stops at the first failure, and close() must succeed as well before the save
    // counts as done. When no file was opened the reason is in err, otherwise the file object
    // holds it.
    if (!out || !out->write(png) || !out->close()) return out ? out->error() : err;
    return {};
}

}  // namespace gr
