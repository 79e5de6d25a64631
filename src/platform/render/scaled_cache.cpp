/*
 * Makes resized copies of pictures and keeps them by texture, source part and target size. get()
 * notes every valid request in the LRU, even when it returns null, and end_frame() must follow
 * each frame: without it the frame count stands still and no size ever reaches its second frame.
 */
#include "platform/render/scaled_cache.h"

namespace gr {

namespace {
constexpr int kMaxSide = 4096;
// Requests that never got a texture count zero bytes, so only this limit bounds them.
constexpr size_t kMaxEntries = 4096;
}  // namespace

ScaledCache::ScaledCache(SDL_Renderer* renderer, size_t max_bytes)
    : renderer_(renderer), lru_(max_bytes, kMaxEntries) {}

SDL_Texture* ScaledCache::get(SDL_Texture* key, const SDL_Surface* src, const SDL_Rect& part, int w,
                              int h) {
    if (!src || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    bool made = false;
    auto& e = lru_.touch(Key{key, part.x, part.y, part.w, part.h, w, h}, made);
    // Scaled ahead only from the second frame that asks for this size.
    if (made || e.value || e.first_frame == lru_.frame()) return e.value.get();
    // The stretch needs both surfaces in the same pixel format.
    sdl::Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format));
    if (!scaled) return nullptr;
    // SDL_SoftStretchLinear only reads the source, whatever its signature says.
    SDL_Rect from = part;
    if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(src), &from, scaled.get(), nullptr) != 0)
        return nullptr;
    e.value.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!e.value) return nullptr;
    SDL_SetTextureBlendMode(e.value.get(), SDL_BLENDMODE_BLEND);
    // Four bytes per pixel: 200 x 100 counts as 80000.
    lru_.resize(e, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return e.value.get();
}

void ScaledCache::end_frame() {
    lru_.end_frame();
}

}  // namespace gr
