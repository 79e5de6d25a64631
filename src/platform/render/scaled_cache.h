#pragma once
#include <SDL.h>

#include <list>
#include <map>
#include <tuple>

#include "platform/render/sdl_handles.h"

namespace gr {

// Pictures scaled ahead of time to the size they are drawn at, for the software renderer: its
// scaled, blended copy costs about three times its plain one, and most pictures stand still at
// one size. A size is scaled ahead only once it has been asked for on two different frames, so
// that a picture growing frame by frame keeps the plain scaled copy instead.
class ScaledCache {
  public:
    explicit ScaledCache(SDL_Renderer* renderer, size_t max_bytes = 48u << 20)
        : renderer_(renderer), max_bytes_(max_bytes) {}

    // The picture `src` (its part `part`) scaled to w x h, or null when it is not (yet) worth it.
    SDL_Texture* get(SDL_Texture* key, const SDL_Surface* src, const SDL_Rect& part, int w, int h);
    void end_frame();
    size_t bytes() const { return bytes_; }

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    struct Entry {
        sdl::Texture texture;
        uint64_t first_frame = 0;
        uint64_t last_frame = 0;
        size_t bytes = 0;
        std::list<Key>::iterator lru;
    };
    SDL_Renderer* renderer_;
    size_t max_bytes_;
    std::map<Key, Entry> entries_;
    std::list<Key> lru_;  // most recent first
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace gr
