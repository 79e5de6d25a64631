// libFuzzer over the asset check: the input seeds the damage done to a real rig, a scene, a
// picture and a language file (the structured mutations of asset_harness.h), and its bytes,
// when long enough, stand for the rig file itself.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "fuzz/asset_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gr::fuzz::AssetHarness h;
    if (size > 1 << 18) return 0;
    uint32_t seed = 0;
    for (size_t i = 0; i < size && i < 4; ++i) seed = seed << 8 | data[i];
    std::mt19937 rng(seed);
    gr::fuzz::AssetSet s = gr::fuzz::random_set(rng);
    if (size > 8) s.rig.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
    h.run(s);
    return 0;
}
