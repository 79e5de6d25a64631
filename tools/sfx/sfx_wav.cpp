/*
 * Turns rendered sound into a WAV image in memory, then puts it on disk under its final name in
 * one step. encode_wav builds all the bytes through the put helpers, and write_wav opens a file
 * only once that is done, so the header sizes are known up front and never patched.
 */
#include "sfx/sfx_wav.hpp"

#include <fstream>
#include <system_error>

namespace gr::sfx {
namespace {

void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // Byte by byte: GCC 12 misreads a range insert here as an overflow at -O2.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Low byte first, as RIFF wants, whatever the host's byte order; bits above the low 16 are
// dropped.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_wav(const Audio& audio) {
    constexpr std::uint32_t kBits = 16;
    const auto channels = static_cast<std::uint32_t>(audio.channels);
    const auto data_bytes = static_cast<std::uint32_t>(audio.pcm.size() * 2);
    const std::uint32_t block_align = channels * kBits / 8;
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, channels);
    put_u32(out, kSampleRate);
    put_u32(out, kSampleRate * block_align);
    put_u16(out, block_align);
    put_u16(out, kBits);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t s : audio.pcm) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string write_wav(const std::filesystem::path& file, const Audio& audio) {
    const std::vector<std::uint8_t> bytes = encode_wav(audio);
    std::filesystem::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + tmp.string() + " for writing";
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out errors on buffered bytes, such as a full disk, which the
        // destructor would swallow.
        if (!out.flush()) return "cannot write " + tmp.string();
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot rename " + tmp.string() + " to " + file.string();
    }
    return {};
}

}  // namespace gr::sfx
