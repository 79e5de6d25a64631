#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"

namespace gr {

// Pixels that change while the program runs: a camera's picture, a downloaded banner. Only the
// main thread touches one; each change moves `version`, and the renderer then uploads the
// pixels again into the texture it keeps for this image (the same texture, updated in place).
class LiveImage {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t version() const { return version_; }
    // w * h pixels, four bytes each (R, G, B, A), straight alpha.
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // Takes the pixels of `buffer` and hands back the old ones for reuse, so that a stream of
    // frames of one size allocates nothing.
    void swap_in(int w, int h, std::vector<uint8_t>& buffer);
    void assign(int w, int h, const uint8_t* rgba);

  private:
    int width_ = 0, height_ = 0;
    uint64_t version_ = 0;
    std::vector<uint8_t> rgba_;
};

// A picture drawn from a live image. Its size in pixels is the image's at this call; a sprite
// on a plane of fixed size (the camera backdrop) stretches the picture whatever it becomes.
std::shared_ptr<const Sprite> live_sprite(std::shared_ptr<LiveImage> image, std::string name,
                                          float pixels_per_unit = 100.0f);

}  // namespace gr
