/*
 * Draws an App into a kept offscreen renderer and writes the result as a PNG, replacing the
 * renderer first if its output size differs from the App's screen.
 */
#include "platform/render/screenshots.h"

#include <filesystem>

#include "platform/core/app.h"

namespace gr {

std::string Screenshots::save(App& app, const std::string& path) {
    const glm::ivec2 want{app.screen_width(), app.screen_height()};
    if (!renderer_ || renderer_->output_size() != want) {
        renderer_.reset();
        std::string err;
        renderer_ = SdlRenderer::offscreen(want.x, want.y, &err, options_);
        if (!renderer_) return "cannot draw a screenshot: " + err;
    }
    renderer_->draw(app);
    // Not checked: if the directory cannot be made, save_png() fails and reports it.
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string err;
    if (!renderer_->save_png(p, &err)) return err;  // the message names the path
    return {};
}

}  // namespace gr
