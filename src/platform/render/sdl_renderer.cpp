#include "platform/render/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/out_file.h"
#include "platform/core/quote.h"

namespace gr {

namespace {

// Copies the rectangle `r` of `from` to the same place of `to`. Where the window's surface keeps
// its pixels as the rasterizer does (32 bits, the same red, green and blue bytes; X11's is
// XRGB8888) the rows are copied as they are, several times faster than SDL's converting blit.
void copy_to_screen(SDL_Surface* from, SDL_Surface* to, SDL_Rect r) {
    const SDL_PixelFormat* a = from->format;
    const SDL_PixelFormat* b = to->format;
    const bool same_layout = a->BytesPerPixel == 4 && b->BytesPerPixel == 4 &&
                             a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
    SDL_Rect clip{0, 0, std::min(from->w, to->w), std::min(from->h, to->h)};
    if (!same_layout || !SDL_IntersectRect(&r, &clip, &r) || SDL_LockSurface(to) != 0) {
        SDL_Rect dst = r;
        SDL_BlitSurface(from, &r, to, &dst);
        return;
    }
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch +
                        static_cast<ptrdiff_t>(r.x) * 4,
                    static_cast<const uint8_t*>(from->pixels) +
                        static_cast<ptrdiff_t>(y) * from->pitch + static_cast<ptrdiff_t>(r.x) * 4,
                    static_cast<size_t>(r.w) * 4);
    SDL_UnlockSurface(to);
}

bool is_software(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The base's points and colours are laid out as SDL's.
static_assert(sizeof(FPoint) == sizeof(SDL_FPoint) && sizeof(Color8) == sizeof(SDL_Color));
const SDL_FPoint* to_sdl(const FPoint* p) {
    return reinterpret_cast<const SDL_FPoint*>(p);
}
SDL_Color to_sdl(Color8 c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, std::string* error,
                                                    RenderOptions options) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto r = std::make_unique<SdlRenderer>(Key{}, width, height, nullptr, std::move(options));
    if (!r->surface_) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    if (!r->renderer_) {
        if (error) *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::for_window_surface(SDL_Window* window, std::string* error,
                                                             RenderOptions options) {
    // The window's surface is then the display's own image (XShm on X11), not an OpenGL
    // texture that SDL would otherwise set up behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    options.cpu_raster = true;
    auto r = offscreen(w, h, error, std::move(options));
    if (!r) return nullptr;
    if (!r->cpu_) {
        if (error) *error = "the CPU rasterizer cannot draw into this surface";
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(r->surface_.get(), SDL_BLENDMODE_NONE);
    r->window_ = window;
    r->track_ = true;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::adopt(sdl::Renderer renderer, RenderOptions options) {
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderer>(Key{}, 0, 0, std::move(renderer), std::move(options));
}

namespace {
// SDL's view of the image the rasterizer draws into (it holds no pixels of its own).
SDL_Surface* wrap(std::vector<uint32_t>& px, int w, int h) {
    if (px.empty()) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

// With a size, frames go into the base's image of that size: drawn by the CPU rasterizer or,
// without it, by SDL's software renderer on a surface over the image.
SdlRenderer::SdlRenderer(Key, int width, int height, sdl::Renderer renderer, RenderOptions options)
    : SceneRenderer(options.cpu_raster, width, height, options.software_blits,
                    options.raster_threads, options.track_damage),
      surface_(wrap(image_.px, width, height)),
      renderer_(width > 0
                    ? sdl::Renderer(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr)
                    : std::move(renderer)),
      blits_(options.software_blits && is_software(renderer_.get()) && !cpu_),
      pictures_(renderer_.get(), blits_, cpu_),
      scaled_(renderer_.get()),
      text_(renderer_.get(), std::move(options.fonts), options.text_cache, cpu_) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    deferred_ = !surface_;
    list_world_quads_ = options.list_world_quads;
}

SdlRenderer::~SdlRenderer() = default;

glm::ivec2 SdlRenderer::output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {w, h};
}

bool SdlRenderer::Cmd::operator==(const Cmd& o) const {
    if (tex != o.tex || c.r != o.c.r || c.g != o.c.g || c.b != o.c.b || c.a != o.c.a) return false;
    for (int i = 0; i < 4; ++i)
        if (p[i].x != o.p[i].x || p[i].y != o.p[i].y || uv[i].x != o.uv[i].x ||
            uv[i].y != o.uv[i].y)
            return false;
    return true;
}

SceneRenderer::Loaded SdlRenderer::load_picture(const std::filesystem::path& file) {
    const auto& pic = pictures_.load(file);
    return {pic.texture, pic.error};
}

SceneRenderer::LivePicture SdlRenderer::live(const std::shared_ptr<LiveImage>& image) {
    const PictureCache::LivePicture pic = pictures_.live(image);
    return {pic.texture, pic.cpu, pic.version};
}

const SceneRenderer::TextPicture* SdlRenderer::text(const TextRequest& r, Log& log) {
    const TextCache::Image* img = text_.get(r, log);
    if (!img) return nullptr;
    text_shown_ = {img->texture, img->width, img->height, img->line_height, img->cpu};
    return &text_shown_;
}

void SdlRenderer::begin_other(Color8 bg) {
    if (deferred_) return;
    SDL_SetRenderDrawColor(renderer_.get(), bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_.get());
}

void SdlRenderer::other_quad(PictureId id, const FPoint corners[4], const FPoint uv[4], Color8 c) {
    auto* tex = static_cast<SDL_Texture*>(id);
    if (collecting_) {
        Cmd& cmd = cmds_.emplace_back();
        cmd.tex = tex;
        for (int i = 0; i < 4; ++i) {
            cmd.p[i] = to_sdl(corners)[i];
            cmd.uv[i] = to_sdl(uv)[i];
        }
        cmd.c = to_sdl(c);
        return;
    }
    emit(tex, to_sdl(corners), to_sdl(uv), to_sdl(c));
}

void SdlRenderer::end_collect(Color8 bg, glm::ivec2 out) {
    if (deferred_) {
        // What is on screen stays there when this frame would draw the very same quads.
        const bool same = have_last_ && out == last_out_ && bg.r == last_bg_.r &&
                          bg.g == last_bg_.g && bg.b == last_bg_.b && cmds_ == last_cmds_ &&
                          live_shown_ == last_live_shown_;
        drew_ = !same;
        if (drew_) {
            SDL_SetRenderDrawColor(renderer_.get(), bg.r, bg.g, bg.b, 255);
            SDL_RenderClear(renderer_.get());
            for (const Cmd& c : cmds_) emit(c.tex, c.p, c.uv, c.c);
            cmds_.swap(last_cmds_);
            live_shown_.swap(last_live_shown_);
            last_bg_ = to_sdl(bg);
            last_out_ = out;
            have_last_ = true;
            unpresented_ = true;
        }
    }
    flush();
}

void SdlRenderer::end_frame() {
    text_.end_frame();
    pictures_.sweep_live();
    scaled_.end_frame();
    // The surface then holds the whole frame for pixel() and save_png().
    if (!cpu_ && drew_) SDL_RenderFlush(renderer_.get());
}

void SdlRenderer::present() {
    if (window_) {
        if (!unpresented_) return;
        // The window's surface is made anew when the window changes size; it is asked for
        // each time. A frame of the old size is copied clipped until the window makes a
        // renderer of the new one.
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (screen && (unshown_.whole || screen != shown_on_ || screen->w != surface_->w ||
                       screen->h != surface_->h)) {
            copy_to_screen(surface_.get(), screen, {0, 0, surface_->w, surface_->h});
            SDL_UpdateWindowSurface(window_);
        } else if (screen) {
            // Only what was drawn again since the last present.
            std::vector<SDL_Rect> rects;
            for (const raster::Rect& r : unshown_.rects) {
                const SDL_Rect from{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                copy_to_screen(surface_.get(), screen, from);
                rects.push_back(from);
            }
            if (!rects.empty())
                SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        }
        shown_on_ = screen;
        unshown_ = {};
        unpresented_ = false;
        return;
    }
    if (surface_ || (deferred_ && !unpresented_)) return;
    SDL_RenderPresent(renderer_.get());
    unpresented_ = false;
}

void SdlRenderer::emit(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color c) {
    if (blits_ && blit(tex, corners, uv, c)) return;
    if (tex != batch_texture_) flush();
    batch_texture_ = tex;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], c, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::flush() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_.get(), batch_texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++stats_.geometry_calls;
    }
    vertices_.clear();
    indices_.clear();
    batch_texture_ = nullptr;
}

bool SdlRenderer::blit(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4],
                       SDL_Color c) {
    // Only upright rectangles (mirrored or turned half way round included): SDL turns other
    // pictures through a scratch surface a whole pixel at a time and cuts their edges short,
    // while the triangles keep the transform exact at no greater cost.
    const float w = p[1].x - p[0].x, h = p[0].y - p[3].y;  // negative when flipped
    const float tol = 1e-3f * (std::fabs(w) + std::fabs(h));
    if (std::fabs(p[1].y - p[0].y) > tol || std::fabs(p[3].x - p[0].x) > tol ||
        std::fabs(p[2].x - p[1].x) > tol || std::fabs(p[2].y - p[3].y) > tol)
        return false;
    int flip = w < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (h < 0) flip ^= SDL_FLIP_VERTICAL;
    if (uv[1].x < uv[0].x) flip ^= SDL_FLIP_HORIZONTAL;
    if (uv[0].y < uv[3].y) flip ^= SDL_FLIP_VERTICAL;
    // SDL cuts a rectangle's position and size to whole pixels separately, which can lose the
    // last column; rounding both edges covers the pixels whose centres are inside, as the
    // triangles do.
    const float x0 = std::round(std::min(p[0].x, p[1].x)),
                x1 = std::round(std::max(p[0].x, p[1].x));
    const float y0 = std::round(std::min(p[0].y, p[3].y)),
                y1 = std::round(std::max(p[0].y, p[3].y));
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};

    flush();
    if (!tex) {
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_.get(), &dst);
        ++stats_.blits;
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    const float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                       static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const SDL_Rect* part = &src;
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (src.w != dw || src.h != dh) {
        if (SDL_Texture* ready = scaled_.get(tex, pictures_.pixels_of(tex), src, dw, dh)) {
            tex = ready;
            part = nullptr;
        }
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_.get(), tex, part, &dst);
    else
        SDL_RenderCopyExF(renderer_.get(), tex, part, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    ++stats_.blits;
    return true;
}

bool SdlRenderer::save_png(const std::filesystem::path& file, std::string* error) const {
    sdl::Surface copy;
    const SDL_Surface* src = surface_.get();
    if (!src) {
        const glm::ivec2 size = output_size();
        copy.reset(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!copy || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          copy->pixels, copy->pitch) != 0) {
            if (error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
            return false;
        }
        src = copy.get();
    }
    // Encoded in memory and written with every write checked: SDL_image does not report a
    // failed flush or close (a full disk, /dev/full).
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
        const auto* b = static_cast<const unsigned char*>(p);
        out->insert(out->end(), b, b + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    if (IMG_SavePNG_RW(const_cast<SDL_Surface*>(src), rw, 1) != 0) {
        if (error) *error = "cannot encode " + quote(file.string()) + ": " + IMG_GetError();
        return false;
    }
    // A regular file or a new one only: a FIFO there would never let the open return.
    std::string err;
    auto out = OutFile::replace(file, err);
    if (!out ||
        !out->write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size())) ||
        !out->close()) {
        if (error) *error = out ? out->error() : err;
        return false;
    }
    return true;
}

Rgba SdlRenderer::pixel(int x, int y) const {
    const glm::ivec2 size = output_size();
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return {};
    Uint32 value = 0;
    if (surface_) {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        value = reinterpret_cast<const Uint32*>(row)[x];
    } else {
        const SDL_Rect one{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_.get(), &one, SDL_PIXELFORMAT_ARGB8888, &value, 4) != 0)
            return {};
    }
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 24)};
}

}  // namespace gr