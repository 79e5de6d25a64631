#pragma once
// What a text drawing asks of the back-end that sets it in a font, whichever that is (SDL_ttf on
// the desktop, the engine's own font rasteriser in the browser): the same requests, cut to the
// same bounds, with tabs turned to the same spaces.
#include <cstddef>
#include <string>
#include <string_view>

namespace gr {

enum class TextAlign { left, center, right };

// The text as it is drawn: each tab becomes the spaces up to the next stop of four columns.
std::string without_tabs(const std::string& text);

struct TextRequest {
    std::string text;
    int pixel_size = 18;  // the font's em in output pixels
    bool bold = false;
    int wrap_width = 0;  // pixels; 0: break at newlines only
    TextAlign align = TextAlign::center;
};

// The font sizes a text is set at (a request outside is set at the nearest).
constexpr int kMinTextPixelSize = 4;
constexpr int kMaxTextPixelSize = 400;
// The most of one text that is drawn: wrapping grows faster than the text, so a text is cut
// after kMaxTextLines lines or kMaxTextBytes bytes (at a character boundary) before it is set.
constexpr size_t kMaxTextBytes = 8192;
constexpr size_t kMaxTextLines = 200;
std::string_view bounded_text(std::string_view text);
// The request as it is set: cut to the bounds above.
TextRequest bounded_request(const TextRequest& r);
// One key per distinct picture of a text (size, weight, wrap, alignment and the text).
std::string text_key(const TextRequest& r);

}  // namespace gr
