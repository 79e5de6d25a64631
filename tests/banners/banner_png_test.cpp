// The banners' own PNG decoder: every PNG format to the same 8-bit RGBA, interlaced or not, and
// pictures larger than the slot's box scaled down to it by the mean of what each pixel covers.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <functional>
#include <string>
#include <vector>

#include "banners/banner_feed.h"

namespace gr::test {
namespace {

struct Rgba8 {
    uint8_t r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

// A picture written by libpng in the given format from `pixel(x, y)`, one value per channel
// of the format (as many channels as the colour type has, each of `depth` bits), with a
// palette (and its alpha) for palette pictures.
struct Format {
    const char* name;
    int color, depth;
    bool interlaced;
};

std::string encode(const Format& f, int w, int h,
                   const std::function<std::vector<unsigned>(int, int)>& pixel,
                   const std::vector<Rgba8>& palette = {}) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode " << f.name;
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), f.depth,
                 f.color, f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (f.color == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> colors;
        std::vector<png_byte> alpha;
        for (const Rgba8& c : palette) {
            colors.push_back({c.r, c.g, c.b});
            alpha.push_back(c.a);
        }
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Packed rows of `depth` bits a value, most significant bits first.
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        auto& row = rows[static_cast<size_t>(y)];
        row.assign((static_cast<size_t>(w) * channels * f.depth + 7) / 8, 0);
        size_t bit = 0;
        for (int x = 0; x < w; ++x) {
            const auto v = pixel(x, y);
            for (int c = 0; c < channels; ++c, bit += static_cast<size_t>(f.depth)) {
                if (f.depth == 16) {
                    row[bit / 8] = static_cast<png_byte>(v[static_cast<size_t>(c)] >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(v[static_cast<size_t>(c)]);
                } else if (f.depth == 8) {
                    row[bit / 8] = static_cast<png_byte>(v[static_cast<size_t>(c)]);
                } else {
                    const int shift = 8 - f.depth - static_cast<int>(bit % 8);
                    row[bit / 8] |= static_cast<png_byte>(v[static_cast<size_t>(c)] << shift);
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What each format should decode to, from the same (x, y): a value per channel, and the 8-bit
// RGBA expected of it.
struct Sample {
    std::vector<unsigned> stored;
    Rgba8 want;
};

const std::vector<Rgba8> kPalette = {
    {200, 30, 40, 255}, {10, 220, 90, 128}, {0, 0, 255, 0}, {250, 250, 20, 255}, {90, 60, 30, 64}};

Sample sample(const Format& f, int x, int y) {
    const auto v = static_cast<uint8_t>((x * 37 + y * 91) % 256);
    const auto u = static_cast<uint8_t>((x * 11 + y * 5 + 60) % 256);
    const auto a = static_cast<uint8_t>((x * 7 + y * 13) % 256);
    switch (f.color) {
        case PNG_COLOR_TYPE_RGBA:
            if (f.depth == 16) return {{v * 257u, u * 257u, 99 * 257u, a * 257u}, {v, u, 99, a}};
            return {{v, u, 99, a}, {v, u, 99, a}};
        case PNG_COLOR_TYPE_RGB:
            return {{v, u, 7}, {v, u, 7, 255}};
        case PNG_COLOR_TYPE_GRAY:
            if (f.depth == 16) return {{v * 257u}, {v, v, v, 255}};
            if (f.depth == 1) {
                const unsigned bit = (x + y) % 2;
                const auto g = static_cast<uint8_t>(bit * 255);
                return {{bit}, {g, g, g, 255}};
            }
            return {{v}, {v, v, v, 255}};
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return {{v, a}, {v, v, v, a}};
        default: {
            const size_t i = static_cast<size_t>(x + 2 * y) % kPalette.size();
            return {{static_cast<unsigned>(i)}, kPalette[i]};
        }
    }
}

Rgba8 at(const BannerPicture& p, int x, int y) {
    const uint8_t* q = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
    return {q[0], q[1], q[2], q[3]};
}

// Pictures that fit the box decode pixel for pixel, in every format, interlaced or not, at sizes
// where some of the seven interlace passes have no row or no column.
TEST(BannerPng, EveryFormatDecodesToTheSamePixels) {
    const Format formats[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, false},
        {"gray 8", PNG_COLOR_TYPE_GRAY, 8, false},
        {"gray 16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"gray 1", PNG_COLOR_TYPE_GRAY, 1, false},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"RGBA 16 interlaced", PNG_COLOR_TYPE_RGBA, 16, true},
        {"gray 1 interlaced", PNG_COLOR_TYPE_GRAY, 1, true},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
    };
    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 7}, {37, 11}, {720, 180}};
    for (const Format& f : formats) {
        for (const auto& s : sizes) {
            const int w = s[0], h = s[1];
            const std::string bytes = encode(
                f, w, h, [&](int x, int y) { return sample(f, x, y).stored; }, kPalette);
            std::string err;
            const auto p = decode_banner_png(bytes, err);
            ASSERT_TRUE(p) << f.name << " " << w << "x" << h << ": " << err;
            ASSERT_EQ(p->width, w) << f.name;
            ASSERT_EQ(p->height, h) << f.name;
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) wrong += !(at(*p, x, y) == sample(f, x, y).want);
            EXPECT_EQ(wrong, 0) << f.name << " " << w << "x" << h << ", first pixel "
                                << int(at(*p, 0, 0).r) << " " << int(at(*p, 0, 0).g) << " "
                                << int(at(*p, 0, 0).b) << " " << int(at(*p, 0, 0).a);
        }
    }
}

// A picture larger than the box comes out at the box's size with its shape kept, each pixel the
// mean of those it covers (colour weighted by alpha); however large the picture, what is kept is
// at most the box.
TEST(BannerPng, LargerPicturesAreScaledToTheBoxAsTheyArrive) {
    const Format rgba16{"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false};
    const Format rgba8i{"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true};
    std::string err;
    {
        // The largest the limits allow: one colour, to 360 x 180.
        const auto p = decode_banner_png(
            encode(rgba16, kMaxBannerSide, 2048,
                   [](int, int) {
                       return std::vector<unsigned>{40 * 257u, 120 * 257u, 200 * 257u, 65535};
                   }),
            err);
        ASSERT_TRUE(p) << err;
        EXPECT_EQ(p->width, 360);
        EXPECT_EQ(p->height, 180);
        for (int y = 0; y < 180; y += 7)
            for (int x = 0; x < 360; x += 7) ASSERT_EQ(at(*p, x, y), (Rgba8{40, 120, 200, 255}));
    }
    {
        // Left half red, right half blue, interlaced: 1440 x 200 becomes 720 x 100.
        const auto p =
            decode_banner_png(encode(rgba8i, 1440, 200,
                                     [](int x, int) {
                                         return x < 720 ? std::vector<unsigned>{255, 0, 0, 255}
                                                        : std::vector<unsigned>{0, 0, 255, 255};
                                     }),
                              err);
        ASSERT_TRUE(p) << err;
        EXPECT_EQ(p->width, 720);
        EXPECT_EQ(p->height, 100);
        EXPECT_EQ(at(*p, 100, 50), (Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(at(*p, 600, 50), (Rgba8{0, 0, 255, 255}));
    }
    {
        // Opaque red beside see-through green: the mean is half-transparent red, not brown.
        const auto p =
            decode_banner_png(encode(rgba8i, 1440, 360,
                                     [](int x, int y) {
                                         return (x + y) % 2 ? std::vector<unsigned>{0, 255, 0, 0}
                                                            : std::vector<unsigned>{255, 0, 0, 255};
                                     }),
                              err);
        ASSERT_TRUE(p) << err;
        EXPECT_EQ(p->width, 720);
        const Rgba8 mean = at(*p, 300, 90);
        EXPECT_GE(mean.r, 250);
        EXPECT_LE(mean.g, 2);
        EXPECT_EQ(mean.a, 128);
    }
    {
        // A smaller box, as a caller may ask.
        const Format rgb{"RGB 8", PNG_COLOR_TYPE_RGB, 8, false};
        const auto p = decode_banner_png(encode(rgb, 400, 100,
                                                [](int, int) {
                                                    return std::vector<unsigned>{1, 2, 3};
                                                }),
                                         err, BannerFit{100, 100});
        ASSERT_TRUE(p) << err;
        EXPECT_EQ(p->width, 100);
        EXPECT_EQ(p->height, 25);
    }
}

// Damage inside the picture data, a header that lies about the size inside the limits, and a
// picture that is really larger than it claims all end in one reason, never a crash.
TEST(BannerPng, DamagedPicturesAreRefusedWithTheReason) {
    const Format rgb{"RGB 8", PNG_COLOR_TYPE_RGB, 8, false};
    const std::string good = encode(rgb, 300, 80, [](int x, int y) {
        return std::vector<unsigned>{static_cast<unsigned>(x % 256), static_cast<unsigned>(y), 5};
    });
    std::string damaged = good;
    for (size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i) damaged[i] ^= 0x5a;
    std::string taller = good;  // claims 300 x 81: the data ends a row early
    taller[23] = 81;
    for (const auto& [what, bytes] :
         {std::pair{"damaged data", damaged}, {"taller claim", taller}}) {
        std::string err;
        EXPECT_FALSE(decode_banner_png(bytes, err)) << what;
        EXPECT_NE(err.find("does not decode"), std::string::npos) << what << ": " << err;
    }
    std::string err;
    const auto back = decode_banner_png(good, err);
    ASSERT_TRUE(back) << err;
    const auto again = encode_banner_png(*back, err);
    ASSERT_TRUE(again) << err;
    const auto twice = decode_banner_png(*again, err);
    ASSERT_TRUE(twice) << err;
    EXPECT_EQ(twice->rgba, back->rgba) << "our own encoding reads back the same";
}

}  // namespace
}  // namespace gr::test
