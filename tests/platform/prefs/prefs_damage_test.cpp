// Files that are not a usable store, and rows that do not decode.

#include <sqlite3.h>

#include <functional>
#include <random>

#include "prefs_test_support.h"

namespace gr::prefs_test {
namespace {

// Runs SQL on a file directly, the way another program or a bad disk would leave it.
void raw_sql(const fs::path& file, const std::string& script) {
    // Any store on this file should be closed first, so that the script works on the complete
    // file.
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << script;
    // sqlite3_exec allocates the message, so SQLite has to free it; on success the pointer is null
    // and the call does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::int64_t raw_count(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    // Counts rows directly, including those the store cannot decode. If the query cannot be
    // prepared, st stays null, the step does not return a row and the result is -1.
    const std::int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

std::string random_bytes(std::size_t n, unsigned seed) {
    // A fixed seed yields the same bytes on every run, so a failing case can be repeated.
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

void write_real_store(const fs::path& file, int keys) {
    // The store flushes and closes when it goes out of scope, so the file is complete when this
    // returns. 400 keys hold at least 80,000 bytes of text, enough to span many database pages.
    auto s = PrefsStore::open(file);
    for (int i = 0; i < keys; ++i)
        s->set_string("key " + std::to_string(i),
                      std::string(200, static_cast<char>('a' + i % 26)));
}

struct DamageCase {
    const char* name;
    // Builds the bad file at the given path. It must leave no companion files behind, since the
    // test compares the main file alone.
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the log line that says what was wrong
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const fs::path& f) { write_bytes(f, random_bytes(8192, 7)); },
     "not a SQLite database"},
    {"short text file", [](const fs::path& f) { write_bytes(f, "volume=3\n"); },
     "not a SQLite database"},
    {"truncated store",
     [](const fs::path& f) {
         write_real_store(f, 400);
         // The header at the start survives the cut, so the file still looks like SQLite but has
         // lost its later pages.
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "damaged"},
    {"another program's database",
     [](const fs::path& f) {
         // A healthy database, but with neither our application id nor our table.
         raw_sql(f,
                 "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                 "INSERT INTO users (name) VALUES ('ann'), ('bob');");
     },
     "another program"},
    {"our table without our id",
     [](const fs::path& f) {
         // The table name alone does not make the file ours: the application id is still SQLite's
         // default of 0.
         raw_sql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value BLOB);");
     },
     "another program"},
    {"our id without the table",
     [](const fs::path& f) {
         // The reverse case: the id is right, yet there is no prefs table to read.
         raw_sql(f,
                 "PRAGMA application_id = 1196576838; PRAGMA user_version = 1;"
                 "CREATE TABLE other (x);");
     },
     "no usable prefs table"},
    {"newer format version",
     [](const fs::path& f) {
         write_real_store(f, 3);
         // The store writes version 1, so 2 stands for a format from a later build. The file is
         // otherwise sound and is still moved aside.
         raw_sql(f, "PRAGMA user_version = 2;");
     },
     "newer"},
};

class PrefsDamage : public ::testing::TestWithParam<DamageCase> {};

// The old file is kept byte for byte under a new name, and a working empty store takes its place.
TEST_P(PrefsDamage, FileIsMovedAsideIntactAndAnEmptyStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    // SQLite keeps its -wal and -shm files beside the database. If any were left, the bytes read
    // next might not be the whole content.
    ASSERT_TRUE(files_starting(dir.path(), "prefs.db-").empty()) << "leftover companions";
    const std::string before = read_bytes(file);

    LogLines log;
    {
        // The inner scope closes the store, which saves "after" before the folder is examined.
        auto s = PrefsStore::open(file, log.sink());
        EXPECT_EQ(s->file(), file);
        EXPECT_TRUE(s->keys().empty());
        s->set_int("after", 1);
    }

    const auto aside = files_starting(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), before);
    // One incident gives one log line, and that line must hold the original path, the reason and
    // the new path.
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    const std::string& line = log.lines[0];
    EXPECT_NE(line.find(file.string() + ":"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

    log.lines.clear();
    // The replacement is an ordinary store: it keeps its value and opens without a word in the
    // log.
    auto again = PrefsStore::open(file, log.sink());
    EXPECT_EQ(again->get_int("after"), 1);
    EXPECT_TRUE(log.lines.empty()) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "another program's database" becomes
                             // "another_program_s_database".
                             for (auto& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(PrefsDamageNames, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::vector<std::string> contents;
    for (unsigned i = 0; i < 3; ++i) {
        contents.push_back(random_bytes(1000, i));
        write_bytes(file, contents.back());
        // The returned store is dropped at once, so it is closed before the next round overwrites
        // the file.
        PrefsStore::open(file);
    }
    const auto aside = files_starting(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> kept;
    for (const auto& p : aside) kept.push_back(read_bytes(p));
    // Both lists are sorted because the order of the folder listing need not match the order of
    // the rounds.
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents);
}

TEST(PrefsDamageNames, AFolderInThePlaceOfTheFileIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The folder is not empty, so the check below can tell a move from a delete and recreate.
    fs::create_directories(file / "inside");
    LogLines log;
    auto s = PrefsStore::open(file, log.sink());
    EXPECT_EQ(s->file(), file);
    const auto aside = files_starting(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.lines[0];
}

// One row the store cannot decode. value_sql is pasted into the INSERT as a literal, so the
// declared type and SQLite's storage class can disagree; reason is a part of the expected log
// line.
struct BadRow {
    const char* key;
    int type;
    const char* value_sql;
    const char* reason;
};

// Codes 1 to 5 are int, float, string, bool array and int array. Each row breaks one rule:
// 4294967296 is 2^32 and fits no 32-bit int, x'000102' has two good bools before the bad third,
// and 7 bytes are one int with 3 left over.
const BadRow kBadRows[] = {
    {"bool byte 2", 4, "x'000102'", "element 2 is byte 0x02"},
    {"bools as text", 4, "'true'", "stored as TEXT"},
    {"int beyond 32 bits", 1, "4294967296", "outside 32 bits"},
    {"int as text", 1, "'12'", "stored as TEXT"},
    {"int as real", 1, "1.5", "stored as REAL"},
    {"float of 3 bytes", 2, "x'000080'", "3 bytes, expected 4"},
    {"float as real", 2, "0.5", "stored as REAL"},
    {"string as blob", 3, "x'41'", "stored as BLOB"},
    {"int array of 7 bytes", 5, "x'01020304050607'", "not a multiple of 4"},
    {"null value", 5, "NULL", "stored as NULL"},
    {"future type", 99, "x'00'", "unknown type code 99"},
};

class PrefsBadRows : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            // A real store creates the file and is closed again before the bad rows are added
            // behind its back.
            auto s = PrefsStore::open(file_);
            s->set_int("good int", 7);
            s->set_string("good string", "ok");
            s->set_bool_array("good bools", {true, false});
        }
        std::string script;
        // The keys and literals are put into the SQL unescaped, so a key added to the table must
        // not contain a single quote.
        for (const auto& row : kBadRows)
            script += "INSERT INTO prefs (key, type, value) VALUES ('" + std::string(row.key) +
                      "', " + std::to_string(row.type) + ", " + row.value_sql + ");";
        // Here the type and value are fine and only the key is wrong, being a BLOB instead of
        // text.
        script += "INSERT INTO prefs (key, type, value) VALUES (x'626C6F62', 1, 1);";
        raw_sql(file_, script);
    }

    // file_ is built from dir_, so dir_ has to be declared first.
    TempDir dir_;
    fs::path file_ = dir_ / "prefs.db";
    LogLines log_;
};

TEST_F(PrefsBadRows, ReadAsAbsentAreLoggedOnceAndSpareTheRest) {
    auto s = PrefsStore::open(file_, log_.sink());
    // Bad rows alone do not condemn the file; it stays in place.
    EXPECT_TRUE(files_starting(dir_.path(), "prefs.db.damaged-").empty());

    EXPECT_EQ(s->get_int("good int"), 7);
    EXPECT_EQ(s->get_string("good string"), "ok");
    EXPECT_EQ(s->get_bool_array("good bools"), (std::vector<bool>{true, false}));
    // Sorted, and without the rows that cannot be decoded.
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"good bools", "good int", "good string"}));

    for (const auto& row : kBadRows) {
        // The second pass repeats each read; the line count below shows that it logged nothing
        // new.
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(s->has(row.key)) << row.key;
            EXPECT_EQ(s->get_int(row.key), std::nullopt) << row.key;
            EXPECT_EQ(s->get_float(row.key), std::nullopt) << row.key;
            EXPECT_EQ(s->get_string(row.key), std::nullopt) << row.key;
            EXPECT_EQ(s->get_bool_array(row.key), std::nullopt) << row.key;
            EXPECT_EQ(s->get_int_array(row.key), std::nullopt) << row.key;
            EXPECT_EQ(s->get_int(row.key, -5), -5) << row.key;
        }
    }

    // Eleven bad rows and the BLOB key make 12 lines.
    ASSERT_EQ(log_.lines.size(), std::size(kBadRows) + 1) << log_.joined();
    for (const auto& row : kBadRows) {
        // The quotes make the search match the whole key as the log prints it.
        const std::string key = "\"" + std::string(row.key) + "\"";
        const auto line = std::find_if(log_.lines.begin(), log_.lines.end(), [&](const auto& l) {
            return l.find(key) != std::string::npos;
        });
        ASSERT_NE(line, log_.lines.end()) << row.key << "\n" << log_.joined();
        EXPECT_NE(line->find(file_.string()), std::string::npos) << *line;
        EXPECT_NE(line->find(row.reason), std::string::npos) << *line;
    }
    EXPECT_NE(log_.joined().find("key is BLOB"), std::string::npos) << log_.joined();
}

// A row this build cannot read may be a newer build's; it stays until its key is written.
TEST_F(PrefsBadRows, StayInTheFileUntilTheirKeyIsWritten) {
    // Three good rows, eleven bad ones and the BLOB key: 15.
    const auto rows = raw_count(file_);
    {
        auto s = PrefsStore::open(file_);
        s->set_int("good int", 8);
        s->set_int_array("int array of 7 bytes", {1});
        // Removing works on a key that reads as absent, and deletes its row.
        s->remove("future type");
    }
    // The two writes reuse existing rows and the removal drops one, so 15 becomes 14.
    EXPECT_EQ(raw_count(file_), rows - 1);
    auto s = PrefsStore::open(file_, log_.sink());
    EXPECT_EQ(s->get_int("good int"), 8);
    EXPECT_EQ(s->get_int_array("int array of 7 bytes"), std::vector<int>{1});
    // The rewritten row and the removed one no longer complain, which leaves 10 lines.
    EXPECT_EQ(log_.lines.size(), std::size(kBadRows) + 1 - 2) << log_.joined();
    s->remove_all();
    EXPECT_TRUE(s->flush());
    // remove_all also clears rows the store could not read, the BLOB key among them.
    EXPECT_EQ(raw_count(file_), 0);
}

}  // namespace
}  // namespace gr::prefs_test
