#include "platform/render/font_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/stb_include.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
GR_STB_BEGIN
#include <stb/stb_truetype.h>
GR_STB_END

namespace gr {

namespace {

// The largest font file read (DejaVu Sans is under a megabyte).
constexpr uint64_t kMaxFontBytes = 32u << 20;

// UTF-8 as code points; a byte that starts no well-formed character reads as U+FFFD.
std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
        char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size() + (n == 0 ? 1 : 0);
        for (int k = 1; ok && k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// FreeType's 26.6 fixed point, as SDL_ttf reckons a font's metrics with it.
int64_t mul_fix(int64_t a, int64_t b) {
    const int64_t p = a * b;
    return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}
int ceil_26_6(int64_t x) {
    return static_cast<int>((x + 63) >= 0 ? (x + 63) / 64 : -((-(x + 63) + 63) / 64));
}

}  // namespace

struct Font::Impl {
    std::string bytes;
    stbtt_fontinfo info{};
    int ascender = 0, descender = 0, line_gap = 0, units_per_em = 2048;
    float scale(int px) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
    }
    // FreeType's 16.16 scale of a font unit to 26.6 pixels at this size.
    int64_t fix_scale(int px) const { return (static_cast<int64_t>(px) * 64 << 16) / units_per_em; }

    // Where each glyph of a line goes, as the desktop's SDL_ttf sets a line: hinted advances in
    // whole pixels, one after another (it applies no kerning to this font).
    struct Placed {
        int glyph;
        int x;  // the glyph's origin, whole pixels from the line's start
    };
    std::vector<Placed> place(const std::u32string& line, int px, int64_t* end) const {
        std::vector<Placed> out;
        const int64_t fs = fix_scale(px);
        int64_t pen = 0;
        for (const char32_t c : line) {
            const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            out.push_back({g, static_cast<int>(pen >= 0 ? pen / 64 : -((-pen + 63) / 64))});
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
            // Scaled in FreeType's 26.6 fixed point, then rounded to the pixel.
            pen += (mul_fix(adv, fs) + 32) & ~int64_t{63};
        }
        if (end) *end = pen;
        return out;
    }
    // The glyph's vertical scale: its top on a whole pixel, as the hinter puts it.
    float scale_y(int g, float sc) const {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_GetGlyphBox(&info, g, &x0, &y0, &x1, &y1) || y1 <= 0) return sc;
        const float top = std::round(static_cast<float>(y1) * sc);
        return top > 0 ? top / static_cast<float>(y1) : sc;
    }
    // The line's ink from its start: [lo, hi) in whole pixels, counting the pen's end.
    void extent(const std::u32string& line, int px, int& lo, int& hi) const {
        const float sc = scale(px);
        int64_t end = 0;
        lo = 0;
        hi = 0;
        for (const Placed& p : place(line, px, &end)) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&info, p.glyph, sc, scale_y(p.glyph, sc), &x0, &y0, &x1, &y1);
            if (x1 > x0) {
                lo = std::min(lo, p.x + x0);
                hi = std::max(hi, p.x + x1);
            }
        }
        hi = std::max(hi, static_cast<int>(end / 64));
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::open(const std::filesystem::path& file, std::string& error) {
    bool too_large = false;
    auto bytes = files::read(file, kMaxFontBytes, &too_large);
    if (!bytes) {
        error = too_large ? "larger than any font may be" : "cannot read it";
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->impl_->bytes = std::move(*bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(f->impl_->bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (f->impl_->bytes.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&f->impl_->info, data, offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    Impl& m = *f->impl_;
    stbtt_GetFontVMetrics(&m.info, &m.ascender, &m.descender, &m.line_gap);
    // The em from the font's header (stb_truetype keeps it only inside its scale).
    const float s = stbtt_ScaleForMappingEmToPixels(&m.info, 1.0f);
    if (s > 0) m.units_per_em = static_cast<int>(std::lround(1.0f / s));
    return f;
}

Font::Metrics Font::metrics(int px) const {
    const Impl& m = *impl_;
    const int64_t ys = m.fix_scale(px);
    Metrics out;
    out.ascent = ceil_26_6(mul_fix(m.ascender, ys));
    out.descent = ceil_26_6(mul_fix(m.descender, ys));
    out.height = ceil_26_6(mul_fix(m.ascender - m.descender, ys));
    out.line_skip = ceil_26_6(mul_fix(m.ascender - m.descender + m.line_gap, ys));
    return out;
}

int Font::width(const std::u32string& line, int px) const {
    int lo = 0, hi = 0;
    impl_->extent(line, px, lo, hi);
    return hi - lo;
}

void Font::draw(const std::u32string& line, int px, int x, int y, std::vector<uint8_t>& alpha,
                int w, int h) const {
    const Impl& m = *impl_;
    const float sc = m.scale(px);
    // The line starts where its leftmost ink is, as width() counts it.
    int lo = 0, hi = 0;
    m.extent(line, px, lo, hi);
    std::vector<uint8_t> glyph;
    for (const Impl::Placed& p : m.place(line, px, nullptr)) {
        const float sy = m.scale_y(p.glyph, sc);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&m.info, p.glyph, sc, sy, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) continue;
        glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
        stbtt_MakeGlyphBitmap(&m.info, glyph.data(), gw, gh, gw, sc, sy, p.glyph);
        for (int j = 0; j < gh; ++j) {
            const int ty = y + y0 + j;
            if (ty < 0 || ty >= h) continue;
            for (int i = 0; i < gw; ++i) {
                const int tx = x - lo + p.x + x0 + i;
                if (tx < 0 || tx >= w) continue;
                uint8_t& d = alpha[static_cast<size_t>(ty) * static_cast<size_t>(w) +
                                   static_cast<size_t>(tx)];
                d = std::max(d, glyph[static_cast<size_t>(j) * static_cast<size_t>(gw) +
                                      static_cast<size_t>(i)]);
            }
        }
    }
}

std::vector<std::u32string> FontCache::lines(const Font& f, const std::u32string& text, int size,
                                             int wrap) {
    // As SDL_ttf breaks a text: at each newline; and where the rest does not fit, after the
    // last space among the characters that fit (a line fits while it is no wider than the wrap,
    // its spaces counted), or after the characters that fit when there is no space among them.
    std::vector<std::u32string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find(U'\n', start);
        const size_t end = nl == std::u32string::npos ? text.size() : nl;
        size_t at = start;
        while (wrap > 0 && at < end) {
            size_t fit = 0;
            while (at + fit < end && f.width(text.substr(at, fit + 1), size) <= wrap) ++fit;
            if (at + fit >= end) break;
            size_t cut = std::u32string::npos;
            for (size_t i = 0; i < fit; ++i)
                if (text[at + i] == U' ' || text[at + i] == U'\t') cut = i + 1;
            if (cut == std::u32string::npos) cut = std::max<size_t>(fit, 1);
            out.push_back(text.substr(at, cut));
            at += cut;
        }
        // A newline at the very end starts no line of its own: SDL_ttf sets it as a character
        // of the last line.
        const bool last = nl != std::u32string::npos && nl + 1 == text.size();
        out.push_back(text.substr(at, end - at + (last ? 1 : 0)));
        if (nl == std::u32string::npos || last) break;
        start = nl + 1;
    }
    return out;
}

const Font* FontCache::font(bool bold, Log& log) {
    std::unique_ptr<Font>& slot = bold ? bold_ : regular_;
    bool& tried = bold ? tried_bold_ : tried_regular_;
    if (!tried) {
        tried = true;
        const std::filesystem::path& file = bold ? fonts_.bold : fonts_.regular;
        std::string why;
        slot = Font::open(file, why);
        if (!slot)
            log.warn_once("render:font:" + file.string(),
                          "text is not drawn: cannot open font '" + file.string() + "': " + why);
    }
    return slot.get();
}

const FontCache::Image* FontCache::get(const TextRequest& request, Log& log) {
    if (request.text.empty()) return nullptr;
    const TextRequest r = bounded_request(request);
    bool made = false;
    auto& slot = lru_.touch(text_key(r), made);
    if (made) {
        if (const Font* f = font(r.bold, log)) {
            const int size = r.pixel_size;
            const Font::Metrics m = f->metrics(size);
            const auto text_lines = lines(*f, decode(without_tabs(r.text)), size, r.wrap_width);
            std::vector<int> widths;
            int w = 0;
            for (const auto& l : text_lines)
                w = std::max(w, widths.emplace_back(f->width(l, size)));
            // A wrapped text of several lines is as wide as the wrap (as SDL_ttf makes it).
            if (r.wrap_width > 0 && text_lines.size() > 1) w = r.wrap_width;
            const int h = m.height + (static_cast<int>(text_lines.size()) - 1) * m.line_skip;
            if (w > 0 && h > 0) {
                std::vector<uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
                for (size_t i = 0; i < text_lines.size(); ++i) {
                    const int x = r.align == TextAlign::left    ? 0
                                  : r.align == TextAlign::right ? w - widths[i]
                                                                : (w - widths[i]) / 2;
                    f->draw(text_lines[i], size, x, m.ascent + static_cast<int>(i) * m.line_skip,
                            alpha, w, h);
                }
                std::vector<uint8_t> rgba(alpha.size() * 4, 255);
                for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
                slot.value.width = w;
                slot.value.height = h;
                slot.value.line_height = std::max(1, m.line_skip);
                slot.value.cpu = raster::from_rgba(w, h, rgba.data(), false, false);
                lru_.resize(slot, rgba.size());
            }
        }
    }
    return slot.value.cpu.empty() ? nullptr : &slot.value;
}

}  // namespace gr
