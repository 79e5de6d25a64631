#pragma once
// The renderer of a platform without SDL (the browser): frames drawn by the engine's CPU
// rasterizer into its own image, from pictures decoded by the engine's PNG codec and texts set
// by its own font rasteriser. The same scene walk, quads and rasterizer as the desktop's
// offscreen renderer, so a frame without text is the very picture a desktop screenshot holds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_raster.h"
#include "platform/render/scene_renderer.h"

namespace gr {

class CpuRenderer : public SceneRenderer {
  public:
    struct Options {
        FontCache::Fonts fonts;
        int threads = 1;
        // Draws again only where a frame differs from the last (see drew() and damage()).
        bool track_damage = false;
    };
    CpuRenderer(int width, int height, Options options);
    ~CpuRenderer() override;

    // A new size: the next frame is drawn whole; the pictures stay decoded.
    void resize(int width, int height);
    // The last frame as a PNG file, written with every write checked. Empty on success, else
    // what went wrong, naming the path.
    std::string save_png(const std::filesystem::path& file) const;
    size_t pictures() const { return files_.size(); }

  private:
    struct Entry {
        raster::Picture cpu;
        std::string error;
    };
    struct LiveEntry {
        std::weak_ptr<LiveImage> image;
        raster::Picture cpu;
        uint64_t version = 0;   // the image's, as copied
        uint64_t uploaded = 0;  // this renderer's count of copies at it
    };
    bool has_picture(const std::filesystem::path& file) const override {
        return files_.count(file.string()) != 0;
    }
    Loaded load_picture(const std::filesystem::path& file) override;
    void preload(const std::vector<std::filesystem::path>& files) override;
    PictureId placeholder() override { return &placeholder_; }
    PictureId soft_dot() override { return &soft_dot_; }
    LivePicture live(const std::shared_ptr<LiveImage>& image) override;
    const TextPicture* text(const TextRequest& r, Log& log) override;
    const raster::Picture* cpu_of(PictureId id) const override {
        return static_cast<const raster::Picture*>(id);
    }
    void end_frame() override;

    std::unordered_map<std::string, std::unique_ptr<Entry>> files_;
    std::unordered_map<const LiveImage*, std::unique_ptr<LiveEntry>> live_;
    uint64_t live_copies_ = 0;
    raster::Picture placeholder_, soft_dot_;
    FontCache text_;
    TextPicture text_shown_;
};

}  // namespace gr
