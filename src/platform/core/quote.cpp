/*
 * Turns arbitrary bytes into text fit for messages, and locates positions in text for error
 * reports. One decoder decides what counts as a well-formed UTF-8 character; both the escaping
 * loop and the search for the first bad byte step through their input with it. The two public
 * escaping functions share that loop and differ in whether quotes and backslashes are escaped.
 * Nothing here keeps state between calls.
 */
#include "platform/core/quote.h"

#include <cstdio>

namespace gr {

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0.
size_t utf8_length(std::string_view s, size_t i) {
    // Requires i < s.size(), since the lead byte is read before any bounds check.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    // Only the second byte's range depends on the lead byte; later bytes are plain 80..BF. E0 80
    // 80 is refused because 80 is below the raised lower bound A0.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

void hex(std::string& out, unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
}

// Control characters, bytes that are not UTF-8 and C1 controls are escaped always; backslashes
// and single quotes only inside quote(), so that escaping a message again changes nothing.
std::string escape(std::string_view text, size_t max_bytes, bool quoting) {
    std::string out;
    const size_t end = text.size() < max_bytes ? text.size() : max_bytes;
    size_t i = 0;
    while (i < end) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Decodes against the whole text, not just the part up to `end`, so a character split
            // by the limit is told apart from malformed bytes.
            const size_t n = utf8_length(text, i);
            if (n == 0) {
                hex(out, c);
                // Skips a single byte, so a valid character right after a bad one is still
                // recognised.
                ++i;
                continue;
            }
            if (i + n > end) break;  // a character cut by the limit is left out whole
            // C1 controls (U+0080..U+009F) start escape sequences on some terminals.
            if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                hex(out, c);
                hex(out, static_cast<unsigned char>(text[i + 1]));
            } else {
                out.append(text.substr(i, n));
            }
            i += n;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += quoting ? "\\\\" : "\\";
                break;
            case '\'':
                out += quoting ? "\\'" : "'";
                break;
            default:
                if (c < 0x20 || c == 0x7f)
                    hex(out, c);
                else
                    out.push_back(static_cast<char>(c));
        }
        ++i;
    }
    // The limit counts input bytes, and so does the note: it gives the full input size, not what
    // was kept.
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

std::string escape_for_message(std::string_view text, size_t max_bytes) {
    return escape(text, max_bytes, false);
}

std::string quote(std::string_view text, size_t max_bytes) {
    std::string body = escape(text, max_bytes, true);
    // The length note stays outside the quotes.
    const size_t note = text.size() > max_bytes ? body.rfind("... (") : std::string::npos;
    // With a limit of 3, "abcdef" becomes 'abc...' (6 bytes). Searching from the end finds the
    // appended note even if the text itself contains "... (".
    if (note == std::string::npos) return "'" + body + "'";
    return "'" + body.substr(0, note) + "...'" + body.substr(note + 3);
}

size_t first_bad_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8_length(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

// Columns count bytes, not characters. An offset on a newline belongs to the line it ends, and one
// past the end gives the end position.
LineColumn line_column(std::string_view text, size_t offset) {
    LineColumn lc;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

}  // namespace gr
