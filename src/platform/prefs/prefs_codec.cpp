/*
 * Converts a setting between its in-memory variant and the type code and storage class that a
 * table row holds. encode() and encoded_size() visit the variant with one overload per
 * alternative, so a new alternative without its overloads does not compile. decode() goes the
 * other way: it picks a case by the stored type code, checks storage class, length and range, and
 * only then builds the value. A mismatch comes back as an error text without a value, so the
 * caller decides what to do with the row. The functions share no state.
 */
#include "platform/prefs/prefs_codec.h"

#include <bit>
#include <cstdio>
#include <limits>

namespace gr::prefs_codec {
namespace {

// Little-endian by construction so files move between machines unchanged.
void put_u32(std::string& out, std::uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t get_u32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // higher bits. Nothing here checks bounds: the caller must have made sure that four bytes
    // follow `at`.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    return v;
}

std::string wrong_kind(const char* what, const char* wanted, Kind got) {
    return std::string(what) + " stored as " + kind_name(got) + ", expected " + wanted;
}

struct Encoder {
    Encoded operator()(int v) const { return {kInt, Kind::Integer, v, {}}; }
    Encoded operator()(float v) const {
        // The float is kept as its bit pattern, so it comes back exactly, negative zero and NaN
        // included. 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
        Encoded e{kFloat, Kind::Blob, 0, {}};
        put_u32(e.bytes, std::bit_cast<std::uint32_t>(v));
        return e;
    }
    Encoded operator()(const std::string& v) const { return {kString, Kind::Text, 0, v}; }
    Encoded operator()(const std::vector<bool>& v) const {
        Encoded e{kBoolArray, Kind::Blob, 0, {}};
        e.bytes.reserve(v.size());
        // One whole byte per element, so the blob's length is also the element count and needs no
        // header.
        for (bool b : v) e.bytes.push_back(b ? '\x01' : '\x00');
        return e;
    }
    Encoded operator()(const std::vector<int>& v) const {
        Encoded e{kIntArray, Kind::Blob, 0, {}};
        e.bytes.reserve(v.size() * 4);
        // The cast wraps negative numbers, so -1 is stored as FF FF FF FF, and decode() casts it
        // back to -1.
        for (int i : v) put_u32(e.bytes, static_cast<std::uint32_t>(i));
        return e;
    }
};

// The sizes must follow what Encoder produces, without building the bytes. An int counts as 8, the
// most an SQLite integer takes.
struct Sizer {
    std::size_t operator()(int) const { return 8; }
    std::size_t operator()(float) const { return 4; }
    std::size_t operator()(const std::string& v) const { return v.size(); }
    std::size_t operator()(const std::vector<bool>& v) const { return v.size(); }
    std::size_t operator()(const std::vector<int>& v) const { return v.size() * 4; }
};

Decoded fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "NULL";
        case Kind::Integer:
            return "INTEGER";
        case Kind::Real:
            return "REAL";
        case Kind::Text:
            return "TEXT";
        case Kind::Blob:
            return "BLOB";
    }
    return "?";
}

Encoded encode(const Value& value) {
    return std::visit(Encoder{}, value);
}

std::size_t encoded_size(const Value& value) {
    return std::visit(Sizer{}, value);
}

Decoded decode(std::int64_t type, const Cell& cell) {
    switch (type) {
        case kInt: {
            if (cell.kind != Kind::Integer) return fail(wrong_kind("int", "INTEGER", cell.kind));
            // The column holds 64-bit integers, so the range is checked before the narrowing cast:
            // 2147483648 is refused rather than read as a negative number.
            if (cell.integer < std::numeric_limits<int>::min() ||
                cell.integer > std::numeric_limits<int>::max())
                return fail("int " + std::to_string(cell.integer) + " is outside 32 bits");
            return {static_cast<int>(cell.integer), {}};
        }
        case kFloat: {
            if (cell.kind != Kind::Blob)
                return fail(wrong_kind("float", "a 4-byte BLOB", cell.kind));
            // get_u32() reads four bytes unchecked, so the length has to be exact before the call.
            if (cell.bytes.size() != 4)
                return fail("float blob has " + std::to_string(cell.bytes.size()) +
                            " bytes, expected 4");
            return {std::bit_cast<float>(get_u32(cell.bytes, 0)), {}};
        }
        case kString: {
            if (cell.kind != Kind::Text) return fail(wrong_kind("string", "TEXT", cell.kind));
            return {std::string(cell.bytes), {}};
        }
        case kBoolArray: {
            if (cell.kind != Kind::Blob) return fail(wrong_kind("bool array", "BLOB", cell.kind));
            std::vector<bool> out;
            out.reserve(cell.bytes.size());
            for (std::size_t i = 0; i < cell.bytes.size(); ++i) {
                const auto byte = static_cast<unsigned char>(cell.bytes[i]);
                // One byte other than 0 or 1 rejects the whole array, and the message names its
                // index.
                if (byte > 1) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "0x%02X", byte);
                    return fail("bool array element " + std::to_string(i) + " is byte " + hex +
                                ", expected 0x00 or 0x01");
                }
                out.push_back(byte == 1);
            }
            return {std::move(out), {}};
        }
        case kIntArray: {
            if (cell.kind != Kind::Blob) return fail(wrong_kind("int array", "BLOB", cell.kind));
            // An empty blob passes this test and decodes to an empty array.
            if (cell.bytes.size() % 4 != 0)
                return fail("int array blob has " + std::to_string(cell.bytes.size()) +
                            " bytes, not a multiple of 4");
            std::vector<int> out(cell.bytes.size() / 4);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<int>(get_u32(cell.bytes, i * 4));
            return {std::move(out), {}};
        }
        default:
            // The code is switched on in its full 64 bits. Narrowed to an int first, 4294967297
            // would pass for type 1.
            return fail("unknown type code " + std::to_string(type));
    }
}

// Keys are arbitrary bytes; a log line must stay one readable line.
std::string key_for_log(std::string_view key) {
    // The limit counts bytes of the key, not of the output. An escaped byte takes four characters,
    // so 80 of them give 320, plus the quotes and the dots.
    constexpr std::size_t kMaxShown = 80;
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // The quote and the backslash are escaped as well, so the closing quote stays unambiguous.
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 keys readable.
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (key.size() > kMaxShown) out += "...";
    return out + "\"";
}

}  // namespace gr::prefs_codec
