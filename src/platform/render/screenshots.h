#pragma once
#include <memory>
#include <string>

#include "platform/render/sdl_renderer.h"

namespace gr {

class App;

// PNGs of an App's current frame through one offscreen renderer that is kept from shot to shot,
// so that its pictures are decoded once; a new one is made only when the screen size changes.
// Needs no display.
class Screenshots {
  public:
    explicit Screenshots(RenderOptions options = {}) : options_(std::move(options)) {}
    // Empty on success, else what went wrong.
    std::string save(App& app, const std::string& path);
    SdlRenderer* renderer() const { return renderer_.get(); }

  private:
    RenderOptions options_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace gr
