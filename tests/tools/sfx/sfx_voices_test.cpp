#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sfx/sfx_measure.hpp"

// The shots as the build rendered them (every version), measured as the gate measures them.
namespace gr::sfx {
namespace {

namespace fs = std::filesystem;

std::vector<Figures> versions_of(const std::string& shot) {
    std::vector<Figures> out;
    const fs::path dir = fs::path(GR_BINARY_DIR) / "assets" / "sounds" / "shots";
    for (int v = 1; v <= 16; ++v) {
        const fs::path file =
            dir / (shot + (v == 1 ? std::string() : ".v" + std::to_string(v)) + ".wav");
        if (!fs::exists(file)) break;
        const WavRead w = read_wav16(file);
        EXPECT_TRUE(w.audio.has_value()) << file << ": " << w.error;
        if (w.audio) out.push_back(measure(*w.audio));
    }
    return out;
}

// The three revolvers fire three calibres: whichever versions two of them play, some band's
// energy differs by at least 3 dB, a difference plainly heard side by side (about 1 dB is the
// least a listener notices).
TEST(SfxVoices, TheThreeRevolverShotsDifferInSomeBandWhicheverVersionsPlay) {
    const char* shots[] = {"shot_357", "shot_380", "shot_380_snub"};
    std::vector<std::vector<Figures>> figures;
    for (const char* s : shots) {
        figures.push_back(versions_of(s));
        ASSERT_GE(figures.back().size(), 2u) << s << ": not rendered with its versions";
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            const BandSeparation sep = band_separation(figures[i], figures[j]);
            std::printf("%s vs %s: %.1f dB apart in %s\n", shots[i], shots[j], sep.db,
                        sep.band < 0 ? "no band" : kBandNames[sep.band]);
            EXPECT_GE(sep.db, 3.0) << shots[i] << " vs " << shots[j];
        }
    }
}

TEST(SfxVoices, BandSeparationIsTheGapBetweenTheRanges) {
    auto with_low = [](double share) {
        Figures f;
        f.band[0] = share;
        f.band[3] = 0.5;
        return f;
    };
    // Lows of 10 % and 8 % against 1 %: 10*log10(8/1) = 9.03 dB apart in the lowest band.
    const BandSeparation apart =
        band_separation({with_low(0.10), with_low(0.08)}, {with_low(0.01)});
    EXPECT_EQ(apart.band, 0);
    EXPECT_NEAR(apart.db, 9.03, 0.01);
    // Overlapping ranges in every band: no separation.
    const BandSeparation overlap =
        band_separation({with_low(0.10), with_low(0.01)}, {with_low(0.05)});
    EXPECT_EQ(overlap.band, -1);
    EXPECT_EQ(overlap.db, 0.0);
}

}  // namespace
}  // namespace gr::sfx
