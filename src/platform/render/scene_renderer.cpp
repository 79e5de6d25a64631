#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/threads.h"
#include "platform/core/ui.h"
#if !GR_ONE_THREAD
#include <thread>
#endif

namespace gr {

namespace {

Color8 to_color8(const Color& c) {
    auto ch = [](float v) {
        // NaN reads as nothing rather than as an arbitrary byte.
        const float x = v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<uint8_t>(std::lround(x * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

TextAlign align_of(const std::string& a) {
    if (a == "left") return TextAlign::left;
    if (a == "right") return TextAlign::right;
    return TextAlign::center;
}

float distance(FPoint a, FPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Texture corners in the order of a quad's corners: bottom-left, bottom-right, top-right,
// top-left of the picture as it stands upright.
void upright_uv(FPoint uv[4], float u0, float u1, bool flip_x, bool flip_y) {
    if (flip_x) std::swap(u0, u1);
    float v_bottom = 1.0f, v_top = 0.0f;
    if (flip_y) std::swap(v_bottom, v_top);
    uv[0] = {u0, v_bottom};
    uv[1] = {u1, v_bottom};
    uv[2] = {u1, v_top};
    uv[3] = {u0, v_top};
}

}  // namespace

struct SceneRenderer::Frame {
    float out_w = 1, out_h = 1;
    float kx = 1, ky = 1;  // output pixels per App screen pixel
    bool has_camera = false;
    glm::vec3 cam{0.0f};
    float half_w = 1, half_h = 1;
    bool mirror = false;
    float near_clip = -1000, far_clip = 1000;

    FPoint world_to_output(const glm::vec3& w) const {
        float nx = (w.x - cam.x) / half_w;
        const float ny = (w.y - cam.y) / half_h;
        if (mirror) nx = -nx;
        return {(nx + 1.0f) * 0.5f * out_w, (1.0f - ny) * 0.5f * out_h};
    }
    // Output pixels per world unit, vertically.
    float pixels_per_unit() const { return out_h / (2.0f * half_h); }
    // SDL's rows run downwards, the engine's screen y upwards.
    FPoint screen_to_output(glm::vec2 s) const { return {s.x * kx, out_h - s.y * ky}; }
};

struct SceneRenderer::WorldItem {
    enum Kind : uint8_t { sprite, text, particles };
    float z = 0;
    int order = 0;
    uint32_t seq = 0;
    Kind kind = sprite;
    const Component* component = nullptr;
    glm::mat4 world{1.0f};
};

std::vector<uint8_t> placeholder_pixels() {
    constexpr int n = kPlaceholderSide;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            const bool magenta = ((x + y) & 1) == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return px;
}

std::vector<uint8_t> soft_dot_pixels() {
    constexpr int n = kSoftDotSide;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Solid core, then a smooth fall to nothing at the rim.
            const float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
            const float a = t * t * (3.0f - 2.0f * t);
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return px;
}

Rgba FrameImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const uint32_t v = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
            static_cast<uint8_t>(v >> 24)};
}

void FrameImage::to_rgba(std::vector<uint8_t>& out) const {
    out.resize(px.size() * 4);
    to_rgba(out, 0, 0, w, h);
}

void FrameImage::to_rgba(std::vector<uint8_t>& out, int x0, int y0, int x1, int y1) const {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w, x1), y1 = std::min(h, y1);
    if (out.size() != px.size() * 4) return;
    for (int y = y0; y < y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        uint8_t* o = out.data() + (row + static_cast<size_t>(x0)) * 4;
        for (int x = x0; x < x1; ++x) {
            const uint32_t v = px[row + static_cast<size_t>(x)];
            *o++ = static_cast<uint8_t>(v >> 16);
            *o++ = static_cast<uint8_t>(v >> 8);
            *o++ = static_cast<uint8_t>(v);
            *o++ = static_cast<uint8_t>(v >> 24);
        }
    }
}

SceneRenderer::SceneRenderer(bool cpu, int width, int height, bool upright_copies, int threads,
                             bool track)
    : cpu_(cpu && width > 0 && height > 0), upright_path_(upright_copies), track_(cpu_ && track) {
    if (width > 0 && height > 0) {
        image_.w = width;
        image_.h = height;
        image_.px.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    }
    if (cpu_) {
#if GR_ONE_THREAD
        const int cores = 1;
#else
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
#endif
        pool_ = std::make_unique<BandPool>(threads > 0 ? threads : std::clamp(cores, 1, 8));
    }
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::flash(float seconds) {
    flash_total_ = std::max(seconds, 0.0f);
    flash_left_ = flash_total_;
}
void SceneRenderer::draw(App& app) {
    stats_ = {};
    Frame f;
    const glm::ivec2 out = output_size();
    f.out_w = static_cast<float>(std::max(1, out.x));
    f.out_h = static_cast<float>(std::max(1, out.y));
    f.kx = f.out_w / static_cast<float>(std::max(1, app.screen_width()));
    f.ky = f.out_h / static_cast<float>(std::max(1, app.screen_height()));

    Color8 bg{0, 0, 0, 255};
    if (Camera* cam = app.main_camera()) {
        f.has_camera = cam->size > 0;
        f.cam = cam->object()->position();
        f.half_h = cam->size;
        f.half_w = cam->size * cam->aspect();
        f.mirror = cam->mirror;
        f.near_clip = cam->near_clip;
        f.far_clip = cam->far_clip;
        bg = to_color8(cam->background);
        bg.a = 255;
    }
    cpu_quads_.clear();
    if (cpu_) {
        background_ = 0xFF000000u | (static_cast<uint32_t>(bg.r) << 16) |
                      (static_cast<uint32_t>(bg.g) << 8) | bg.b;
    } else {
        begin_other(bg);
    }

    collecting_ = deferred_ || listing_;
    auto collect = [&] {
        begin_collect();
        live_shown_.clear();
        if (f.has_camera) draw_world(app, f);
        draw_ui(app, f);
        draw_flash(app, f);
    };
    // Pictures this frame shows for the first time are noted on a first pass and decoded side
    // by side; the frame is then collected again with all of them at hand.
    prefetching_ = deferred_ || cpu_ || listing_;
    collect();
    prefetching_ = false;
    if (listing_) {
        listing_ = false;
        collecting_ = false;
        listed_ = std::move(wanted_);
        wanted_.clear();
        begin_collect();
        cpu_quads_.clear();
        return;
    }
    if (!wanted_.empty()) {
        preload(wanted_);
        wanted_.clear();
        cpu_quads_.clear();
        stats_ = {};
        collect();
    }
    if (flash_left_ > 0) flash_left_ -= app.unscaled_delta();
    collecting_ = false;
    end_collect(bg, out);
    if (track_) {
        // The same test for the rasterizer's quads: pictures by the same pointers, and live
        // pictures at the same versions. A frame that differs draws again where it differs;
        // a live picture's new pixels, a new background or a lost picture draw it all.
        const bool same = have_last_ && background_ == last_background_ &&
                          cpu_quads_ == last_cpu_quads_ && live_shown_ == last_live_shown_;
        drew_ = !same;
        damage_ = {};
        if (drew_) {
            if (!have_last_ || background_ != last_background_ || live_shown_ != last_live_shown_)
                damage_.whole = true;
            else
                damage_ = raster::find_damage(last_cpu_quads_, cpu_quads_, image_.w, image_.h);
            if (damage_.whole) {
                unshown_.whole = true;
                unshown_.rects.clear();
            } else if (!unshown_.whole) {
                for (const raster::Rect& r : damage_.rects) raster::add_rect(unshown_.rects, r, 12);
            }
            last_background_ = background_;
            live_shown_.swap(last_live_shown_);
            have_last_ = true;
            unpresented_ = true;
        } else {
            cpu_quads_.clear();
        }
    }
    // Before the caches drop anything: the quads point at their pictures.
    if (cpu_ && drew_) rasterize();
    // The frame drawn is the one the next is compared with.
    if (track_ && drew_) last_cpu_quads_.swap(cpu_quads_);
    cpu_quads_.clear();
    end_frame();
    cpu_scaled_.end_frame();
}

void SceneRenderer::rasterize() {
    // Bands short enough that their rows stay in cache while every quad over them is drawn, and
    // many enough to share out among the threads.
    constexpr int kBandRows = 16;
    const raster::Target t{image_.px.data(), image_.w, image_.h, image_.w};
    const int bands = (t.h + kBandRows - 1) / kBandRows;
    if (!track_ || damage_.whole) {
        stats_.repainted = static_cast<long long>(t.w) * t.h;
        pool_->run(bands, [&](int band) {
            const int y0 = band * kBandRows, y1 = std::min(t.h, y0 + kBandRows);
            raster::fill_rows(t, y0, y1, background_);
            for (const raster::Prepared& q : cpu_quads_)
                if (q.y0 < y1 && q.y1 > y0) raster::draw_rows(t, y0, y1, q);
        });
        return;
    }
    // Only the damaged rectangles, each filled and drawn over by the quads that reach it. Where
    // two overlap the second draws the same pixels again.
    for (const raster::Rect& r : damage_.rects) stats_.repainted += r.area();
    const std::vector<raster::Rect>& rects = damage_.rects;
    const auto job = [&](int band) {
        const int y0 = band * kBandRows, y1 = std::min(t.h, y0 + kBandRows);
        for (const raster::Rect& r : rects) {
            const int ya = std::max(y0, r.y0), yb = std::min(y1, r.y1);
            if (ya >= yb) continue;
            raster::fill_rect(t, r.x0, ya, r.x1, yb, background_);
            for (const raster::Prepared& q : cpu_quads_)
                if (q.y0 < yb && q.y1 > ya && q.x0 - 1 < r.x1 && q.x1 + 1 > r.x0)
                    raster::draw_rows(t, ya, yb, r.x0, r.x1, q);
        }
    };
    // Waking the other threads costs more than they save on a small part of the frame.
    if (4 * stats_.repainted < static_cast<long long>(t.w) * t.h) {
        for (int band = 0; band < bands; ++band) job(band);
    } else {
        pool_->run(bands, job);
    }
}

void SceneRenderer::draw_world(App& app, Frame& f) {
    items_.clear();
    uint32_t seq = 0;
    // Walked by hand so that each world matrix is built once from its parent's.
    struct Visit {
        Object* o;
        glm::mat4 parent;
    };
    std::vector<Visit> stack;
    const auto& roots = app.scene().roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, glm::mat4(1.0f)});
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        Object* o = v.o;
        if (!o->active_self() || o->destroying()) continue;
        const glm::mat4 m = v.parent * o->local_matrix();
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            WorldItem item;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                item.kind = WorldItem::sprite;
                item.order = s->order;
            } else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) {
                item.kind = WorldItem::text;
                item.order = t->order;
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                if (p->particles().empty()) continue;
                item.kind = WorldItem::particles;
                item.order = p->order;
            } else {
                continue;
            }
            item.z = m[3].z;
            const float depth = item.z - f.cam.z;
            if (depth < f.near_clip || depth > f.far_clip) continue;
            item.seq = seq++;
            item.component = c.get();
            item.world = m;
            items_.push_back(item);
        }
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, m});
    }
    // Farther first; at one depth the higher order goes on top; otherwise tree order.
    std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const WorldItem& item : items_) {
        if (list_world_quads_) drawing_ = item.component;
        switch (item.kind) {
            case WorldItem::sprite:
                draw_sprite(app, f, static_cast<const SpriteRenderer&>(*item.component),
                            item.world);
                break;
            case WorldItem::text:
                draw_text_mesh(app, f, static_cast<const TextMesh&>(*item.component), item.world);
                break;
            case WorldItem::particles:
                draw_particles(app, f, static_cast<const ParticleSystem&>(*item.component));
                break;
        }
    }
    drawing_ = nullptr;
}

void SceneRenderer::draw_sprite(App& app, Frame& f, const SpriteRenderer& s, const glm::mat4& m) {
    // No picture, nothing drawn (a backdrop with its picture switched off).
    if (!s.sprite) return;
    const glm::vec2 size = s.world_size();
    if (!(size.x > 0 && size.y > 0)) return;
    const float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
    const glm::vec4 local[4] = {{x0, y0, 0, 1}, {x1, y0, 0, 1}, {x1, y1, 0, 1}, {x0, y1, 0, 1}};
    FPoint pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = f.world_to_output(glm::vec3(m * local[i]));
    // The texture, the part of the canvas it holds (all of it unless the file was trimmed) and,
    // for a live picture, its CPU copy: its pixels change from frame to frame, so nothing
    // resampled from it may be kept.
    glm::vec4 a{0.0f, 0.0f, 1.0f, 1.0f};
    PictureId tex = nullptr;
    const raster::Picture* cpu = nullptr;
    if (s.sprite->live) {
        const LivePicture pic = live_picture(s.sprite->live);
        if (!pic.id) return;
        tex = pic.id;
        cpu = pic.cpu;
    } else {
        tex = picture_for(app, *s.sprite, distance(pts[0], pts[1]), distance(pts[1], pts[2]), &a);
    }
    const bool trimmed = a != glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Along each axis the quad's fraction t shows the canvas at offset + t * scale (v counted
    // from the bottom). A trimmed picture covers only the span of t whose canvas it holds.
    struct Span {
        float t0, t1, c0, c1;  // the quad's fractions and the canvas coordinates there
    };
    auto span = [trimmed](float offset, float scale, float lo, float hi) -> std::optional<Span> {
        if (!trimmed) return Span{0.0f, 1.0f, offset, offset + scale};
        if (scale == 0.0f) {
            if (offset < lo || offset > hi) return std::nullopt;
            return Span{0.0f, 1.0f, offset, offset};
        }
        float t0 = (lo - offset) / scale, t1 = (hi - offset) / scale;
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, 1.0f);
        if (!(t1 > t0)) return std::nullopt;
        return Span{t0, t1, offset + t0 * scale, offset + t1 * scale};
    };
    const std::optional<Span> sx = span(s.texture_offset.x, s.texture_scale.x, a.x, a.z);
    const std::optional<Span> sy =
        span(s.texture_offset.y, s.texture_scale.y, 1.0f - a.w, 1.0f - a.y);
    if (!sx || !sy) return;  // the shown part of the canvas holds none of the picture
    // The picture's own coordinates (u from the left, v from the top as SDL counts them).
    const float u0 = (sx->c0 - a.x) / (a.z - a.x), u1 = (sx->c1 - a.x) / (a.z - a.x);
    const float vb = 1.0f - (sy->c0 - (1.0f - a.w)) / (a.w - a.y);
    const float vt = 1.0f - (sy->c1 - (1.0f - a.w)) / (a.w - a.y);
    // Mirroring mirrors the quad's fractions; the picture's coordinates go with them.
    const float l = s.flip_x ? 1.0f - sx->t1 : sx->t0, r = s.flip_x ? 1.0f - sx->t0 : sx->t1;
    const float b = s.flip_y ? 1.0f - sy->t1 : sy->t0, t = s.flip_y ? 1.0f - sy->t0 : sy->t1;
    const float ul = s.flip_x ? u1 : u0, ur = s.flip_x ? u0 : u1;
    const float v_bottom = s.flip_y ? vt : vb, v_top = s.flip_y ? vb : vt;
    const FPoint uv[4] = {{ul, v_bottom}, {ur, v_bottom}, {ur, v_top}, {ul, v_top}};
    CanvasPart part;
    const bool is_part = l != 0.0f || r != 1.0f || b != 0.0f || t != 1.0f;
    if (is_part) {
        for (int i = 0; i < 4; ++i) part.full[i] = pts[i];
        part.a0 = l, part.a1 = r, part.b0 = b, part.b1 = t;
        const float cx0 = x0 + l * size.x, cx1 = x0 + r * size.x;
        const float cy0 = y0 + b * size.y, cy1 = y0 + t * size.y;
        const glm::vec4 corners[4] = {
            {cx0, cy0, 0, 1}, {cx1, cy0, 0, 1}, {cx1, cy1, 0, 1}, {cx0, cy1, 0, 1}};
        for (int i = 0; i < 4; ++i) pts[i] = f.world_to_output(glm::vec3(m * corners[i]));
    }
    quad(tex, pts, uv, to_color8(s.color), cpu, is_part ? &part : nullptr);
    ++stats_.sprites;
}

void SceneRenderer::draw_text_mesh(App& app, Frame& f, const TextMesh& t, const glm::mat4& m) {
    // A listing makes no texture (it may run beside the thread that opens the display).
    if (listing_ || t.text.empty() || !(t.char_size > 0)) return;
    // Rendered at the size the line has on screen, so that the glyphs stay sharp.
    const float scale_y = glm::length(glm::vec3(m[1]));
    const float line_px = t.char_size * scale_y * f.pixels_per_unit();
    if (!(line_px >= 1.0f)) return;
    TextRequest r;
    r.text = t.text;
    // DejaVu's line is about 1.17 em.
    r.pixel_size = static_cast<int>(std::lround(line_px / 1.17f));
    r.bold = t.bold;
    r.align = t.anchor.x < 0.25f   ? TextAlign::left
              : t.anchor.x > 0.75f ? TextAlign::right
                                   : TextAlign::center;
    const TextPicture* img = text(r, app.log());
    if (!img) return;
    const float per_px = t.char_size / static_cast<float>(img->line_height);
    const float w = static_cast<float>(img->width) * per_px;
    const float h = static_cast<float>(img->height) * per_px;
    const float x0 = -t.anchor.x * w, x1 = x0 + w;
    const float y0 = -t.anchor.y * h, y1 = y0 + h;
    const glm::vec4 local[4] = {{x0, y0, 0, 1}, {x1, y0, 0, 1}, {x1, y1, 0, 1}, {x0, y1, 0, 1}};
    FPoint pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = f.world_to_output(glm::vec3(m * local[i]));
    // A mirrored view mirrors where text stands, never its glyphs: a text whose corners came
    // out turned over left to right is drawn with its picture turned back.
    const bool turned = (pts[1].x - pts[0].x) * (pts[3].y - pts[0].y) -
                            (pts[1].y - pts[0].y) * (pts[3].x - pts[0].x) >
                        0.0f;
    FPoint uv[4];
    upright_uv(uv, 0.0f, 1.0f, turned, false);
    if (t.outline.a > 0.0f) {
        // The glyphs in the outline's colour, moved by a few pixels in eight directions, under
        // the text itself.
        const float d = std::max(1.0f, std::round(line_px * 0.06f));
        const Color8 rim = to_color8(t.outline);
        for (const auto& [dx, dy] :
             {std::pair{-1, -1}, std::pair{0, -1}, std::pair{1, -1}, std::pair{-1, 0},
              std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
            FPoint moved[4];
            for (int i = 0; i < 4; ++i)
                moved[i] = {pts[i].x + static_cast<float>(dx) * d,
                            pts[i].y + static_cast<float>(dy) * d};
            quad(img->id, moved, uv, rim, img->cpu);
        }
    }
    quad(img->id, pts, uv, to_color8(t.color), img->cpu);
    ++stats_.texts;
}

void SceneRenderer::draw_particles(App& app, Frame& f, const ParticleSystem& ps) {
    const float ppu = f.pixels_per_unit();
    PictureId tex = nullptr;
    glm::vec4 area{0.0f, 0.0f, 1.0f, 1.0f};
    if (ps.sprite) {
        float largest = 0;
        for (const Particle& p : ps.particles()) largest = std::max(largest, p.size);
        tex = picture_for(app, *ps.sprite, largest * ppu, largest * ppu, &area);
    } else if (!listing_) {
        tex = soft_dot();
    }
    FPoint uv[4];
    upright_uv(uv, 0.0f, 1.0f, false, false);
    for (const Particle& p : ps.particles()) {
        if (!(p.size > 0)) continue;
        const glm::vec3 c = ps.world_position(p);
        const float h = p.size * 0.5f;
        const float rad = glm::radians(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        // The picture's part of the square (-h,-h)..(h,h), turned by the particle's rotation.
        const float lx = -h + area.x * p.size, rx = -h + area.z * p.size;
        const float by = h - area.w * p.size, ty = h - area.y * p.size;
        auto turn = [&](float x, float y) {
            return glm::vec3(c.x + x * cs - y * sn, c.y + x * sn + y * cs, c.z);
        };
        const glm::vec3 corners[4] = {turn(lx, by), turn(rx, by), turn(rx, ty), turn(lx, ty)};
        FPoint pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = f.world_to_output(corners[i]);
        quad(tex, pts, uv, to_color8(p.color));
        ++stats_.particles;
    }
}

void SceneRenderer::draw_ui(App& app, Frame& f) {
    for (Graphic* g : ui_draw_list(app)) {
        if (auto* img = dynamic_cast<const UIImage*>(g))
            draw_ui_image(app, f, *img);
        else if (auto* txt = dynamic_cast<const UIText*>(g))
            draw_ui_text(app, f, *txt);
    }
}

void SceneRenderer::draw_ui_image(App& app, Frame& f, const UIImage& img) {
    const auto* rt = img.object()->get<RectTransform>();
    if (!rt) return;
    UIRect r = rt->screen_rect();
    if (img.preserve_aspect && img.sprite && img.sprite->width > 0 && img.sprite->height > 0) {
        // Fit the picture inside the rectangle, placed about the rectangle's pivot.
        const float aspect = static_cast<float>(img.sprite->width) / img.sprite->height;
        const glm::vec2 size = r.size();
        glm::vec2 fit = size;
        if (size.y > 0 && size.x / size.y > aspect)
            fit.x = size.y * aspect;
        else
            fit.y = size.x / aspect;
        const glm::vec2 anchor = r.min + size * rt->pivot;
        r.min = anchor - fit * rt->pivot;
        r.max = r.min + fit;
    }
    const float fill = std::clamp(img.fill, 0.0f, 1.0f);
    if (!(fill > 0)) return;
    PictureId tex = nullptr;
    glm::vec4 a{0.0f, 0.0f, 1.0f, 1.0f};
    const raster::Picture* cpu = nullptr;
    if (img.sprite && img.sprite->live) {
        const LivePicture pic = live_picture(img.sprite->live);
        if (!pic.id) return;
        tex = pic.id;
        cpu = pic.cpu;
    } else if (img.sprite) {
        // The wanted size is that of the whole picture, not of the filled part.
        const glm::vec2 full = r.size() * glm::vec2(f.kx, f.ky);
        tex = picture_for(app, *img.sprite, std::fabs(full.x), std::fabs(full.y), &a);
    }
    // The filled part of the canvas, and of it the part that the (trimmed) picture covers.
    const float u1 = std::min(fill, a.z);
    if (!(u1 > a.x)) return;
    const glm::vec2 size = r.size();
    UIRect d;
    d.min = {r.min.x + size.x * a.x, r.min.y + size.y * (1.0f - a.w)};
    d.max = {r.min.x + size.x * u1, r.min.y + size.y * (1.0f - a.y)};
    const FPoint bl = f.screen_to_output(d.min);
    const FPoint tr = f.screen_to_output(d.max);
    const FPoint pts[4] = {bl, {tr.x, bl.y}, tr, {bl.x, tr.y}};
    FPoint uv[4];
    upright_uv(uv, 0.0f, (u1 - a.x) / (a.z - a.x), false, false);
    const bool trimmed = a != glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    CanvasPart part;
    if (trimmed) {
        // The canvas's filled part, as it was drawn untrimmed.
        const FPoint fbl = f.screen_to_output(r.min);
        const FPoint ftr = f.screen_to_output({r.min.x + size.x * fill, r.max.y});
        part.full[0] = fbl;
        part.full[1] = {ftr.x, fbl.y};
        part.full[2] = ftr;
        part.full[3] = {fbl.x, ftr.y};
        part.a0 = a.x / fill, part.a1 = u1 / fill;
        part.b0 = 1.0f - a.w, part.b1 = 1.0f - a.y;
    }
    quad(tex, pts, uv, to_color8(img.color), cpu, trimmed ? &part : nullptr);
    ++stats_.ui_images;
}

void SceneRenderer::draw_ui_text(App& app, Frame& f, const UIText& t) {
    const auto* rt = t.object()->get<RectTransform>();
    if (listing_ || !rt || t.text.empty()) return;
    const Canvas* canvas = rt->canvas();
    const float scale = (canvas ? canvas->scale_factor() : 1.0f) * f.ky;
    const UIRect r = rt->screen_rect();
    const FPoint bl = f.screen_to_output(r.min);
    const FPoint tr = f.screen_to_output(r.max);
    const float rect_w = tr.x - bl.x;
    TextRequest req;
    req.text = t.text;
    req.pixel_size = static_cast<int>(std::lround(static_cast<float>(t.font_size) * scale));
    req.bold = t.bold;
    req.align = align_of(t.align);
    req.wrap_width = t.wrap && rect_w >= 1.0f ? static_cast<int>(rect_w) : 0;
    const TextPicture* img = text(req, app.log());
    if (!img) return;
    const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    float x = bl.x;
    if (req.align == TextAlign::center) x = (bl.x + tr.x - w) * 0.5f;
    if (req.align == TextAlign::right) x = tr.x - w;
    float y = (tr.y + bl.y - h) * 0.5f;
    if (t.valign == "top") y = tr.y;
    if (t.valign == "bottom") y = bl.y - h;
    // Whole pixels keep the glyphs as SDL_ttf drew them.
    x = std::round(x);
    y = std::round(y);
    const FPoint pts[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    // A mirrored view mirrors where text stands, never its glyphs: a text whose corners came
    // out turned over left to right is drawn with its picture turned back.
    const bool turned = (pts[1].x - pts[0].x) * (pts[3].y - pts[0].y) -
                            (pts[1].y - pts[0].y) * (pts[3].x - pts[0].x) >
                        0.0f;
    FPoint uv[4];
    upright_uv(uv, 0.0f, 1.0f, turned, false);
    quad(img->id, pts, uv, to_color8(t.color), img->cpu);
    ++stats_.texts;
    stats_.ui_texts.push_back({&t, rect_w, bl.y - tr.y, x, y, img->width, img->height});
}

void SceneRenderer::draw_flash(App& app, Frame& f) {
    if (!(flash_left_ > 0) || !(flash_total_ > 0)) return;
    const float a = std::clamp(flash_left_ / flash_total_, 0.0f, 1.0f);
    const FPoint pts[4] = {{0, f.out_h}, {f.out_w, f.out_h}, {f.out_w, 0}, {0, 0}};
    FPoint uv[4];
    upright_uv(uv, 0.0f, 1.0f, false, false);
    quad(nullptr, pts, uv, to_color8(Color(1.0f, 1.0f, 1.0f, a)));
    (void)app;
}

SceneRenderer::PictureId SceneRenderer::picture_for(App& app, const Sprite& s, float on_screen_w,
                                                    float on_screen_h, glm::vec4* area) {
    if (area) *area = {0.0f, 0.0f, 1.0f, 1.0f};
    // The same key as the asset index uses, so a missing picture is reported once in all. Made
    // only for a report: this runs for every sprite of every frame.
    auto key = [&s] { return "sprite:" + s.path; };
    if (s.missing || s.file.empty()) {
        if (listing_) return nullptr;
        app.log().warn_once(key(), "missing picture '" + s.path + "' drawn as a placeholder");
        return placeholder();
    }
    const bool wants_2x =
        !s.file_2x.empty() && (on_screen_w > static_cast<float>(s.width) * 1.01f ||
                               on_screen_h > static_cast<float>(s.height) * 1.01f);
    if (prefetching_) {
        const std::filesystem::path& file = wants_2x ? s.file_2x : s.file;
        if (!has_picture(file)) {
            wanted_.push_back(file);
            return listing_ ? nullptr : placeholder();
        }
    }
    if (wants_2x) {
        const auto& pic = load_picture(s.file_2x);
        if (pic.id) {
            if (area) *area = s.area_2x.fraction();
            return pic.id;
        }
        app.log().warn_once(key() + "@2x", "picture '" + s.path + "' (" + s.file_2x.string() +
                                               "): " + pic.error + "; the 1x picture is drawn");
    }
    const auto& pic = load_picture(s.file);
    if (pic.id) {
        if (area) *area = s.area.fraction();
        return pic.id;
    }
    app.log().warn_once(key(), "picture '" + s.path + "' (" + s.file.string() + "): " + pic.error +
                                   "; drawn as a placeholder");
    return placeholder();
}

SceneRenderer::LivePicture SceneRenderer::live_picture(const std::shared_ptr<LiveImage>& image) {
    const LivePicture pic = live(image);
    if (pic.id) live_shown_.push_back({pic.id, pic.version});
    return pic;
}

void SceneRenderer::quad(PictureId tex, const FPoint corners[4], const FPoint uv[4], Color8 c,
                         const raster::Picture* cpu, const CanvasPart* part) {
    if (drawing_) {
        RenderStats::WorldQuad w{drawing_, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (int i = 1; i < 4; ++i) {
            w.x0 = std::min(w.x0, corners[i].x), w.x1 = std::max(w.x1, corners[i].x);
            w.y0 = std::min(w.y0, corners[i].y), w.y1 = std::max(w.y1, corners[i].y);
        }
        stats_.world_quads.push_back(w);
    }
    if (cpu_) {
        raster::Quad q;
        q.picture = cpu ? cpu : (tex ? cpu_of(tex) : nullptr);
        // A texture without a CPU copy is not drawn at all rather than as a flat rectangle.
        if (tex && !q.picture) return;
        for (int i = 0; i < 4; ++i) {
            q.x[i] = corners[i].x;
            q.y[i] = corners[i].y;
            q.u[i] = uv[i].x;
            q.v[i] = uv[i].y;
        }
        q.r = c.r;
        q.g = c.g;
        q.b = c.b;
        q.a = c.a;
        if (upright_path_ && q.picture && cpu_copy(q, corners, cpu == nullptr, part)) return;
        raster::Prepared p;
        if (!raster::prepare(q, image_.w, image_.h, upright_path_, p)) return;
        ++stats_.raster_quads;
        if (p.upright) ++stats_.blits;
        cpu_quads_.push_back(p);
        return;
    }
    other_quad(tex, corners, uv, c);
}

bool SceneRenderer::cpu_copy(const raster::Quad& q, const FPoint p_in[4], bool cacheable,
                             const CanvasPart* part) {
    // A part of a canvas is placed as the canvas would be: its grid is the canvas's.
    const FPoint* p = part ? part->full : p_in;
    const float w = p[1].x - p[0].x, h = p[0].y - p[3].y;  // negative when flipped
    const float tol = 1e-3f * (std::fabs(w) + std::fabs(h));
    if (std::fabs(p[1].y - p[0].y) > tol || std::fabs(p[3].x - p[0].x) > tol ||
        std::fabs(p[2].x - p[1].x) > tol || std::fabs(p[2].y - p[3].y) > tol)
        return false;
    // Whole pixels, as the SDL path's copies: the resampled picture then does not depend on
    // where the quad stands, and the same one serves it wherever it moves.
    const float x0 = std::round(std::min(p[0].x, p[1].x)),
                x1 = std::round(std::max(p[0].x, p[1].x));
    const float y0 = std::round(std::min(p[0].y, p[3].y)),
                y1 = std::round(std::max(p[0].y, p[3].y));
    if (!(x1 - x0 <= 4096 && y1 - y0 <= 4096 && std::fabs(x0) < 1e6f && std::fabs(y0) < 1e6f))
        return false;
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre
    const int iw = static_cast<int>(x1 - x0), ih = static_cast<int>(y1 - y0);
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    if (ix >= image_.w || iy >= image_.h || ix + iw <= 0 || iy + ih <= 0) return true;
    const bool left_first = p[0].x < p[1].x, top_first = p[3].y < p[0].y;
    float ul = left_first ? q.u[0] : q.u[1], ur = left_first ? q.u[1] : q.u[0];
    float vt = top_first ? q.v[3] : q.v[0], vb = top_first ? q.v[0] : q.v[3];
    int cx = ix, cy = iy, cw = iw, ch = ih;
    if (part) {
        // The picture's span of the canvas grid, from the screen's left and top.
        const float sl = left_first ? part->a0 : 1.0f - part->a1;
        const float sr = left_first ? part->a1 : 1.0f - part->a0;
        const float st = top_first ? 1.0f - part->b1 : part->b0;
        const float sb = top_first ? 1.0f - part->b0 : part->b1;
        if (!(sr > sl && sb > st)) return true;
        // Whole pixels of the grid that the picture reaches, and the picture's coordinates at
        // their edges: each pixel samples the very spot of the canvas it sampled untrimmed.
        const int i0 = std::max(0, static_cast<int>(std::floor(sl * iw + 1e-3f)));
        const int i1 = std::min(iw, static_cast<int>(std::ceil(sr * iw - 1e-3f)));
        const int j0 = std::max(0, static_cast<int>(std::floor(st * ih + 1e-3f)));
        const int j1 = std::min(ih, static_cast<int>(std::ceil(sb * ih - 1e-3f)));
        if (i1 <= i0 || j1 <= j0) return true;
        auto at = [](float a, float b, float s0, float s1, float s) {
            return a + (s - s0) / (s1 - s0) * (b - a);
        };
        const float nl = at(ul, ur, sl, sr, static_cast<float>(i0) / iw);
        const float nr = at(ul, ur, sl, sr, static_cast<float>(i1) / iw);
        const float nt = at(vt, vb, st, sb, static_cast<float>(j0) / ih);
        const float nb = at(vt, vb, st, sb, static_cast<float>(j1) / ih);
        ul = nl, ur = nr, vt = nt, vb = nb;
        cx = ix + i0, cy = iy + j0, cw = i1 - i0, ch = j1 - j0;
        // Edges that land on the picture's own edges are taken as exactly there.
        for (float* e : {&ul, &ur, &vt, &vb}) {
            if (std::fabs(*e) < 1e-4f) *e = 0.0f;
            if (std::fabs(*e - 1.0f) < 1e-4f) *e = 1.0f;
        }
    }
    const raster::Level& full = q.picture->levels.front();
    const raster::Level* level = nullptr;
    if (cw == full.w && ch == full.h && ul == 0 && ur == 1 && vt == 0 && vb == 1)
        level = &full;
    else if (cacheable)
        level = cpu_scaled_.get(*q.picture, ul, ur, vt, vb, cw, ch);
    if (!level) return false;
    raster::Prepared prep;
    if (raster::prepare_copy(*level, cx, cy, q, cw, ch, prep)) {
        ++stats_.raster_quads;
        ++stats_.blits;
        cpu_quads_.push_back(prep);
    }
    return true;
}

}  // namespace gr
