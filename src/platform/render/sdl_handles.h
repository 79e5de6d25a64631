#pragma once
// Owning handles for the SDL objects the drawing layer keeps, so that every path that gives up
// (a failed load, a renderer torn down first) releases what it made.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace gr::sdl {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontFree {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererFree>;
using Window = std::unique_ptr<SDL_Window, WindowFree>;
using Font = std::unique_ptr<TTF_Font, FontFree>;

// SDL_ttf counts its initialisations; each holder of fonts keeps one for as long as it lives.
class TtfLibrary {
  public:
    TtfLibrary() : ok_(TTF_Init() == 0) {}
    ~TtfLibrary() {
        if (ok_) TTF_Quit();
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

}  // namespace gr::sdl
