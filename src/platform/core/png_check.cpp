// Whole-file PNG checking for the asset check: every chunk's length and checksum, the chunk
// order, the size the header claims, and a full decode of the image data.
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/core/quote.h"
#include "platform/core/stb_include.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image refuses pictures wider or taller than this, in decode_png as well, which has no side
// limit of its own.
#define STBI_MAX_DIMENSIONS 16384
GR_STB_BEGIN
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
GR_STB_END

namespace gr {

namespace fs = std::filesystem;

namespace {

// Each entry is the checksum step for one byte value, worked out bit by bit from the low end.
// Built on the first call and shared after that; the language makes this initialization safe
// between threads.
const std::array<uint32_t, 256>& crc_table() {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Takes one table lookup per byte. The start value and the final inversion are part of the
// checksum PNG stores, so both must stay for the comparison in check_png to hold.
uint32_t crc32(const unsigned char* p, size_t n) {
    const auto& t = crc_table();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const unsigned char* p) {
    // Most significant byte first: 0, 0, 1, 0 gives 256. The casts come before the shifts because
    // a byte of 0x80 or more moved up 24 places would not fit an int.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

// Returns at the first problem, with the reason in err. The cheap tests on sizes and chunks come
// before the full decode.
bool check_png(const fs::path& file, std::string& err) {
    const auto size = files::size(file);
    if (!size) return err = "cannot read: " + std::string(std::strerror(errno)), false;
    // Tested before reading, so an oversized file is refused without being loaded.
    if (*size > kMaxPictureFileBytes)
        return err =
                   "file of " + std::to_string(*size) + " bytes is larger than any picture may be",
               false;
    const auto bytes = files::read(file, kMaxPictureFileBytes);
    if (!bytes) return err = "cannot read", false;
    const std::vector<unsigned char> data(bytes->begin(), bytes->end());
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() < 8 || std::memcmp(data.data(), sig, 8) != 0)
        return err = "not a PNG file", false;
    size_t pos = 8;
    bool ihdr = false, iend = false, idat = false;
    uint32_t w = 0, h = 0;
    while (pos < data.size()) {
        // A chunk is at least 12 bytes: length, type and checksum of 4 each around the body.
        if (data.size() - pos < 12) return err = "cut short inside a chunk", false;
        const uint32_t len = be32(&data[pos]);
        // Compared by subtraction, which the test above keeps from wrapping; pos + len could
        // overflow on a false length.
        if (len > data.size() - pos - 12) return err = "cut short inside a chunk", false;
        const unsigned char* type = &data[pos + 4];
        const unsigned char* body = &data[pos + 8];
        // The checksum covers the 4 type bytes and the body, but not the length.
        if (crc32(type, len + 4) != be32(body + len))
            return err = "damaged: the checksum of a " +
                         quote(std::string_view(reinterpret_cast<const char*>(type), 4)) +
                         " chunk does not match its data",
                   false;
        if (!ihdr) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len != 13)
                return err = "not a PNG file (no header chunk first)", false;
            w = be32(body);
            h = be32(body + 4);
            ihdr = true;
            // These limits apply before stb_image allocates anything, so a small file cannot claim
            // a huge picture. The product is taken in 64 bits because two 32-bit sides could wrap.
            // A side of zero gets the same message.
            if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
                static_cast<uint64_t>(w) * h > kMaxPicturePixels)
                return err = "claims " + std::to_string(w) + "x" + std::to_string(h) +
                             " pixels, more than a picture may have",
                       false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            iend = true;
            pos += 12 + len;
            // Whatever follows the end chunk is not looked at.
            break;
        }
        pos += 12 + len;
    }
    if (!idat) return err = "holds no image data", false;
    if (!iend) return err = "cut short (no end chunk)", false;
    int x = 0, y = 0, comp = 0;
    stbi_uc* px =
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &x, &y, &comp, 0);
    if (!px)
        return err = std::string("the image data does not decode (") + stbi_failure_reason() + ")",
               false;
    // Only the success of the decode and the size matter here, so the pixels go at once.
    stbi_image_free(px);
    if (static_cast<uint32_t>(x) != w || static_cast<uint32_t>(y) != h)
        return err = "decodes to another size than its header says", false;
    return true;
}

bool decode_png(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                std::string& err) {
    // stb_image takes the length as an int.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return err = "larger than any picture may be", false;
    int comp = 0;
    // The 4 asks for RGBA whatever the file holds; comp receives the file's own channel count and
    // is not used.
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!px) return err = stbi_failure_reason(), false;
    // Four bytes per pixel, rows from the top without padding: 2x3 gives 24 bytes. On failure rgba
    // is left as it was.
    rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

std::string encode_png(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    // The size must match exactly, since stb reads w * h * 4 bytes without knowing the vector's
    // length. An empty result means failure.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
    };
    // Cleared on failure so that a partly written picture is never returned.
    if (!stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4)) out.clear();
    return out;
}

}  // namespace gr
