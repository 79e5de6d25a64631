#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace gr {

// Outside input as it may appear inside one line of a message: between single quotes, with
// control characters, quotes and backslashes escaped (\n, \t, \x1b, \', \\), bytes that are not
// UTF-8 shown as \xNN, and cut after `max_bytes` of input with the full length named
// ('abc...' (52428800 bytes)). The result never holds a line break or an escape sequence.
std::string quote(std::string_view text, size_t max_bytes = 120);

// Control characters and bytes that are not UTF-8 escaped, cut after `max_bytes`, without
// quotes: for whole messages and for texts already framed by one. Backslashes and quotes are
// kept, so escaping a message twice gives the same message.
std::string escape_for_message(std::string_view text, size_t max_bytes = 120);

// Where the first byte that is not part of well-formed UTF-8 lies, or npos when all of `text`
// is UTF-8 (overlong forms, surrogates and code points past U+10FFFF are refused).
size_t first_bad_utf8(std::string_view text);

// Line (from 1) and column (from 1, in bytes) of byte `offset` of `text`.
struct LineColumn {
    size_t line = 1;
    size_t column = 1;
};
LineColumn line_column(std::string_view text, size_t offset);

}  // namespace gr
