/*
 * Turns picture files, live images and generated pixels into SDL textures and, with cpu_ set,
 * keeps a raster::Picture beside them that cpu_of() finds by texture pointer. Files come in
 * through load(), or through preload(), which decodes on several threads and hands the surfaces to
 * adopt(); both paths end in store(), which makes the texture on the calling thread and records
 * the result or the error in files_. cpu_pictures_ and pixels_ hold raw pointers into the entries,
 * so a texture's key must leave cpu_pictures_ before the texture is destroyed.
 */
#include "platform/render/picture_cache.h"

#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/core/live_image.h"
#include "platform/render/scene_renderer.h"

namespace gr {

raster::Picture raster::from_surface(const SDL_Surface* s, bool nearest, bool mips) {
    // A null or empty surface gives an empty Picture, as does a failed conversion; store() tests
    // for that with empty().
    if (!s || s->w <= 0 || s->h <= 0) return {};
    // SDL_ConvertSurfaceFormat only reads its source.
    sdl::Surface rgba(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return {};
    // The surface's own pitch goes along because SDL may pad its rows beyond w * 4 bytes.
    return from_rgba(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), nearest, mips,
                     rgba->pitch);
}

// The texture is made again when the image's size changes and filled again when its version does;
// otherwise the call returns what the last one left.
PictureCache::LivePicture PictureCache::live(const std::shared_ptr<LiveImage>& image) {
    if (!image || image->width() <= 0 || image->height() <= 0) return {};
    auto& slot = live_[image.get()];
    // A new image at the address of one that is gone starts afresh.
    if (slot && slot->image.lock() != image) {
        // Erased before the reset destroys the texture: the stale key would point into a freed
        // entry, and a later texture at the same address could match it.
        cpu_pictures_.erase(slot->texture.get());
        slot.reset();
    }
    if (!slot) {
        // Held by pointer, so the address of e.cpu given out below stays put when live_ grows.
        slot = std::make_unique<LiveEntry>();
        slot->image = image;
    }
    LiveEntry& e = *slot;
    const int w = image->width(), h = image->height();
    if (!e.texture || e.width != w || e.height != h) {
        cpu_pictures_.erase(e.texture.get());
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, w, h));
        // The entry stays without a texture, so the next call tries to make it again.
        if (!e.texture) return {};
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.width = w;
        e.height = h;
        // Any version other than the current one forces the upload: at version 5 this stores 4,
        // the test below sees a difference, and 5 is stored after the copy.
        e.version = image->version() - 1;  // uploaded below
    }
    if (e.version != image->version()) {
        SDL_UpdateTexture(e.texture.get(), nullptr, image->rgba().data(), w * 4);
        if (cpu_) {
            e.cpu = raster::from_rgba(w, h, image->rgba().data(), false);
            cpu_pictures_[e.texture.get()] = &e.cpu;
        }
        e.version = image->version();
        // The counter is shared by all live images, so an upload number is not repeated when an
        // image is replaced by another.
        e.uploaded = ++live_uploads_;
    }
    return {e.texture.get(), cpu_ ? &e.cpu : nullptr, e.uploaded};
}

// Entries hold their image weakly, so they do not keep it alive; this frees the textures of images
// whose last owner has gone.
void PictureCache::sweep_live() {
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->second->image.expired()) {
            cpu_pictures_.erase(it->second->texture.get());
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
}

const PictureCache::Picture& PictureCache::load(const std::filesystem::path& file) {
    const std::string key = file.string();
    // Failures are stored too, so a file that could not be decoded returns its first error without
    // being read again.
    if (auto it = files_.find(key); it != files_.end()) return it->second.info;
    sdl::Surface surface(IMG_Load(key.c_str()));
    std::string error;
    if (!surface) {
        error = IMG_GetError();
        if (error.empty()) error = "cannot decode";
    }
    return store(key, std::move(surface), std::move(error));
}

// Decodes each distinct path once, in order of first appearance; a file that fails keeps a null
// surface.
std::vector<DecodedPicture> decode_pictures(const std::vector<std::filesystem::path>& files) {
    std::vector<DecodedPicture> out;
    for (const auto& f : files) {
        std::string k = f.string();
        if (std::none_of(out.begin(), out.end(), [&](const auto& d) { return d.file == k; }))
            out.push_back({std::move(k), nullptr});
    }
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The count includes the calling thread: 3 files on 16 cores give n = 3, two threads started
    // and one share done here.
    const size_t n = std::min(out.size(), std::min<size_t>(cores, 8));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread, so no two write the same element, and out is
        // not resized while they run.
        for (size_t i; (i = next.fetch_add(1)) < out.size();)
            out[i].surface.reset(IMG_Load(out[i].file.c_str()));
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return out;
}

void PictureCache::preload(const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> wanted;
    for (const auto& f : files)
        if (!has(f)) wanted.push_back(f);
    if (wanted.empty()) return;
    // In rounds of one file per thread, each round stored before the next is decoded: the
    // decoded pixels of only a round are held at once beside the textures. Four threads keep a
    // gun view's peak size a few megabytes lower than eight, for little more time.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t width = std::min<size_t>(cores, 4);
    for (size_t first = 0; first < wanted.size(); first += width) {
        const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(first);
        // The last round takes what is left: 10 files at width 4 go as 4, 4 and 2.
        const size_t n = std::min(width, wanted.size() - first);
        adopt(decode_pictures({from, from + static_cast<std::ptrdiff_t>(n)}));
    }
    // The decoded pixels were held by the worker threads' allocation arenas, which keep freed
    // memory for themselves: handed back to the system, it stays out of the program's size.
    malloc_trim(0);
}

void PictureCache::adopt(std::vector<DecodedPicture> pictures) {
    for (auto& p : pictures) {
        // store() must not see a key twice: emplace would keep the old entry and destroy the new
        // one, whose pixels are already listed in pixels_.
        if (files_.count(p.file)) continue;
        // Textures are made on the renderer's thread; a file that failed is decoded again
        // here, so that its error is the one SDL_image gives on this thread.
        if (p.surface)
            store(p.file, std::move(p.surface), {});
        else
            load(p.file);
    }
}

sdl::Texture PictureCache::make_texture(SDL_Surface* s) {
    return sdl::Texture(texture_for(renderer_, s, cpu_));
}

SDL_Texture* texture_for(SDL_Renderer* renderer, SDL_Surface* s, bool cpu) {
    // The CPU rasterizer draws from its own copy of the pixels: the texture only names the
    // picture, and a texel is enough for that.
    if (cpu)
        return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1,
                                 1);
    return SDL_CreateTextureFromSurface(renderer, s);
}

const PictureCache::Picture& PictureCache::store(const std::string& key, sdl::Surface surface,
                                                 std::string error) {
    Entry e;
    if (!surface) {
        e.info.error = std::move(error);
    } else {
        e.texture = make_texture(surface.get());
        if (!e.texture) {
            e.info.error = std::string("cannot make a texture: ") + SDL_GetError();
        } else {
            SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            e.info.texture = e.texture.get();
            // Taken from the surface, since in CPU mode the texture is a single texel.
            e.info.width = surface->w;
            e.info.height = surface->h;
            if (keep_pixels_) {
                e.pixels.reset(
                    SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                // A failed copy is no error for the picture; pixels_of() then returns null for it.
                if (e.pixels) pixels_[e.texture.get()] = e.pixels.get();
            }
            if (cpu_) {
                e.cpu = raster::from_surface(surface.get(), false);
                if (e.cpu.empty()) {
                    // Clears info.texture as well, which keeps the empty picture out of
                    // cpu_pictures_ below.
                    e.info = {};
                    e.info.error = std::string("cannot convert the picture: ") + SDL_GetError();
                }
            }
        }
    }
    Entry& stored = files_.emplace(key, std::move(e)).first->second;
    // The address is taken from the entry in files_, after the move; that of the local e.cpu would
    // dangle on return.
    if (cpu_ && stored.info.texture) cpu_pictures_[stored.info.texture] = &stored.cpu;
    return stored.info;
}

const raster::Picture* PictureCache::cpu_of(SDL_Texture* texture) const {
    auto it = cpu_pictures_.find(texture);
    return it == cpu_pictures_.end() ? nullptr : it->second;
}

const SDL_Surface* PictureCache::pixels_of(SDL_Texture* texture) const {
    auto it = pixels_.find(texture);
    return it == pixels_.end() ? nullptr : it->second;
}

// The address of `cpu` is kept in cpu_pictures_, so it must outlive the texture's use and not
// move; the callers pass members of the cache.
sdl::Texture PictureCache::from_pixels(int w, int h, const uint8_t* rgba, SDL_ScaleMode mode,
                                       raster::Picture& cpu) {
    // SDL wraps `rgba` without copying it, so the buffer must last until the texture is made.
    sdl::Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    sdl::Texture t = make_texture(s.get());
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), mode);
    if (cpu_) {
        cpu = raster::from_rgba(w, h, rgba, mode == SDL_ScaleModeNearest);
        cpu_pictures_[t.get()] = &cpu;
    }
    return t;
}

SDL_Texture* PictureCache::placeholder() {
    // Made on first use and kept; if that fails the pointer stays null and the next call tries
    // again.
    if (!placeholder_) {
        constexpr int n = kPlaceholderSide;
        const std::vector<uint8_t> px = placeholder_pixels();
        // Nearest scaling keeps the squares sharp at any size.
        placeholder_ = from_pixels(n, n, px.data(), SDL_ScaleModeNearest, placeholder_cpu_);
    }
    return placeholder_.get();
}

SDL_Texture* PictureCache::soft_dot() {
    if (!soft_dot_) {
        constexpr int n = kSoftDotSide;
        const std::vector<uint8_t> px = soft_dot_pixels();
        soft_dot_ = from_pixels(n, n, px.data(), SDL_ScaleModeLinear, soft_dot_cpu_);
    }
    return soft_dot_.get();
}

}  // namespace gr
