#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/picture_cache.h"
#include "platform/render/scaled_cache.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/text_cache.h"

namespace gr {

struct RenderOptions {
    TextCache::Fonts fonts;
    TextCache::Limits text_cache;
    // SDL's software triangle filler is several times slower than its blitters, so in a
    // software renderer a quad that is a (turned) rectangle is drawn as a copy of the picture;
    // sheared quads and every quad of an accelerated renderer stay triangles.
    // The CPU rasterizer likewise copies an upright quad from its picture resampled once to the
    // quad's size in whole pixels; false samples every quad's pixels anew.
    bool software_blits = true;
    // Offscreen frames are drawn by the engine's own CPU rasterizer, straight into the renderer's
    // image; false leaves them to SDL's software renderer. Windows always use their SDL_Renderer.
    bool cpu_raster = true;
    // Threads that draw the bands of a CPU-rasterized frame (the caller included); 0: one per
    // core, up to 8. The picture is the same whatever the count.
    int raster_threads = 0;
    // The CPU rasterizer draws again only the rectangles where a frame differs from the one
    // before (damage()), and leaves a frame that does not differ at all undrawn (drew()), as a
    // window's renderer does. The image holds the whole frame all the same.
    bool track_damage = false;
    // Each frame lists its world quads with what drew them (RenderStats::world_quads), so that
    // a check can tell what is drawn over what.
    bool list_world_quads = false;
};

// Draws frames of an App on the desktop: offscreen and into a window without a graphics driver
// by the engine's CPU rasterizer into its own image (an SDL surface over that image only hands
// it to SDL), else into an SDL_Renderer with SDL_ttf's texts and SDL_image's pictures.
//
// Layout happens in the App's screen pixels; when the renderer's output has another size the
// picture is stretched to fit it.
class SdlRenderer : public SceneRenderer {
    struct Key {};

  public:
    // Into an image of its own; needs no display and no SDL_Init.
    // Null (with the reason in `error`) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height,
                                                  std::string* error = nullptr,
                                                  RenderOptions options = {});
    // Into a renderer made elsewhere (the window's), which it owns from now on.
    static std::unique_ptr<SdlRenderer> adopt(sdl::Renderer renderer, RenderOptions options = {});
    // Into a window without a graphics driver: frames are drawn by the CPU rasterizer into an
    // image of the window's size in pixels and copied to the window's own surface at present.
    // Like a window's renderer it draws a frame only when it differs from the one on screen.
    // The window outlives the renderer; a renderer for another size is made anew.
    static std::unique_ptr<SdlRenderer> for_window_surface(SDL_Window* window,
                                                           std::string* error = nullptr,
                                                           RenderOptions options = {});

    SdlRenderer(Key, int width, int height, sdl::Renderer renderer, RenderOptions options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Shows the frame on a window's renderer or surface; nothing to do offscreen.
    void present();
    // With decode_pictures() and adopt_pictures() a frame's pictures can be decoded before the
    // renderer that shows them exists (see list_next_frame()).
    void adopt_pictures(std::vector<DecodedPicture> pictures) {
        pictures_.adopt(std::move(pictures));
    }

    // The last frame drawn. Pixel coordinates are those of the picture: row 0 is the top.
    bool save_png(const std::filesystem::path& file, std::string* error = nullptr) const;
    Rgba pixel(int x, int y) const;
    glm::ivec2 output_size() const override;

    const TextCache& text_cache() const { return text_; }
    SDL_Renderer* sdl_renderer() const { return renderer_.get(); }
    bool draws_window_surface() const { return window_ != nullptr; }
    // The surface over the image frames are drawn into (offscreen and window-surface
    // renderers), else null.
    const SDL_Surface* surface() const { return surface_.get(); }

  private:
    bool ready() const { return surface_ && renderer_; }
    bool has_picture(const std::filesystem::path& file) const override {
        return pictures_.has(file);
    }
    Loaded load_picture(const std::filesystem::path& file) override;
    void preload(const std::vector<std::filesystem::path>& files) override {
        pictures_.preload(files);
    }
    PictureId placeholder() override { return pictures_.placeholder(); }
    PictureId soft_dot() override { return pictures_.soft_dot(); }
    LivePicture live(const std::shared_ptr<LiveImage>& image) override;
    const TextPicture* text(const TextRequest& r, Log& log) override;
    const raster::Picture* cpu_of(PictureId id) const override {
        return pictures_.cpu_of(static_cast<SDL_Texture*>(id));
    }
    void begin_other(Color8 bg) override;
    void begin_collect() override { cmds_.clear(); }
    void other_quad(PictureId tex, const FPoint corners[4], const FPoint uv[4], Color8 c) override;
    void end_collect(Color8 bg, glm::ivec2 out) override;
    void end_frame() override;

    void flush();
    void emit(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);
    // The quad as one copy of a picture (or a filled rectangle) when it is a rectangle.
    bool blit(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);

    // Declared so that the caches (textures, fonts) go before the renderer and the renderer
    // before the surface it draws on (and the image, the base's, after them all).
    sdl::Surface surface_;
    sdl::Renderer renderer_;
    bool blits_ = false;
    PictureCache pictures_;
    ScaledCache scaled_;
    TextCache text_;
    TextPicture text_shown_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batch_texture_ = nullptr;
    // The window whose surface shows the frames (for_window_surface).
    SDL_Window* window_ = nullptr;
    SDL_Surface* shown_on_ = nullptr;  // the window surface the last present went to
    // A frame's quads as collected, for a window's renderer (see drew()).
    struct Cmd {
        SDL_Texture* tex;
        SDL_FPoint p[4];
        SDL_FPoint uv[4];
        SDL_Color c;
        bool operator==(const Cmd& o) const;
    };
    std::vector<Cmd> cmds_, last_cmds_;
    SDL_Color last_bg_{};
    glm::ivec2 last_out_{0, 0};
};

}  // namespace gr
