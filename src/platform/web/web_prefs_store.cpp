// Stored settings in the web build: the same PrefsStore, kept in the page's storage (slot 0 of
// store_read/store_write) instead of an SQLite file. The text is one JSON object:
//
//   {"format": "gunroom-settings", "version": 1,
//    "values": {KEY: [TYPE, "i", INTEGER] | [TYPE, "t", TEXT] | [TYPE, "b", HEX], ...}}
//
// TYPE and the cell ("i" an INTEGER, "t" TEXT, "b" a BLOB as hex digits) are exactly what the
// SQLite store keeps in its type and value columns, and they are read back through the same
// codec, so a value decodes (or is refused and reads as absent) by the same rules. An entry that
// does not decode stays as it is until its key is written or removed, or remove_all() runs. A
// text that is not such an object at all is copied to slot 1 and the store starts empty; storage
// that cannot be read or written leaves the store in memory, with one log line.
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/quote.h"
#include "platform/prefs/prefs_codec.h"
#include "platform/prefs/prefs_store.h"
#include "platform/web/imports.h"

namespace gr {

namespace fs = std::filesystem;
namespace codec = prefs_codec;
using json = nlohmann::json;

namespace {

using ValueMap = std::map<std::string, codec::Value, std::less<>>;
constexpr int32_t kSettingsSlot = 0;
constexpr int32_t kDamagedSlot = 1;
constexpr const char* kFormat = "gunroom-settings";
// What one stored text may hold: the settings are a few kilobytes.
constexpr size_t kMaxText = 16u << 20;

std::string to_hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool from_hex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

json encode_entry(const codec::Value& v) {
    const codec::Encoded e = codec::encode(v);
    switch (e.kind) {
        case codec::Kind::Integer:
            return json::array({e.type, "i", e.integer});
        case codec::Kind::Text:
            return json::array({e.type, "t", e.bytes});
        default:
            return json::array({e.type, "b", to_hex(e.bytes)});
    }
}

// The entry as the codec reads it, or why it is not one.
codec::Decoded decode_entry(const json& entry) {
    codec::Decoded out;
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_number_integer() ||
        !entry[1].is_string())
        return out.error = "is not [type, cell, value]", out;
    const std::string cell = entry[1].get<std::string>();
    const json& value = entry[2];
    std::string bytes;
    codec::Cell c;
    if (cell == "i" && value.is_number_integer()) {
        c.kind = codec::Kind::Integer;
        c.integer = value.get<int64_t>();
    } else if (cell == "t" && value.is_string()) {
        c.kind = codec::Kind::Text;
        bytes = value.get<std::string>();
    } else if (cell == "b" && value.is_string() && from_hex(value.get<std::string>(), bytes)) {
        c.kind = codec::Kind::Blob;
    } else {
        return out.error = "has a value that is not its cell's kind", out;
    }
    c.bytes = bytes;
    return codec::decode(entry[0].get<int64_t>(), c);
}

// The stored text of a slot: nullopt when nothing is stored; `unavailable` when the storage
// cannot be read at all.
std::optional<std::string> read_slot(int32_t slot, bool& unavailable) {
    unavailable = false;
    std::string buf(4096, '\0');
    for (int tries = 0; tries < 4; ++tries) {
        const int32_t n = gr_import_store_read(slot, buf.data(), static_cast<int32_t>(buf.size()));
        if (n == -1) return std::nullopt;
        if (n < 0 || static_cast<size_t>(n) > kMaxText) {
            unavailable = true;
            return std::nullopt;
        }
        if (static_cast<size_t>(n) <= buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        buf.assign(static_cast<size_t>(n), '\0');
    }
    unavailable = true;
    return std::nullopt;
}

}  // namespace

struct PrefsStore::Impl {
    fs::path file;  // the name the game opened it under; empty in memory
    PrefsLog log;
    bool stored = false;  // backed by the page's storage (false: memory only)
    ValueMap values;
    std::map<std::string, json, std::less<>> kept;  // entries that do not decode, as found
    std::set<std::string, std::less<>> dirty;
    bool cleared = false;
    bool reported_failure = false;

    void report(const std::string& what) const {
        if (log) log("prefs browser storage: " + escape_for_message(what, 2000));
    }

    template <class T>
    std::optional<T> get(std::string_view key) const {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }

    bool writable_key(std::string_view key, const char* action) const {
        if (!key.empty()) return true;
        report(std::string("refused to ") + action + " an empty key");
        return false;
    }

    void forget_undecoded(std::string_view key) { kept.erase(std::string(key)); }
    void forget_all_undecoded() { kept.clear(); }

    void set(std::string_view key, codec::Value value) {
        if (!writable_key(key, "write")) return;
        if (const auto it = values.find(key); it != values.end())
            it->second = std::move(value);
        else
            values.emplace(std::string(key), std::move(value));
        forget_undecoded(key);
        if (!dirty.contains(key)) dirty.emplace(key);
    }

    void load() {
        bool unavailable = false;
        const auto text = read_slot(kSettingsSlot, unavailable);
        if (unavailable) {
            report(
                "the browser's storage cannot be read (private browsing or switched off); "
                "the settings are kept in memory only");
            return;
        }
        stored = true;
        if (!text) return;
        json doc = json::parse(*text, nullptr, false);
        const bool ours = !doc.is_discarded() && doc.is_object() && doc.contains("format") &&
                          doc["format"] == kFormat && doc.contains("version") &&
                          doc["version"].is_number_integer() && doc["version"] >= 1 &&
                          doc["version"] <= kFormatVersion && doc.contains("values") &&
                          doc["values"].is_object();
        if (!ours) {
            const bool copied = gr_import_store_write(kDamagedSlot, text->data(),
                                                      static_cast<int32_t>(text->size())) == 1;
            report(std::string("the stored settings are not Gunroom's settings or are damaged; ") +
                   (copied ? "kept them aside in slot 1 and started from the defaults"
                           : "could not keep them aside; started from the defaults"));
            return;
        }
        std::vector<std::string> bad;
        for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
            if (it.key().empty()) {
                bad.push_back("an empty key reads as absent");
                kept.emplace(it.key(), it.value());
                continue;
            }
            codec::Decoded d = decode_entry(it.value());
            if (d.value) {
                values.emplace(it.key(), std::move(*d.value));
            } else {
                bad.push_back("key " + codec::key_for_log(it.key()) + " does not decode (" +
                              d.error + "); it reads as absent");
                kept.emplace(it.key(), it.value());
            }
        }
        for (const auto& line : bad) report(line);
    }

    bool flush() {
        if (!cleared && dirty.empty()) return true;
        if (!stored) {
            // Memory only: there is nowhere to save, and the log said so at the start.
            dirty.clear();
            cleared = false;
            return true;
        }
        json vals = json::object();
        for (const auto& [k, v] : kept) vals[k] = v;
        for (const auto& [k, v] : values) vals[k] = encode_entry(v);
        const json doc = {{"format", kFormat}, {"version", kFormatVersion}, {"values", vals}};
        const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
        if (gr_import_store_write(kSettingsSlot, text.data(), static_cast<int32_t>(text.size())) !=
            1) {
            if (!reported_failure)
                report(
                    "flush failed: the browser's storage refused the settings (full or "
                    "switched off); the changes stay in memory until a flush succeeds");
            reported_failure = true;
            return false;
        }
        reported_failure = false;
        dirty.clear();
        cleared = false;
        return true;
    }
};

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file, PrefsLog log) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->log = std::move(log);
    impl->load();
    return std::make_unique<PrefsStore>(Passkey{}, std::move(impl));
}

std::unique_ptr<PrefsStore> PrefsStore::open_in_memory(PrefsLog log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    return std::make_unique<PrefsStore>(Passkey{}, std::move(impl));
}

// The public calls, on this file's Impl.
#include "platform/prefs/prefs_store_api.inc"

}  // namespace gr
