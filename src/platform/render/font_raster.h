#pragma once
// Lines of text set in a TrueType font by the engine itself (stb_truetype), white with the
// glyphs' coverage as alpha, for platforms without SDL_ttf: the same requests, wrapping and
// alignment as the desktop's text cache, and its metrics as SDL_ttf reckons them (ascent and
// descent rounded up, lines a line skip apart), so that a text takes the same room. The glyphs
// themselves are not hinted, so their edges differ a little from FreeType's.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/frame_lru.h"
#include "platform/render/soft_raster.h"
#include "platform/render/text_request.h"

namespace gr {

class Log;

// One font file, read whole.
class Font {
  public:
    // Null with the reason when the file cannot be read or is not a font.
    static std::unique_ptr<Font> open(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Metrics {
        int ascent = 0;     // pixels above the baseline
        int descent = 0;    // below it (negative)
        int height = 0;     // ascent - descent
        int line_skip = 0;  // from one line to the next
    };
    Metrics metrics(int pixel_size) const;
    // The width of a line in whole pixels as it is set.
    int width(const std::u32string& line, int pixel_size) const;
    // Draws the line's glyphs' coverage into `alpha` (w bytes a row) with the pen starting at
    // x and the baseline at y, the brighter of what is there and the glyph kept.
    void draw(const std::u32string& line, int pixel_size, int x, int y, std::vector<uint8_t>& alpha,
              int w, int h) const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FontCache {
  public:
    struct Fonts {
        std::filesystem::path regular;
        std::filesystem::path bold;
    };
    struct Image {
        int width = 0, height = 0;
        int line_height = 0;
        raster::Picture cpu;  // white, the coverage as alpha; drawn at its size (one level)
    };
    explicit FontCache(Fonts fonts, size_t max_bytes = 64u << 20)
        : fonts_(std::move(fonts)), lru_(max_bytes, 512) {}

    // The text set in the font, or null when there is nothing to draw (empty text, no font); a
    // font that fails is reported once through `log`. Valid until end_frame().
    const Image* get(const TextRequest& r, Log& log);
    void end_frame() { lru_.end_frame(); }
    size_t entries() const { return lru_.entries(); }

    // The lines a text is set in, as SDL_ttf breaks them: at newlines, and where a line would
    // pass `wrap` pixels, after its last space (within a word that alone is too long).
    static std::vector<std::u32string> lines(const Font& f, const std::u32string& text, int size,
                                             int wrap);

  private:
    const Font* font(bool bold, Log& log);

    Fonts fonts_;
    std::unique_ptr<Font> regular_, bold_;
    bool tried_regular_ = false, tried_bold_ = false;
    FrameLru<std::string, Image> lru_;
};

}  // namespace gr
