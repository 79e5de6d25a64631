// Banner pictures: decoded row by row with libpng and scaled to the slot as the rows arrive, so
// that a picture at the size limits costs a few MB however large it claims to be, and encoded
// in memory for the cache. The web build has no libpng: there the engine's own decoder gives the
// whole picture, which is then scaled by the same cells.
#if !GR_WEB
#include <png.h>

#include <csetjmp>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "banners/banner_feed.h"
#include "platform/core/assets.h"
#include "platform/core/out_file.h"

namespace gr {

namespace {

uint32_t be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

#if !GR_WEB
// What libpng's callbacks share with the code that called it.
struct Io {
    const std::string* in = nullptr;
    size_t at = 0;
    std::string* out = nullptr;
    char error[160] = {};
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* io = static_cast<Io*>(png_get_error_ptr(png));
    std::snprintf(io->error, sizeof io->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* io = static_cast<Io*>(png_get_io_ptr(png));
    if (io->in->size() - io->at < n) png_error(png, "the picture ends early");
    std::memcpy(data, io->in->data() + io->at, n);
    io->at += n;
}

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
    static_cast<Io*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), n);
}
#endif

// Box-filtered sums of the picture's pixels, one cell per pixel of the scaled picture. Colour
// is weighted by alpha + 1: a see-through pixel lends next to no colour to its opaque
// neighbours, and a cell of one pixel (a picture that is not scaled) keeps its exact colour.
struct Cells {
    int w = 0, h = 0;
    std::vector<uint32_t> sum;    // alpha, then red, green and blue times (alpha + 1)
    std::vector<uint32_t> count;  // pixels in each cell
};

// What the decoding holds while the rows come. The caller owns it: a libpng error jumps out of
// read_rows past any destructor of its own.
struct Rows {
    Cells cells;
    std::vector<uint8_t> row;      // one row as libpng gives it, RGBA
    std::vector<uint32_t> column;  // the cell column of each x
    int width = 0, height = 0;     // as decoded
};

// The rows, each pixel added to its cell; false with the reason in `io`.
// The cells of a picture of w x h pixels scaled into `fit` (its shape kept, never enlarged).
void start_cells(Rows& r, uint32_t w, uint32_t h, const BannerFit& fit) {
    Cells& cells = r.cells;
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    const double scale =
        std::min({1.0, static_cast<double>(fit.width) / w, static_cast<double>(fit.height) / h});
    cells.w = std::max(1, static_cast<int>(w * scale + 0.5));
    cells.h = std::max(1, static_cast<int>(h * scale + 0.5));
    const size_t n = static_cast<size_t>(cells.w) * static_cast<size_t>(cells.h);
    cells.sum.assign(n * 4, 0);
    cells.count.assign(n, 0);
    r.row.resize(static_cast<size_t>(w) * 4);
    r.column.resize(w);
    for (uint32_t x = 0; x < w; ++x)
        r.column[x] = static_cast<uint32_t>(static_cast<uint64_t>(x) * cells.w / w);
}

// Adds the pixels x0, x0 + dx, ... of picture row y (RGBA) to their cells.
void add_row(Rows& r, uint32_t y, const uint8_t* row, uint32_t x0, uint32_t dx) {
    Cells& cells = r.cells;
    const auto w = static_cast<uint32_t>(r.width), h = static_cast<uint32_t>(r.height);
    const size_t cy = static_cast<size_t>(static_cast<uint64_t>(y) * cells.h / h);
    uint32_t* sum = cells.sum.data() + cy * static_cast<size_t>(cells.w) * 4;
    uint32_t* count = cells.count.data() + cy * static_cast<size_t>(cells.w);
    for (uint32_t x = x0; x < w; x += dx) {
        const uint8_t* px = row + static_cast<size_t>(x) * 4;
        const uint32_t a = px[3], weight = a + 1;
        uint32_t* s = sum + static_cast<size_t>(r.column[x]) * 4;
        s[0] += a;
        s[1] += px[0] * weight;
        s[2] += px[1] * weight;
        s[3] += px[2] * weight;
        ++count[r.column[x]];
    }
}

#if !GR_WEB
bool read_rows(png_structp png, png_infop info, Io& io, const BannerFit& fit, Rows& r) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &io, read_bytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int interlace = png_get_interlace_type(png, info);
    // Every format to 8-bit RGBA.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = interlace == PNG_INTERLACE_NONE ? 1 : png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "a row of an unexpected size");
    start_cells(r, w, h, fit);
    // With libpng's interlace handling each of the seven passes takes one call for every row of
    // the picture, and writes only its own pixels (none where the pass has no row or column).
    const int64_t calls = static_cast<int64_t>(passes) * h;
    for (int64_t c = 0; c < calls; ++c) {
        const int pass = passes == 1 ? 0 : png_get_current_pass_number(png);
        const png_uint_32 y = png_get_current_row_number(png);
        png_read_row(png, r.row.data(), nullptr);
        if (passes > 1 && !PNG_ROW_IN_INTERLACE_PASS(y, pass)) continue;
        const png_uint_32 x0 = passes > 1 ? PNG_PASS_START_COL(pass) : 0;
        const png_uint_32 dx = passes > 1 ? PNG_PASS_COL_OFFSET(pass) : 1;
        add_row(r, y, r.row.data(), x0, dx);
    }
    png_read_end(png, nullptr);
    return true;
}
#else
// The whole picture from the engine's decoder, then its rows into the cells.
bool read_rows_decoded(const std::string& bytes, const BannerFit& fit, Rows& r, std::string& why) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decode_png(bytes, w, h, rgba, why)) return false;
    start_cells(r, static_cast<uint32_t>(w), static_cast<uint32_t>(h), fit);
    for (int y = 0; y < h; ++y)
        add_row(r, static_cast<uint32_t>(y), rgba.data() + static_cast<size_t>(y) * w * 4, 0, 1);
    return true;
}
#endif

}  // namespace

std::optional<BannerPicture> decode_banner_png(const std::string& bytes, std::string& error,
                                               const BannerFit& fit) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Signature, IHDR (8 + 13 + 4) and IEND (12) at the least.
    if (bytes.size() < 8 + 25 + 12 || bytes.compare(0, 8, kSignature, 8) != 0) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    if (be32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) {
        error = "a PNG without its header chunk";
        return std::nullopt;
    }
    const uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxBannerSide || h > kMaxBannerSide ||
        static_cast<int64_t>(w) * h > kMaxBannerPixels) {
        error = "a PNG that claims " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels (at most " + std::to_string(kMaxBannerSide) + " a side and " +
                std::to_string(kMaxBannerPixels) + " in all)";
        return std::nullopt;
    }
    // A picture cut short lacks its closing chunk.
    if (bytes.compare(bytes.size() - 8, 4, "IEND") != 0) {
        error = "a PNG cut short (no end chunk)";
        return std::nullopt;
    }
    Rows rows;
#if !GR_WEB
    Io io;
    io.in = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot decode a PNG: out of memory";
        return std::nullopt;
    }
    // The header's claim again, and bounds on what the other chunks may make libpng hold.
    png_set_user_limits(png, kMaxBannerSide, kMaxBannerSide);
    png_set_chunk_cache_max(png, 64);
    png_set_chunk_malloc_max(png, 1u << 20);
    const bool ok = read_rows(png, info, io, fit, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = std::string("a PNG that does not decode: ") + io.error;
        return std::nullopt;
    }
#else
    std::string why;
    if (!read_rows_decoded(bytes, fit, rows, why)) {
        error = "a PNG that does not decode: " + why;
        return std::nullopt;
    }
#endif
    if (rows.width != static_cast<int>(w) || rows.height != static_cast<int>(h)) {
        error = "a PNG that does not decode to its claimed size";
        return std::nullopt;
    }
    const Cells& cells = rows.cells;
    BannerPicture p;
    p.width = cells.w;
    p.height = cells.h;
    p.rgba.resize(cells.count.size() * 4);
    for (size_t i = 0; i < cells.count.size(); ++i) {
        const uint32_t* s = cells.sum.data() + i * 4;
        const uint32_t n = std::max<uint32_t>(cells.count[i], 1), weights = s[0] + n;
        uint8_t* out = p.rgba.data() + i * 4;
        out[3] = static_cast<uint8_t>((s[0] + n / 2) / n);
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>((s[c + 1] + weights / 2) / weights);
    }
    return p;
}

#if !GR_WEB
namespace {

bool write_rows(png_structp png, png_infop info, Io& io, const BannerPicture& p) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &io, write_bytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png,
                      p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 4);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<std::string> encode_banner_png(const BannerPicture& p, std::string& error) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
        error = "an empty picture";
        return std::nullopt;
    }
    std::string out;
    Io io;
    io.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot encode a PNG: out of memory";
        return std::nullopt;
    }
    const bool ok = write_rows(png, info, io, p);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = std::string("cannot encode a PNG: ") + io.error;
        return std::nullopt;
    }
    return out;
}

#else
std::optional<std::string> encode_banner_png(const BannerPicture& p, std::string& error) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
        error = "an empty picture";
        return std::nullopt;
    }
    std::string out = encode_png(p.width, p.height, p.rgba);
    if (out.empty()) {
        error = "cannot encode a PNG";
        return std::nullopt;
    }
    return out;
}

#endif
int64_t write_banner_png(const BannerPicture& p, const std::filesystem::path& file,
                         std::string& error) {
    const auto png = encode_banner_png(p, error);
    if (!png) return -1;
    if (!write_file_replacing(file, *png, error)) return -1;
    return static_cast<int64_t>(png->size());
}

}  // namespace gr
