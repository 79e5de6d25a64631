#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "platform/render/band_pool.h"
#include "platform/render/cpu_scaled_cache.h"
#include "platform/render/damage.h"
#include "platform/render/picture_cache.h"
#include "platform/render/scaled_cache.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/text_cache.h"

namespace gr {

struct Sprite;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class UIImage;
class UIText;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct RenderOptions {
    TextCache::Fonts fonts;
    TextCache::Limits text_cache;
    // SDL's software triangle filler is several times slower than its blitters, so in a
    // software renderer a quad that is a (turned) rectangle is drawn as a copy of the picture;
    // sheared quads and every quad of an accelerated renderer stay triangles.
    // The CPU rasterizer likewise copies an upright quad from its picture resampled once to the
    // quad's size in whole pixels; false samples every quad's pixels anew.
    bool software_blits = true;
    // Offscreen frames are drawn by the engine's own CPU rasterizer, straight into the surface;
    // false leaves them to SDL's software renderer. Windows always use their SDL_Renderer.
    bool cpu_raster = true;
    // Threads that draw the bands of a CPU-rasterized frame (the caller included); 0: one per
    // core, up to 8. The picture is the same whatever the count.
    int raster_threads = 0;
    // The CPU rasterizer draws again only the rectangles where a frame differs from the one
    // before (damage()), and leaves a frame that does not differ at all undrawn (drew()), as a
    // window's renderer does. The surface holds the whole frame all the same.
    bool track_damage = false;
    // Each frame lists its world quads with what drew them (RenderStats::world_quads), so that
    // a check can tell what is drawn over what.
    bool list_world_quads = false;
};

// What the last frame drew, for benchmarks and tests.
struct RenderStats {
    int sprites = 0;
    int texts = 0;  // world and UI texts
    int particles = 0;
    int ui_images = 0;
    int geometry_calls = 0;   // SDL_RenderGeometry calls (batches of quads on one texture)
    int blits = 0;            // quads drawn as copies of a picture (software renderers)
    int raster_quads = 0;     // quads that cover pixels, drawn by the CPU rasterizer
    long long repainted = 0;  // pixels the CPU rasterizer drew again (all of them, untracked)
    // Each UI text drawn, with its box and where its picture came out and at what size (output
    // pixels, from the top left), so that a check can find the texts that do not fit.
    struct TextBox {
        const UIText* text = nullptr;
        float box_w = 0, box_h = 0;
        float drawn_x = 0, drawn_y = 0;
        int drawn_w = 0, drawn_h = 0;
    };
    std::vector<TextBox> ui_texts;
    // With RenderOptions::list_world_quads, the world's quads in drawing order: the sprite,
    // text or particle system that drew each and its bounds (output pixels from the top left).
    struct WorldQuad {
        const Component* from = nullptr;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<WorldQuad> world_quads;
};

// Draws frames of an App into an SDL_Renderer: the main camera's background, the world (sprites,
// world text and particles, back to front), then the canvases in screen space, then the flash.
//
// Layout happens in the App's screen pixels; when the renderer's output has another size the
// picture is stretched to fit it.
class SdlRenderer : public RenderBackend {
    struct Key {};

  public:
    // Into a software renderer on a surface of its own; needs no display and no SDL_Init.
    // Null (with the reason in `error`) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height,
                                                  std::string* error = nullptr,
                                                  RenderOptions options = {});
    // Into a renderer made elsewhere (the window's), which it owns from now on.
    static std::unique_ptr<SdlRenderer> adopt(sdl::Renderer renderer, RenderOptions options = {});
    // Into a window without a graphics driver: frames are drawn by the CPU rasterizer into a
    // surface of the window's size in pixels and copied to the window's own surface at present.
    // Like a window's renderer it draws a frame only when it differs from the one on screen.
    // The window outlives the renderer; a renderer for another size is made anew.
    static std::unique_ptr<SdlRenderer> for_window_surface(SDL_Window* window,
                                                           std::string* error = nullptr,
                                                           RenderOptions options = {});

    SdlRenderer(Key, sdl::Surface surface, sdl::Renderer renderer, RenderOptions options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void draw(App& app) override;
    // Shows the frame on a window's renderer or surface; nothing to do offscreen.
    void present();
    // A window's renderer draws a frame only when it differs from the one on screen: the quads
    // are collected first and compared with the last frame's. Whether the last draw() drew
    // (always true offscreen); present() shows nothing new otherwise.
    bool drew() const { return drew_; }
    // With damage tracking, what the last draw() drew again (whole, some rectangles, or
    // nothing when it did not draw).
    const raster::Damage& damage() const { return damage_; }
    // The next frame is drawn whatever it holds (the window was uncovered, resized...).
    void invalidate() override { have_last_ = false; }
    // The next draw() draws nothing: it only notes the picture files that frame would show and
    // this renderer has not loaded, for take_listed(). With decode_pictures() and
    // adopt_pictures() a frame's pictures can be decoded before the renderer that shows them
    // exists.
    void list_next_frame() { listing_ = true; }
    std::vector<std::filesystem::path> take_listed() { return std::exchange(listed_, {}); }
    void adopt_pictures(std::vector<DecodedPicture> pictures) {
        pictures_.adopt(std::move(pictures));
    }

    // A white overlay over everything that fades out over `seconds` of real time.
    void flash(float seconds);
    bool flashing() const { return flash_left_ > 0; }

    // The last frame drawn. Pixel coordinates are those of the picture: row 0 is the top.
    bool save_png(const std::filesystem::path& file, std::string* error = nullptr) const;
    Rgba pixel(int x, int y) const;
    glm::ivec2 output_size() const;

    const RenderStats& stats() const { return stats_; }
    const TextCache& text_cache() const { return text_; }
    SDL_Renderer* sdl_renderer() const { return renderer_.get(); }
    bool draws_window_surface() const { return window_ != nullptr; }
    // The surface frames are drawn into (offscreen and window-surface renderers), else null.
    const SDL_Surface* surface() const { return surface_.get(); }

  private:
    struct Frame;
    struct WorldItem;
    void draw_world(App& app, Frame& f);
    void draw_sprite(App& app, Frame& f, const SpriteRenderer& s, const glm::mat4& world);
    void draw_text_mesh(App& app, Frame& f, const TextMesh& t, const glm::mat4& world);
    void draw_particles(App& app, Frame& f, const ParticleSystem& ps);
    void draw_ui(App& app, Frame& f);
    void draw_ui_image(App& app, Frame& f, const UIImage& img);
    void draw_ui_text(App& app, Frame& f, const UIText& t);
    void draw_flash(App& app, Frame& f);

    // The texture for a picture at a wanted on-screen size in pixels; the placeholder when the
    // picture is missing or broken (reported once).
    // `area`: set to the part of the picture's canvas the texture holds (left, top, right,
    // bottom as fractions; all of it unless the picture was trimmed).
    SDL_Texture* texture_for(App& app, const Sprite& s, float on_screen_w, float on_screen_h,
                             glm::vec4* area = nullptr);
    // A live picture's texture with its newest pixels, noted as shown in this frame.
    PictureCache::LivePicture live_picture(const std::shared_ptr<LiveImage>& image);

    // Quads are collected while they share a texture and drawn in one call.
    // `cpu`: the texture's CPU copy when the caller has it at hand (texts, which the text cache
    // may drop: they are never resampled ahead).
    // A trimmed picture's quad covers part of its canvas's quad `full` (same corner order): the
    // fractions [a0, a1] along the edge from corner 0 to 1 and [b0, b1] from corner 0 to 3.
    struct CanvasPart {
        SDL_FPoint full[4];
        float a0, a1, b0, b1;
    };
    // `part`: the quad is such a part (the CPU rasterizer then places its copy on the canvas's
    // pixel grid, as the whole canvas would have been).
    void quad(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c,
              const raster::Picture* cpu = nullptr, const CanvasPart* part = nullptr);
    // An upright quad of the CPU rasterizer as a copy of the picture at its size.
    bool cpu_copy(const raster::Quad& q, const SDL_FPoint corners[4], bool cacheable,
                  const CanvasPart* part);
    // The frame's quads, band by band, into the surface.
    void rasterize();
    void flush();
    // The quad as one copy of a picture (or a filled rectangle) when it is a rectangle.
    bool blit(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);

    // Declared so that the caches (textures, fonts) go before the renderer and the renderer
    // before the surface it draws on.
    sdl::Surface surface_;
    sdl::Renderer renderer_;
    bool cpu_ = false;
    bool blits_ = false;
    bool upright_path_ = false;
    PictureCache pictures_;
    ScaledCache scaled_;
    CpuScaledCache cpu_scaled_;
    TextCache text_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batch_texture_ = nullptr;
    std::vector<WorldItem> items_;
    std::vector<raster::Prepared> cpu_quads_;
    uint32_t background_ = 0xFF000000u;
    // The window whose surface shows the frames (for_window_surface), and what its last drawn
    // frame was made of.
    SDL_Window* window_ = nullptr;
    std::vector<raster::Prepared> last_cpu_quads_;
    uint32_t last_background_ = 0;
    // Damage tracking (RenderOptions::track_damage, and always for a window's surface): what
    // this frame draws again, and what has been drawn and not yet shown.
    bool track_ = false;
    bool list_world_quads_ = false;
    const Component* drawing_ = nullptr;  // the world item being drawn, while listing quads
    raster::Damage damage_;
    raster::Damage unshown_;
    SDL_Surface* shown_on_ = nullptr;  // the window surface the last present went to
    // A frame's quads as collected, for a window's renderer (see drew()).
    struct Cmd {
        SDL_Texture* tex;
        SDL_FPoint p[4];
        SDL_FPoint uv[4];
        SDL_Color c;
        bool operator==(const Cmd& o) const;
    };
    void emit(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);
    bool deferred_ = false;
    bool prefetching_ = false;
    std::vector<std::filesystem::path> wanted_;
    bool listing_ = false;
    std::vector<std::filesystem::path> listed_;
    bool collecting_ = false;
    bool have_last_ = false;
    bool drew_ = true;
    bool unpresented_ = false;
    std::vector<Cmd> cmds_, last_cmds_;
    // The live pictures a frame shows and the version of their pixels: a live picture changes
    // under the same texture, so its quads alone do not tell a new camera frame from the last.
    struct LiveShown {
        SDL_Texture* tex;
        uint64_t version;
        bool operator==(const LiveShown&) const = default;
    };
    std::vector<LiveShown> live_shown_, last_live_shown_;
    SDL_Color last_bg_{};
    glm::ivec2 last_out_{0, 0};
    std::unique_ptr<BandPool> pool_;
    RenderStats stats_;
    float flash_total_ = 0;
    float flash_left_ = 0;
};

}  // namespace gr
