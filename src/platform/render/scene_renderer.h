#pragma once
// The drawing of an App's frame as both platforms do it: the main camera's background, the
// world (sprites, world text and particles, back to front), the canvases in screen space, the
// flash; and the engine's CPU rasterizer, which draws those quads into an image of the
// renderer's own. The back-ends (SdlRenderer on the desktop, CpuRenderer in the browser) supply
// the pictures and the texts, and a desktop renderer without the CPU rasterizer its own
// drawing of the quads.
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
#include "platform/render/soft_raster.h"
#include "platform/render/text_request.h"

namespace gr {

struct Sprite;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class UIImage;
class UIText;
class LiveImage;
class Log;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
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
    // When the renderer lists world quads, the world's quads in drawing order: the sprite, text
    // or particle system that drew each and its bounds (output pixels from the top left).
    struct WorldQuad {
        const Component* from = nullptr;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<WorldQuad> world_quads;
};

// Output pixels, row 0 at the top (laid out as SDL_FPoint).
struct FPoint {
    float x = 0, y = 0;
};
// A colour of four bytes (laid out as SDL_Color).
struct Color8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An opaque ARGB frame, one 32-bit pixel each (0xAARRGGBB), row 0 at the top.
struct FrameImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Rgba pixel(int x, int y) const;
    // R G B A bytes in that order, as a page's ImageData or a PNG wants them.
    void to_rgba(std::vector<uint8_t>& out) const;
    // Only the pixels [x0, x1) x [y0, y1) into `out`, which holds the whole image already.
    void to_rgba(std::vector<uint8_t>& out, int x0, int y0, int x1, int y1) const;
};

// The pictures the drawing layer makes itself, as RGBA: magenta and black squares, so that a
// picture that is missing shows up on screen (drawn with sharp texels); a white disc with a soft
// edge, for particles that have no picture.
constexpr int kPlaceholderSide = 8;
constexpr int kSoftDotSide = 32;
std::vector<uint8_t> placeholder_pixels();
std::vector<uint8_t> soft_dot_pixels();

class SceneRenderer : public RenderBackend {
  public:
    ~SceneRenderer() override;
    void draw(App& app) override;

    // A window's renderer draws a frame only when it differs from the one on screen: the quads
    // are collected first and compared with the last frame's. Whether the last draw() drew
    // (always true offscreen without damage tracking).
    bool drew() const { return drew_; }
    // With damage tracking, what the last draw() drew again (whole, some rectangles, or
    // nothing when it did not draw).
    const raster::Damage& damage() const { return damage_; }
    // The next frame is drawn whatever it holds (the window was uncovered, resized...).
    void invalidate() override { have_last_ = false; }
    // The next draw() draws nothing: it only notes the picture files that frame would show and
    // this renderer has not loaded, for take_listed().
    void list_next_frame() { listing_ = true; }
    std::vector<std::filesystem::path> take_listed() { return std::exchange(listed_, {}); }

    // A white overlay over everything that fades out over `seconds` of real time.
    void flash(float seconds);
    bool flashing() const { return flash_left_ > 0; }

    const RenderStats& stats() const { return stats_; }
    // The CPU rasterizer's frame (empty when the frames are drawn otherwise).
    const FrameImage& image() const { return image_; }
    virtual glm::ivec2 output_size() const { return {image_.w, image_.h}; }

  protected:
    // A picture as the back-end names it; null: a flat colour.
    using PictureId = void*;
    struct Frame;
    struct WorldItem;
    // A trimmed picture's quad covers part of its canvas's quad `full` (same corner order): the
    // fractions [a0, a1] along the edge from corner 0 to 1 and [b0, b1] from corner 0 to 3.
    struct CanvasPart {
        FPoint full[4];
        float a0, a1, b0, b1;
    };
    struct LivePicture {
        PictureId id = nullptr;  // null while the image has no pixels
        const raster::Picture* cpu = nullptr;
        uint64_t version = 0;
    };
    struct TextPicture {
        PictureId id = nullptr;
        int width = 0, height = 0;
        int line_height = 0;                   // pixels from one line to the next
        const raster::Picture* cpu = nullptr;  // the CPU copy, when kept
    };
    struct Loaded {
        PictureId id = nullptr;  // null: the file could not be decoded
        std::string error;
    };

    // image() is `width` x `height` (none when 0); with `cpu` the CPU rasterizer draws the
    // frames into it;
    // `upright_copies`: it copies an upright quad from its picture resampled once to the quad's
    // size in whole pixels (false samples every quad's pixels anew); `threads`: bands drawn side
    // by side (0: one per core, up to 8); `track`: only where a frame differs from the last.
    SceneRenderer(bool cpu, int width, int height, bool upright_copies, int threads, bool track);

    // What a back-end supplies.
    virtual bool has_picture(const std::filesystem::path& file) const = 0;
    virtual Loaded load_picture(const std::filesystem::path& file) = 0;
    // Decodes these files (not loaded yet) before the frame is collected again.
    virtual void preload(const std::vector<std::filesystem::path>& files) = 0;
    // Magenta and black squares; a white disc with a soft edge.
    virtual PictureId placeholder() = 0;
    virtual PictureId soft_dot() = 0;
    virtual LivePicture live(const std::shared_ptr<LiveImage>& image) = 0;
    // Null when there is nothing to draw. What it points at holds until the next call; the
    // picture it names until the frame is drawn.
    virtual const TextPicture* text(const TextRequest& r, Log& log) = 0;
    virtual const raster::Picture* cpu_of(PictureId id) const = 0;
    // A frame not drawn by the CPU rasterizer: its start (the background) and each quad.
    // With `deferred_` a frame's quads are collected first (collecting_) and drawn at
    // end_collect(), when they differ from the last frame's.
    virtual void begin_other(Color8 /*bg*/) {}
    // Each time the frame's quads are collected anew.
    virtual void begin_collect() {}
    virtual void other_quad(PictureId, const FPoint[4], const FPoint[4], Color8) {}
    // After the frame is collected (and before the CPU rasterizer draws it).
    virtual void end_collect(Color8 /*bg*/, glm::ivec2 /*out*/) {}
    // After it is drawn: the caches drop what they no longer need.
    virtual void end_frame() {}

    void quad(PictureId tex, const FPoint corners[4], const FPoint uv[4], Color8 c,
              const raster::Picture* cpu = nullptr, const CanvasPart* part = nullptr);

    bool cpu_ = false;
    bool upright_path_ = false;
    bool track_ = false;
    // Each frame lists its world quads with what drew them (RenderStats::world_quads).
    bool list_world_quads_ = false;
    const Component* drawing_ = nullptr;  // the world item being drawn, while listing quads
    bool deferred_ = false;
    bool listing_ = false;
    bool collecting_ = false;
    bool have_last_ = false;
    bool drew_ = true;
    bool unpresented_ = false;
    // The damage drawn and not shown yet (a window's surface).
    raster::Damage unshown_;
    // The live pictures a frame shows and the version of their pixels: a live picture changes
    // under the same picture, so its quads alone do not tell a new camera frame from the last.
    struct LiveShown {
        PictureId tex;
        uint64_t version;
        bool operator==(const LiveShown&) const = default;
    };
    std::vector<LiveShown> live_shown_, last_live_shown_;
    RenderStats stats_;
    FrameImage image_;

  private:
    void draw_world(App& app, Frame& f);
    void draw_sprite(App& app, Frame& f, const SpriteRenderer& s, const glm::mat4& world);
    void draw_text_mesh(App& app, Frame& f, const TextMesh& t, const glm::mat4& world);
    void draw_particles(App& app, Frame& f, const ParticleSystem& ps);
    void draw_ui(App& app, Frame& f);
    void draw_ui_image(App& app, Frame& f, const UIImage& img);
    void draw_ui_text(App& app, Frame& f, const UIText& t);
    void draw_flash(App& app, Frame& f);
    // The picture at a wanted on-screen size in pixels; the placeholder when the picture is
    // missing or broken (reported once). `area`: set to the part of the picture's canvas the
    // picture holds (left, top, right, bottom as fractions; all of it unless it was trimmed).
    PictureId picture_for(App& app, const Sprite& s, float on_screen_w, float on_screen_h,
                          glm::vec4* area = nullptr);
    LivePicture live_picture(const std::shared_ptr<LiveImage>& image);
    // An upright quad of the CPU rasterizer as a copy of the picture at its size.
    bool cpu_copy(const raster::Quad& q, const FPoint corners[4], bool cacheable,
                  const CanvasPart* part);
    // The frame's quads, band by band, into the image.
    void rasterize();

    CpuScaledCache cpu_scaled_;
    std::vector<WorldItem> items_;
    std::vector<raster::Prepared> cpu_quads_;
    uint32_t background_ = 0xFF000000u;
    std::vector<raster::Prepared> last_cpu_quads_;
    uint32_t last_background_ = 0;
    raster::Damage damage_;
    bool prefetching_ = false;
    std::vector<std::filesystem::path> wanted_;
    std::vector<std::filesystem::path> listed_;
    std::unique_ptr<BandPool> pool_;
    float flash_total_ = 0;
    float flash_left_ = 0;
};

}  // namespace gr
