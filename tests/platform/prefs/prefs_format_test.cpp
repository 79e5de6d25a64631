// The on-disk format is a promise to every later build: these rows are exactly what the header
// of prefs_store.h documents, in both directions.

#include <sqlite3.h>

#include "prefs_test_support.h"

namespace gr::prefs_test {
namespace {

// One value and its stored form. The writing test compares against stored, and the reading test
// inserts the same text as an SQL literal, so a new row covers both directions.
struct Row {
    const char* key;
    Value value;
    int type;
    const char* stored;  // SQLite's quote() of the value column
};

// Numbers in blobs are little-endian: 1.0f is 0x3F800000 and is stored as 0000803F, and -2 as
// FEFFFFFF. Bools take one byte each, and an empty array is an empty blob, not NULL.
const Row kRows[] = {
    {"int", -2, 1, "-2"},
    {"int max", 2147483647, 1, "2147483647"},
    {"float", 1.0f, 2, "X'0000803F'"},
    {"float -0", -0.0f, 2, "X'00000080'"},
    {"string", std::string("h\xC3\xA9"), 3, "'h\xC3\xA9'"},
    {"string empty", std::string(), 3, "''"},
    {"bools", std::vector<bool>{true, false, true}, 4, "X'010001'"},
    {"bools empty", std::vector<bool>{}, 4, "X''"},
    {"ints", std::vector<int>{1, -2}, 5, "X'01000000FEFFFFFF'"},
    {"ints empty", std::vector<int>{}, 5, "X''"},
};

using Rows = std::vector<std::vector<std::string>>;

Rows query(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    Rows rows;
    // If preparing failed, st is null and the result is simply empty.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            // The text pointer is valid only until the next step, so it is copied here; SQL NULL
            // becomes the word "NULL".
            row.emplace_back(text ? text : "NULL");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST(PrefsFormat, WritesTheDocumentedRows) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        auto s = PrefsStore::open(file);
        for (const auto& row : kRows) put(*s, row.key, row.value);
    }
    EXPECT_EQ(query(file, "PRAGMA application_id"), (Rows{{"1196576838"}}));
    EXPECT_EQ(query(file, "PRAGMA user_version"), (Rows{{"1"}}));
    // WAL mode is recorded in the file itself, so a fresh connection sees it.
    EXPECT_EQ(query(file, "PRAGMA journal_mode"), (Rows{{"wal"}}));
    // quote() also reveals the storage class: bare digits for an integer, quotes for text and X''
    // for a blob.
    const auto stored = query(file, "SELECT key, type, quote(value) FROM prefs");
    ASSERT_EQ(stored.size(), std::size(kRows));
    for (const auto& row : kRows) {
        const std::vector<std::string> expected{row.key, std::to_string(row.type), row.stored};
        // The query has no ORDER BY, so each row is searched for, not compared by position.
        EXPECT_NE(std::find(stored.begin(), stored.end(), expected), stored.end()) << row.key;
    }
}

TEST(PrefsFormat, ReadsAFileBuiltFromTheDocumentation) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::string script =
        "PRAGMA application_id = 0x47525046; PRAGMA user_version = 1;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB)"
        " WITHOUT ROWID;";
    // The hexadecimal id above is 1196576838, the number the writing test reads back.
    for (const auto& row : kRows)
        script += "INSERT INTO prefs VALUES ('" + std::string(row.key) + "', " +
                  std::to_string(row.type) + ", " + row.stored + ");";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    LogLines log;
    auto s = PrefsStore::open(file, log.sink());
    EXPECT_TRUE(log.lines.empty()) << log.joined();
    for (const auto& row : kRows) {
        const auto got = read_every_type(*s, row.key);
        // Exactly one result means that one getter accepted the row and those of the other types
        // refused it.
        ASSERT_EQ(got.size(), 1u) << row.key;
        EXPECT_TRUE(same(got[0], row.value)) << row.key;
    }
}

}  // namespace
}  // namespace gr::prefs_test
