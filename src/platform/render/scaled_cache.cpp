#include "platform/render/scaled_cache.h"

namespace gr {

namespace {
constexpr int kMaxSide = 4096;
constexpr size_t kMaxEntries = 4096;
}  // namespace

SDL_Texture* ScaledCache::get(SDL_Texture* key, const SDL_Surface* src, const SDL_Rect& part, int w,
                              int h) {
    if (!src || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    const Key k{key, part.x, part.y, part.w, part.h, w, h};
    auto it = entries_.find(k);
    if (it == entries_.end()) {
        lru_.push_front(k);
        Entry e;
        e.first_frame = e.last_frame = frame_;
        e.lru = lru_.begin();
        entries_.emplace(k, std::move(e));
        return nullptr;
    }
    Entry& e = it->second;
    e.last_frame = frame_;
    lru_.splice(lru_.begin(), lru_, e.lru);
    if (e.texture || e.first_frame == frame_) return e.texture.get();
    sdl::Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format));
    if (!scaled) return nullptr;
    // SDL_SoftStretchLinear only reads the source, whatever its signature says.
    SDL_Rect from = part;
    if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(src), &from, scaled.get(), nullptr) != 0)
        return nullptr;
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    bytes_ += e.bytes;
    return e.texture.get();
}

void ScaledCache::end_frame() {
    while (!lru_.empty() && (bytes_ > max_bytes_ || entries_.size() > kMaxEntries)) {
        auto it = entries_.find(lru_.back());
        if (it->second.last_frame == frame_) break;
        bytes_ -= it->second.bytes;
        entries_.erase(it);
        lru_.pop_back();
    }
    ++frame_;
}

}  // namespace gr
