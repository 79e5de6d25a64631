#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sfx/sfx_recipe.hpp"

namespace gr::sfx {

// Rendered sound: interleaved 16-bit samples at kSampleRate.
struct Audio {
    int channels = 1;
    std::vector<std::int16_t> pcm;
    std::size_t frames() const { return channels > 0 ? pcm.size() / channels : 0; }
};

// Renders a parsed recipe. The result depends only on the recipe (its seed included).
Audio render(const Recipe& recipe);

}  // namespace gr::sfx
