/*
 * Replaces the pixels of a live image by exchange or by copy, raising its version with each
 * change, and wraps such an image in a sprite.
 */
#include "platform/core/live_image.h"

#include <algorithm>

namespace gr {

void LiveImage::swap_in(int w, int h, std::vector<uint8_t>& buffer) {
    const size_t want =
        static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4;
    if (buffer.size() < want) return;  // a short buffer would be read past its end
    rgba_.swap(buffer);
    // Cuts off what a larger buffer holds beyond the picture: 2 by 2 pixels keep 16 bytes.
    rgba_.resize(want);
    width_ = w;
    height_ = h;
    ++version_;
}

void LiveImage::assign(int w, int h, const uint8_t* rgba) {
    const size_t n = static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4;
    rgba_.assign(rgba, rgba + n);
    width_ = w;
    height_ = h;
    ++version_;
}

std::shared_ptr<const Sprite> live_sprite(std::shared_ptr<LiveImage> image, std::string name,
                                          float pixels_per_unit) {
    auto s = std::make_shared<Sprite>();
    s->path = std::move(name);
    if (image) {
        s->width = image->width();
        s->height = image->height();
    }
    s->pixels_per_unit = pixels_per_unit;
    // Moved only now, because the size above is read through the same pointer.
    s->live = std::move(image);
    return s;
}

}  // namespace gr
