/*
 * Brings text requests into one bounded form and derives their cache keys. text_key() clamps
 * nothing itself, so requests that differ only beyond the bounds share a key only after
 * bounded_request().
 */
#include "platform/render/text_request.h"

#include <algorithm>

namespace gr {

// The fonts have no glyph for a tab: it is drawn as the space up to the next stop of four.
std::string without_tabs(const std::string& text) {
    if (text.find('\t') == std::string::npos) return text;
    std::string out;
    size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            // Always 1 to 4 spaces: column 2 gives 2, column 4 gives 4.
            const size_t n = 4 - column % 4;
            out.append(n, ' ');
            column += n;
        } else {
            out += c;
            column = c == '\n' ? 0 : column + 1;
        }
    }
    return out;
}

std::string_view bounded_text(std::string_view text) {
    // The scan stops at the newline that would open one line too many, or at the byte limit. A
    // three-byte character starting at 8190 would be split at 8192, so n steps back to 8190.
    size_t lines = 1, n = 0;
    for (; n < text.size() && n < kMaxTextBytes; ++n)
        if (text[n] == '\n' && ++lines > kMaxTextLines) break;
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

TextRequest bounded_request(const TextRequest& request) {
    TextRequest r = request;
    // 200 newlines already make 201 lines, hence >=.
    const bool long_text =
        r.text.size() > kMaxTextBytes || std::count(r.text.begin(), r.text.end(), '\n') >=
                                             static_cast<std::ptrdiff_t>(kMaxTextLines);
    if (long_text) r.text = std::string(bounded_text(r.text));
    r.pixel_size = std::clamp(r.pixel_size, kMinTextPixelSize, kMaxTextPixelSize);
    r.wrap_width = std::max(0, r.wrap_width);
    return r;
}

std::string text_key(const TextRequest& r) {
    std::string key;
    key.reserve(r.text.size() + 24);
    key += std::to_string(r.pixel_size);
    key += r.bold ? 'b' : 'r';
    key += std::to_string(r.wrap_width);
    // Alignment is one digit, so wrap 0 centred at bold 18 gives "18b01|".
    key += static_cast<char>('0' + static_cast<int>(r.align));
    key += '|';
    key += r.text;
    return key;
}

}  // namespace gr
