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

// Renders a parsed recipe. The result depends only on the recipe (its seed included) and the
// variant (0 to recipe.variants - 1; 0 is the recipe's own seed).
Audio render(const Recipe& recipe, int variant = 0);

// The file of variant k beside the first one: NAME.wav, NAME.v2.wav, NAME.v3.wav...
std::string variant_file(const std::string& first, int variant);

}  // namespace gr::sfx
