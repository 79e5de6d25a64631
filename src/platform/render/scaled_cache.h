#pragma once
#include <SDL.h>

#include <tuple>

#include "platform/render/frame_lru.h"
#include "platform/render/sdl_handles.h"

namespace gr {

// Pictures scaled ahead of time to the size they are drawn at, for the software renderer: its
// scaled, blended copy costs about three times its plain one, and most pictures stand still at
// one size. A size is scaled ahead only once it has been asked for on two different frames, so
// that a picture growing frame by frame keeps the plain scaled copy instead.
class ScaledCache {
  public:
    explicit ScaledCache(SDL_Renderer* renderer, size_t max_bytes = 48u << 20);

    // The picture `src` (its part `part`) scaled to w x h, or null when it is not (yet) worth it.
    SDL_Texture* get(SDL_Texture* key, const SDL_Surface* src, const SDL_Rect& part, int w, int h);
    void end_frame();
    size_t bytes() const { return lru_.bytes(); }

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    SDL_Renderer* renderer_;
    FrameLru<Key, sdl::Texture> lru_;
};

}  // namespace gr
