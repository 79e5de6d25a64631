/*
 * Keeps settings in a map in memory and saves the changed ones to a SQLite file, one transaction
 * per flush. open() inspects the file and, by the verdict, creates the table, loads the rows,
 * moves the file aside and tries once more, or falls back to a store that lives in memory only.
 * set() changes the map and notes the key as dirty; flush() then brings the table in line with the
 * map for those keys. The dirty marks are dropped only after a commit, so a failed flush can be
 * repeated without losing changes.
 */
#include "platform/prefs/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "platform/core/quote.h"
#include "platform/prefs/prefs_codec.h"

namespace gr {
namespace fs = std::filesystem;
namespace codec = prefs_codec;

namespace {

// sqlite3_close_v2 accepts a connection that still has statements and frees it once the last of
// them is finalized.
struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
using ValueMap = std::map<std::string, codec::Value, std::less<>>;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "PRAGMA application_id = 1196576838;"  // 0x47525046, "GRPF"
    "PRAGMA user_version = 1;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) WITHOUT ROWID;"
    "COMMIT;";
// The SQL text cannot refer to the constants, so the build breaks when one side changes without
// the other.
static_assert(codec::kApplicationId == 1196576838);
static_assert(PrefsStore::kFormatVersion == 1, "kCreateSchema writes version 1");

// Long enough for a locked file to come free during a brief write of another instance.
constexpr int kBusyTimeoutMs = 2000;
// SQLite's compiled-in default for SQLITE_LIMIT_LENGTH, for a store without a database.
constexpr int kDefaultMaxLength = 1000000000;

// sqlite3_open_v2 leaves a null handle only when it cannot allocate one, hence the fixed text.
std::string errmsg(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// On an error SQLite leaves `raw` null, so the result is an empty Stmt. Callers test for that and
// read the reason from the connection.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

// Runs a list of statements up to the first that fails. A transaction begun earlier in the list
// may then still be open, and ending it is up to the caller.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Appends to the file name itself, where operator/ would add a path component: "a.db" with "-wal"
// becomes "a.db-wal".
fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// SQLite forms these names by adding the suffix to the database's own file name.
constexpr std::string_view kCompanions[] = {"-wal", "-journal", "-shm"};

// symlink_status does not follow links, so a dangling link counts as taken too. The companions'
// names are tested because move_aside() renames onto them as well.
bool name_taken(const fs::path& p) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (auto suffix : kCompanions)
        if (fs::exists(fs::symlink_status(with_suffix(p, suffix), ec))) return true;
    return false;
}

// Renames the file (and SQLite's companions, which belong to its content) out of the way.
std::optional<fs::path> move_aside(const fs::path& file, std::error_code& ec) {
    const fs::path base = with_suffix(file, ".damaged-" + timestamp());
    fs::path target = base;
    // When the base name is taken the next candidates are base-2, base-3 and so on, each built
    // from the base again so that the numbers do not pile up.
    for (int n = 2; name_taken(target); ++n) {
        target = with_suffix(base, "-");
        target += std::to_string(n);
    }
    // The main file goes first: if this fails, nothing has been moved and the caller gets the
    // reason in `ec`.
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    // A journal or WAL left under the old name could be applied to the new database created there,
    // and the moved file would lose the changes it holds.
    for (auto suffix : kCompanions) {
        std::error_code ignored;
        const fs::path companion = with_suffix(file, suffix);
        if (fs::exists(fs::symlink_status(companion, ignored)))
            fs::rename(companion, with_suffix(target, suffix), ignored);
    }
    return target;
}

// Fresh is a blank database to be set up, Ours a store that was read. SetAside means the content
// cannot be used as a store, so the file is renamed. Unusable means it could not be read this
// time, so it stays where it is and the store runs in memory.
enum class Verdict { Fresh, Ours, SetAside, Unusable };

struct Inspection {
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    ValueMap values;
    std::vector<std::string> bad_rows;  // one log line each, without the file prefix
};

// Sorts an SQLite error into a verdict. The connection uses extended codes, whose low byte is the
// primary one: 267 & 0xFF is 11, SQLITE_CORRUPT. Errors such as a locked file or failed I/O say
// nothing bad about the content, so they end as Unusable and the file is not renamed.
Inspection failure(sqlite3* db, int rc) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
            return {Verdict::SetAside, "not a SQLite database", {}, {}};
        case SQLITE_CORRUPT:
            return {Verdict::SetAside, "damaged SQLite database (" + errmsg(db) + ")", {}, {}};
        default:
            return {Verdict::Unusable, "cannot read it (" + errmsg(db) + ")", {}, {}};
    }
}

int query_int(sqlite3* db, const char* sql, std::int64_t& out) {
    Stmt st = prepare(db, sql);
    if (!st) return sqlite3_errcode(db);
    const int rc = sqlite3_step(st.get());
    // The queries passed here yield one row on a healthy database, so ending without one is
    // reported as corruption; SQLITE_DONE itself would not read as an error in failure(). `out` is
    // left untouched on failure.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(st.get(), 0);
    return SQLITE_OK;
}

// For text and blobs the cell only points into the statement's memory. That memory is valid until
// the next step, reset or finalize, so the caller must copy what it keeps before then.
codec::Cell cell_of(sqlite3_stmt* st, int col) {
    codec::Cell cell;
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            cell.kind = codec::Kind::Integer;
            cell.integer = sqlite3_column_int64(st, col);
            break;
        case SQLITE_FLOAT:
            // The number itself is not fetched, since decode() accepts REAL for none of its types;
            // the kind is enough for the message.
            cell.kind = codec::Kind::Real;
            break;
        case SQLITE_TEXT: {
            cell.kind = codec::Kind::Text;
            // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
            // form just returned.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            cell.bytes = {text ? text : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(st, col))};
            break;
        }
        case SQLITE_BLOB: {
            cell.kind = codec::Kind::Blob;
            // SQLite returns a null pointer for a blob of length zero, which is a valid empty
            // array here.
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(st, col));
            cell.bytes = {blob ? blob : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(st, col))};
            break;
        }
        default:
            cell.kind = codec::Kind::Null;
            break;
    }
    return cell;
}

// Reads every row; rows that do not decode are reported and left out.
void load_rows(sqlite3* db, Inspection& into) {
    Stmt st = prepare(db, "SELECT key, type, value FROM prefs");
    // Reached when the application id is right but the table or one of its columns is missing.
    if (!st) {
        into = {Verdict::SetAside, "has no usable prefs table (" + errmsg(db) + ")", {}, {}};
        return;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const codec::Cell key = cell_of(st.get(), 0);
        // The schema forbids NULL keys but not empty ones or blobs, so the kind and the length are
        // checked per row.
        if (key.kind != codec::Kind::Text || key.bytes.empty()) {
            into.bad_rows.push_back(
                "a row whose key is " +
                std::string(key.kind == codec::Kind::Text ? "empty" : codec::kind_name(key.kind)) +
                " instead of non-empty TEXT is ignored");
            continue;
        }
        const codec::Cell type = cell_of(st.get(), 1);
        codec::Decoded decoded;
        // A column declared INTEGER can still hold text or a blob in SQLite, so the type code's
        // own storage class is checked before it is used.
        if (type.kind != codec::Kind::Integer)
            decoded.error = std::string("type code stored as ") + codec::kind_name(type.kind);
        else
            decoded = codec::decode(type.integer, cell_of(st.get(), 2));
        if (decoded.value)
            into.values.emplace(std::string(key.bytes), std::move(*decoded.value));
        else
            into.bad_rows.push_back("key " + codec::key_for_log(key.bytes) + " does not decode (" +
                                    decoded.error + "); it reads as absent");
    }
    // Any other ending is a read error. The assignment also drops the rows collected so far, so a
    // partly read table is not taken for the whole store.
    if (rc != SQLITE_DONE) into = failure(db, rc);
}

// Decides what the file is without changing it. The checks go from cheap to costly: identity, then
// format version, then the integrity check, and the rows last.
Inspection inspect(sqlite3* db) {
    std::int64_t app_id = 0, version = 0, objects = 0;
    // Opening a database does not read its content yet, so a file that is not SQLite at all shows
    // up at this first query.
    int rc = query_int(db, "PRAGMA application_id", app_id);
    if (rc == SQLITE_OK) rc = query_int(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = query_int(db, "SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK) return failure(db, rc);

    // A new or zero-length file reads as zero in all three. The object count matters because many
    // programs leave both ids at zero: their tables make the count non-zero, and the file goes on
    // to the id check below.
    if (app_id == 0 && version == 0 && objects == 0) return {Verdict::Fresh, {}, {}, {}};
    if (app_id != codec::kApplicationId) {
        char id[16];
        // The id is a signed 32-bit number in SQLite, so the mask keeps a negative one to eight
        // hex digits: -1 prints as 0xFFFFFFFF.
        std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(app_id & 0xFFFFFFFF));
        return {Verdict::SetAside,
                std::string("a SQLite database of another program (application_id ") + id +
                    ", ours is 0x47525046)",
                {},
                {}};
    }
    if (version > PrefsStore::kFormatVersion)
        return {Verdict::SetAside,
                "written in store format " + std::to_string(version) +
                    ", newer than the newest this build reads (" +
                    std::to_string(PrefsStore::kFormatVersion) + ")",
                {},
                {}};
    // The schema sets the id and the version together, so our id with version 0 or a negative one
    // is not a state that create_schema() leaves.
    if (version < 1)
        return {Verdict::SetAside, "unknown store format " + std::to_string(version), {}, {}};

    // The argument stops the check at the first problem. An intact database answers with the
    // single row "ok"; otherwise the row describes the damage.
    Stmt check = prepare(db, "PRAGMA quick_check(1)");
    if (!check) return failure(db, sqlite3_errcode(db));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string result = verdict ? verdict : "";
    if (result != "ok")
        return {Verdict::SetAside, "damaged SQLite database (" + result + ")", {}, {}};
    // The statement still stands on its row and holds a read transaction open; finalizing it ends
    // that before the rows are read.
    check.reset();

    Inspection ours{Verdict::Ours, {}, {}, {}};
    // Ours is provisional here: load_rows() replaces the whole result when the table cannot be
    // read.
    load_rows(db, ours);
    return ours;
}

// The durability a flush promises: WAL so readers never see half a flush, FULL so a commit is on
// disk before flush() returns. A file system without shared memory keeps the rollback journal,
// which gives the same guarantee, only slower.
void configure(sqlite3* db) {
    // The journal mode cannot change inside a transaction, so this runs before create_schema()
    // opens one. It is called only for files that are kept, since WAL mode is recorded in the file
    // itself. The synchronous setting belongs to the connection and has to be made at each open.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
}

Db open_db(const std::string& name, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership is taken before the result is checked: a failed open usually still returns a
    // handle, which carries the error text and has to be closed.
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open it (" + errmsg(db.get()) + ")";
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

bool create_schema(sqlite3* db, std::string& error) {
    if (exec(db, kCreateSchema)) return true;
    // The message is taken before the ROLLBACK, which would overwrite it. If BEGIN itself failed
    // there is no transaction, and the ROLLBACK merely returns an error that is ignored.
    error = "cannot create a store in it (" + errmsg(db) + ")";
    exec(db, "ROLLBACK");
    return false;
}

}  // namespace

// `values` is the current state of the settings; `dirty` and `cleared` say where the table may
// differ from it. A dirty key that is missing from `values` stands for a removal, so no separate
// list of deletions is kept. The database may be absent, and then the map still works while
// flush() refuses.
struct PrefsStore::Impl {
    fs::path file;  // empty in memory
    PrefsLog log;
    Db db;
    // Declared after db so they are finalized before it closes.
    Stmt upsert;
    Stmt erase;
    Stmt erase_all;
    ValueMap values;
    std::set<std::string, std::less<>> dirty;  // keys written or removed since the last flush
    bool cleared = false;                      // remove_all() since the last flush
    // The file open() was asked for when it could not use it: this store then saves nothing,
    // and a flush says so rather than reporting what only reached memory as saved.
    fs::path unsaved_file;

    void report(const std::string& what) const { report_to(log, file, what); }

    // Static because open() has to report before an Impl exists. Without a log function the
    // message is dropped.
    static void report_to(const PrefsLog& log, const fs::path& file, const std::string& what) {
        if (!log) return;
        // SQLite's own texts (a check's findings) may hold line breaks; a path anything.
        const std::string where =
            file.empty() ? "memory store" : escape_for_message(file.string(), 300);
        log("prefs " + where + ": " + escape_for_message(what, 2000));
    }

    template <class T>
    std::optional<T> get(std::string_view key) const {
        return codec::typed_value<T>(values, key);
    }

    // load_rows() ignores rows with an empty key, so such a setting would be lost at the next
    // open.
    bool writable_key(std::string_view key, const char* action) const {
        if (!key.empty()) return true;
        report(std::string("refused to ") + action + " an empty key");
        return false;
    }

    // Rows that do not decode stay in the file itself; nothing to forget here.
    void forget_undecoded(std::string_view) {}
    void forget_all_undecoded() {}

    void set(std::string_view key, codec::Value value) {
        if (!writable_key(key, "write")) return;
        // A limit of -1 asks SQLite for the current value without changing it.
        const auto limit = static_cast<std::size_t>(
            db ? sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, -1) : kDefaultMaxLength);
        // The refusal comes before the map is touched, so the key keeps its earlier value and is
        // not marked dirty. A size equal to the limit is refused too.
        if (codec::encoded_size(value) >= limit || key.size() >= limit) {
            report("refused to write key " + codec::key_for_log(key) + ": " +
                   std::to_string(std::max(codec::encoded_size(value), key.size())) +
                   " bytes exceed the store's limit of " + std::to_string(limit));
            return;
        }
        // Settings are rewritten far more often than created: avoid building a key string then.
        if (const auto it = values.find(key); it != values.end())
            it->second = std::move(value);
        else
            values.emplace(std::string(key), std::move(value));
        // The lookup works on the string_view directly, so a key that is already dirty costs no
        // allocation.
        if (!dirty.contains(key)) dirty.emplace(key);
    }

    // Runs one prepared statement to completion and makes it reusable.
    bool run(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        // The bindings point at buffers owned by the caller, which may be gone by the next use of
        // the statement, so they are dropped here.
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    }

    bool write_row(const std::string& key) {
        // The map decides at flush time: a key still in it is upserted, a missing one deleted.
        // Deleting a key that was set and removed between two flushes matches no row, and that
        // still counts as success.
        const auto it = values.find(key);
        sqlite3_stmt* st = it == values.end() ? erase.get() : upsert.get();
        // SQLITE_STATIC means that SQLite does not copy the bytes. The key here and `e` below must
        // therefore outlive run(), which clears the bindings.
        sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it == values.end()) return run(st);
        const codec::Encoded e = codec::encode(it->second);
        sqlite3_bind_int(st, 2, e.type);
        switch (e.kind) {
            case codec::Kind::Integer:
                sqlite3_bind_int64(st, 3, e.integer);
                break;
            case codec::Kind::Text:
                sqlite3_bind_text64(st, 3, e.bytes.data(), e.bytes.size(), SQLITE_STATIC,
                                    SQLITE_UTF8);
                break;
            default:
                // A null data pointer would bind NULL, so an empty array binds an empty blob.
                if (e.bytes.empty())
                    sqlite3_bind_zeroblob(st, 3, 0);
                else
                    sqlite3_bind_blob64(st, 3, e.bytes.data(), e.bytes.size(), SQLITE_STATIC);
                break;
        }
        return run(st);
    }

    bool flush() {
        // With nothing changed a flush succeeds, even for a store without a database.
        if (!cleared && dirty.empty()) return true;
        // This comes before the database check because the fallback store normally has a working
        // in-memory database: its commit would succeed and the caller would take the settings for
        // saved.
        if (!unsaved_file.empty()) {
            report("flush failed: " + unsaved_file.string() +
                   " could not be opened; the changes stay in memory only");
            return false;
        }
        sqlite3* raw = db.get();
        if (!raw || !upsert || !erase || !erase_all) {
            report("flush failed: the store has no database; nothing was saved");
            return false;
        }
        std::string failure;
        // IMMEDIATE takes the write lock at the start, so another writer is waited for here, up to
        // the busy timeout, and not halfway through the rows.
        if (!exec(raw, "BEGIN IMMEDIATE")) {
            failure = "cannot start a transaction (" + errmsg(raw) + ")";
        } else {
            // Clearing has to come before the dirty keys. After remove_all() and then a write of
            // "a", the table is emptied and "a" inserted; the other way round the new row would be
            // deleted.
            if (cleared && !run(erase_all.get()))
                failure = "cannot clear the table (" + errmsg(raw) + ")";
            // The loop stops at the first key that fails, and the ROLLBACK below takes back the
            // rows already written.
            for (auto it = dirty.begin(); failure.empty() && it != dirty.end(); ++it)
                if (!write_row(*it))
                    failure =
                        "cannot write key " + codec::key_for_log(*it) + " (" + errmsg(raw) + ")";
            if (failure.empty() && !exec(raw, "COMMIT"))
                failure = "cannot commit (" + errmsg(raw) + ")";
            // The reason was already copied into `failure`, so the ROLLBACK cannot overwrite it.
            if (!failure.empty()) exec(raw, "ROLLBACK");
        }
        if (!failure.empty()) {
            report("flush failed: " + failure +
                   "; the changes stay in memory until a flush succeeds");
            return false;
        }
        // Reached only after the commit. The failing paths above return with both marks intact, so
        // the next flush tries the whole set again.
        dirty.clear();
        cleared = false;
        return true;
    }

    static std::unique_ptr<Impl> make(fs::path file, PrefsLog log, Db db, ValueMap values) {
        auto impl = std::make_unique<Impl>();
        impl->file = std::move(file);
        impl->log = std::move(log);
        impl->values = std::move(values);
        // The statements are prepared on the handle while `db` still owns it; moving the owner
        // into the Impl later leaves the handle the same. Without a database they stay null, which
        // flush() checks.
        if (db) {
            impl->upsert = prepare(
                db.get(), "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
            impl->erase = prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
            impl->erase_all = prepare(db.get(), "DELETE FROM prefs");
            if (!impl->upsert || !impl->erase || !impl->erase_all)
                impl->report("cannot prepare writes (" + errmsg(db.get()) +
                             "); changes will not be saved");
        }
        impl->db = std::move(db);
        return impl;
    }
};

std::unique_ptr<PrefsStore> PrefsStore::open_in_memory(PrefsLog log) {
    std::string error;
    Db db = open_db(":memory:", error);
    // A database without its table is dropped, so the store is built with none and a flush with
    // changes reports that nothing was saved.
    if (db && !create_schema(db.get(), error)) db.reset();
    if (!db) Impl::report_to(log, {}, error + "; settings live in this process only");
    return std::make_unique<PrefsStore>(Passkey{},
                                        Impl::make({}, std::move(log), std::move(db), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file, PrefsLog log) {
    // Gives up the file and moves `log` away, so each use must be the last thing open() does; that
    // is why the calls are all return statements.
    const auto in_memory = [&](const std::string& why) {
        Impl::report_to(log, file, why + "; using a memory-only store, settings will not be saved");
        auto store = open_in_memory(std::move(log));
        // Marks the store so that flush() fails while there are changes, instead of committing
        // them to the in-memory database.
        store->impl_->unsaved_file = file;
        return store;
    };
    if (file.empty()) return in_memory("no file name given");

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return in_memory("cannot create folder " + file.parent_path().string() + " (" +
                             ec.message() + ")");
    }

    // The second round only ever meets the fresh file left after moving a bad one aside.
    for (int round = 0; round < 2; ++round) {
        Inspection found;
        Db db;
        // status follows links, so a link to a regular file is opened as usual. A missing file
        // skips this branch, and open_db() creates it.
        const auto status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            found = {Verdict::SetAside, "not a regular file", {}, {}};
        } else {
            std::string error;
            db = open_db(file.string(), error);
            // A file that cannot even be opened is not moved: its content is unknown, and the
            // cause may be permissions.
            if (!db) return in_memory(error);
            found = inspect(db.get());
        }

        switch (found.verdict) {
            case Verdict::Fresh: {
                // configure() comes first, because create_schema() opens a transaction.
                configure(db.get());
                std::string error;
                if (!create_schema(db.get(), error)) return in_memory(error);
                return std::make_unique<PrefsStore>(
                    Passkey{}, Impl::make(file, std::move(log), std::move(db), {}));
            }
            case Verdict::Ours: {
                configure(db.get());
                // The rows that did not decode are only reported; they are not deleted from the
                // table here.
                for (const auto& line : found.bad_rows) Impl::report_to(log, file, line);
                // SQLite quietly falls back to read-only access when it may not write the file, so
                // the open succeeds and this is the place to find out.
                if (sqlite3_db_readonly(db.get(), "main") == 1)
                    Impl::report_to(log, file, "the file is read-only; changes will not be saved");
                return std::make_unique<PrefsStore>(
                    Passkey{},
                    Impl::make(file, std::move(log), std::move(db), std::move(found.values)));
            }
            case Verdict::Unusable:
                return in_memory(found.reason);
            case Verdict::SetAside: {
                db.reset();  // release the file before renaming it
                const auto aside = move_aside(file, ec);
                if (!aside)
                    return in_memory(found.reason + "; cannot move it aside (" + ec.message() +
                                     ")");
                Impl::report_to(log, file,
                                found.reason + "; moved it to " + aside->string() +
                                    " and started an empty store");
                // Leaves the switch, not the loop: the second round opens the now free name, gets
                // a new empty file and should find it Fresh.
                break;
            }
        }
    }
    // Reached when the second round also ends in SetAside, for example because something put
    // another unusable file under the name in the meantime.
    return in_memory("still unusable after moving the old file aside");
}

// The public calls, on this file's Impl.
#include "platform/prefs/prefs_store_api.inc"

}  // namespace gr
