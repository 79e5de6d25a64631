/*
 * Encodes five frames of known samples in mono and in stereo, then reads the bytes back at fixed
 * offsets to check the RIFF header and the sample data. The small readers assemble each value byte
 * by byte, so the result does not depend on the host's byte order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sfx/sfx_wav.hpp"

namespace gr::sfx {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Bytes promote to int, so the top one is made unsigned first: 0x80 or more shifted by 24
    // would reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

class SfxWav : public testing::TestWithParam<int> {};

TEST_P(SfxWav, HeaderDescribesTheSamples) {
    const int channels = GetParam();
    Audio a;
    a.channels = channels;
    for (int i = 0; i < 5 * channels; ++i)
        a.pcm.push_back(static_cast<std::int16_t>(i * 1000 - 9000));
    a.pcm[0] = -32768;
    const std::vector<std::uint8_t> b = encode_wav(a);
    const std::uint32_t data_bytes = 5u * channels * 2u;
    ASSERT_EQ(b.size(), 44u + data_bytes);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own 8-byte preamble: 44 - 8 = 36, giving 46 for mono and 56 for
    // stereo.
    EXPECT_EQ(u32(b, 4), 36u + data_bytes);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1u);  // PCM
    EXPECT_EQ(u16(b, 22), channels);
    EXPECT_EQ(u32(b, 24), 44100u);
    EXPECT_EQ(u32(b, 28), 44100u * channels * 2u);
    EXPECT_EQ(u16(b, 32), channels * 2);
    EXPECT_EQ(u16(b, 34), 16u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(u32(b, 40), data_bytes);
    // Little-endian two's complement, interleaved in order.
    for (std::size_t i = 0; i < a.pcm.size(); ++i) {
        // The cast restores the sign: -32768 is stored as 00 80, which u16 reads as 32768.
        EXPECT_EQ(static_cast<std::int16_t>(u16(b, 44 + 2 * i)), a.pcm[i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, SfxWav, testing::Values(1, 2));

}  // namespace
}  // namespace gr::sfx
