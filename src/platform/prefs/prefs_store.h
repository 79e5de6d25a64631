#pragma once
// Stored settings: a persistent, typed key-value store on SQLite.
//
// On-disk format, version 1
// =========================
// One SQLite 3 database file. While it is open SQLite keeps "<file>-wal" and "<file>-shm" beside
// it; they belong to the file and travel with it.
//
//   PRAGMA application_id = 0x47525046 ("GRPF")   marks the file as a Gunroom settings store
//   PRAGMA user_version   = 1                      the format version described here
//
// One table:
//
//   CREATE TABLE prefs (
//       key   TEXT PRIMARY KEY NOT NULL,   -- non-empty, the exact bytes given to set_*
//       type  INTEGER NOT NULL,            -- type code below
//       value BLOB                         -- no affinity: stored exactly as bound
//   ) WITHOUT ROWID;
//
//   type  meaning      value column
//   ----  -----------  ------------------------------------------------------------------
//   1     int          INTEGER in [-2^31, 2^31)
//   2     float        BLOB of 4 bytes: the IEEE-754 binary32 bit pattern, little-endian
//                      (bits rather than REAL so that NaN payloads and -0 survive)
//   3     string       TEXT holding the string's bytes (UTF-8), possibly empty
//   4     bool array   BLOB, one byte per element: 0x00 false, 0x01 true; empty = no elements
//   5     int array    BLOB, 4 bytes per element, two's complement little-endian
//
// A row that breaks these rules (unknown type code, another SQLite storage class, a bad length,
// a bool byte other than 0/1, an int out of range, a key that is not non-empty TEXT) reads as
// absent and is logged once per open. It stays in the file untouched until its key is written
// or removed, or remove_all() runs.
//
// Writes are collected in memory; flush() writes all of them in one transaction (journal mode
// WAL, synchronous FULL), so the file always holds the state of some completed flush.
//
// Which files are ours: application_id matches, user_version is in 1..kFormatVersion, the prefs
// table has the columns above and SQLite's quick_check passes. An empty database (no schema
// objects, both pragmas 0, e.g. a zero-length file) is initialised in place. Anything else,
// including a later format version, is renamed aside to "<file>.damaged-YYYYmmdd-HHMMSS"
// (with "-2", "-3"... when taken; its -wal/-journal/-shm move with it), never deleted.
// A file that cannot be read at all (locked by another process, an I/O or permission error) says
// nothing about its content: it is left where it is and the store runs in memory.
//
// Rules for later versions:
//  - Type codes and the application_id are never reused or redefined.
//  - A new type code needs no version bump: older builds read such rows as absent and keep them.
//  - Any other change (tables, columns, the encoding of an existing code) bumps user_version.
//    Older builds then move the whole file aside, so bump only when a new column or table
//    cannot be avoided.
//  - A build that knows version N still opens every version 1..N, and upgrades an older file in
//    place inside one transaction that sets user_version last.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

// Receives one human-readable line per problem: which file, what was wrong, what was done.
using PrefsLog = std::function<void(const std::string&)>;

// Not thread-safe: the game reads and writes its settings from the main thread only.
class PrefsStore {
    struct Impl;
    // Lets open() build the store with make_unique while nobody else can call the constructor.
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    static constexpr int kFormatVersion = 1;

    // Opens or creates the store file, creating parent folders. A damaged or foreign file is
    // renamed aside (see above), an empty store is started and `log` gets a line naming the
    // file, what was wrong and where it went. Never throws; when no file can be used at all the
    // store lives in memory only (file() is then empty), `log` says so, and a flush with changes
    // to save fails, since none reach the file.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file, PrefsLog log = {});
    static std::unique_ptr<PrefsStore> open_in_memory(PrefsLog log = {});

    PrefsStore(Passkey, std::unique_ptr<Impl> impl);
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    // Flushes; a failure is logged.
    ~PrefsStore();

    // A key reads only with the type it was last written with; any other type reads as absent.
    std::optional<int> get_int(std::string_view key) const;
    std::optional<float> get_float(std::string_view key) const;
    std::optional<std::string> get_string(std::string_view key) const;
    std::optional<std::vector<bool>> get_bool_array(std::string_view key) const;
    std::optional<std::vector<int>> get_int_array(std::string_view key) const;

    int get_int(std::string_view key, int def) const;
    float get_float(std::string_view key, float def) const;
    std::string get_string(std::string_view key, std::string_view def) const;

    // Visible to reads at once, saved by the next flush(). A write replaces the key's value and
    // type. An empty key, or a value larger than SQLite can hold, is logged and ignored.
    void set_int(std::string_view key, int v);
    void set_float(std::string_view key, float v);
    void set_string(std::string_view key, std::string_view v);
    void set_bool_array(std::string_view key, std::vector<bool> v);
    void set_int_array(std::string_view key, std::vector<int> v);

    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void remove_all();
    // Readable keys, sorted by their bytes.
    std::vector<std::string> keys() const;

    // Commits every write so far durably, in one transaction. Returns false and logs on failure;
    // the writes then stay pending and the next flush tries again.
    bool flush();

    // The file in use; empty for a memory-only store.
    const std::filesystem::path& file() const;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gr
