#pragma once
// Encoding of one setting into the (type, value) columns of the prefs table and back. The
// format itself is described in prefs_store.h; this file is its only implementation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gr::prefs_codec {

using Value = std::variant<int, float, std::string, std::vector<bool>, std::vector<int>>;

inline constexpr std::int32_t kApplicationId = 0x47525046;  // "GRPF"

enum TypeCode : int { kInt = 1, kFloat = 2, kString = 3, kBoolArray = 4, kIntArray = 5 };

// SQLite's storage classes, as far as the value column cares.
enum class Kind { Null, Integer, Real, Text, Blob };

// The value column of one row as read from SQLite. `bytes` is set for Text and Blob.
struct Cell {
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    std::string_view bytes;
};

struct Encoded {
    int type = 0;
    Kind kind = Kind::Null;  // Integer, Text or Blob
    std::int64_t integer = 0;
    std::string bytes;
};

Encoded encode(const Value& value);

// Bytes the value column needs, to refuse values SQLite cannot hold before they are queued.
std::size_t encoded_size(const Value& value);

struct Decoded {
    std::optional<Value> value;
    std::string error;  // why the row does not decode, when value is empty
};

Decoded decode(std::int64_t type, const Cell& cell);

const char* kind_name(Kind kind);

// A key as a log line shows it: quoted, control bytes escaped, cut at 80 bytes.
std::string key_for_log(std::string_view key);

}  // namespace gr::prefs_codec
