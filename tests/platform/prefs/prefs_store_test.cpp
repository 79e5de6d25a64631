// Values, types and keys through the cache and through close and reopen.

#include <cmath>
#include <cstdint>
#include <limits>

#include "prefs_test_support.h"

namespace gr::prefs_test {
namespace {

// Grows line by line until it reaches 3 MiB (3,145,728 bytes). The size counts bytes, and each
// line mixes one-byte and multi-byte UTF-8 characters.
std::string long_text() {
    std::string s;
    for (int i = 0; s.size() < (3u << 20); ++i) s += "line " + std::to_string(i) + " żółć 🔫\n";
    return s;
}

// Keys must stay distinct, because the reopen test compares the number of stored keys with the
// length of this list. Text with an embedded NUL is built with an explicit length, as it would
// otherwise end at the NUL. Under == a NaN differs from itself and -0.0f equals 0.0f, so the test
// compares through same().
std::vector<std::pair<std::string, Value>> every_kind_of_value() {
    std::vector<bool> many_bools(1000);
    for (std::size_t i = 0; i < many_bools.size(); ++i) many_bools[i] = i % 3 == 0;
    std::vector<int> many_ints(5000);
    // The largest element is 4999 * 7919 = 39,587,081, well inside the range of int.
    for (std::size_t i = 0; i < many_ints.size(); ++i) many_ints[i] = static_cast<int>(i * 7919);
    return {
        {"int zero", 0},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"int -1", -1},
        {"float pi", 3.14159274f},
        {"float -0", -0.0f},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float -inf", -std::numeric_limits<float>::infinity()},
        {"float nan payload", std::bit_cast<float>(std::uint32_t{0x7FC12345})},
        {"float 0.1", 0.1f},
        {"string empty", std::string()},
        {"string utf8", std::string("Revolver ✓ — ремингтон 日本語 🔫")},
        {"string with NUL", std::string("a\0b", 3)},
        {"string long", long_text()},
        {"bools empty", std::vector<bool>{}},
        {"bools one", std::vector<bool>{true}},
        {"bools many", many_bools},
        {"ints empty", std::vector<int>{}},
        {"ints extremes", std::vector<int>{std::numeric_limits<int>::min(), -1, 0, 1,
                                           std::numeric_limits<int>::max()}},
        {"ints many", many_ints},
        {"ключ 🔑 key", 42},
        {std::string("key\nwith\0bytes", 14), 7},
        {std::string(5000, 'k'), 8},
    };
}

// Every open() in a test uses the same path and the same log, so a store opened after an earlier
// one has closed sees what that one left behind. Stores are locals of the test body and are gone
// before log_, which their sink writes to.
class PrefsStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<PrefsStore> open() { return PrefsStore::open(file_, log_.sink()); }

    TempDir dir_;
    // Initialised from dir_, which therefore has to stay declared above it.
    fs::path file_ = dir_.path() / "settings" / "nested" / "prefs.db";
    LogLines log_;
};

// Each value reads back only through its own type's getter, before and after reopening.
TEST_F(PrefsStoreTest, EveryValueReadsBackWithItsTypeOnlyAcrossReopen) {
    const auto cases = every_kind_of_value();
    {
        // The inner scope closes this store before the second one opens the file, so the later
        // reads cannot be served from its cache.
        auto s = open();
        for (const auto& [key, v] : cases) put(*s, key, v);
        // Wrong-type reads in between must not disturb anything.
        for (const auto& [key, v] : cases) read_every_type(*s, key);
        for (const auto& [key, v] : cases) {
            // One result means that a single getter answered: a value converted to a second type
            // would make it two, a lost one zero.
            const auto got = read_every_type(*s, key);
            ASSERT_EQ(got.size(), 1u) << key;
            EXPECT_TRUE(same(got[0], v)) << key;
        }
        EXPECT_TRUE(s->flush());
    }
    auto s = open();
    // Checked before the values, so that keys lost or merged on the way to the file stop the test
    // here.
    ASSERT_EQ(s->keys().size(), cases.size());
    for (const auto& [key, v] : cases) {
        EXPECT_TRUE(s->has(key)) << key;
        const auto got = read_every_type(*s, key);
        ASSERT_EQ(got.size(), 1u) << key;
        EXPECT_TRUE(same(got[0], v)) << key;
    }
    EXPECT_EQ(log_.lines, std::vector<std::string>{});
}

// A key of another type behaves like an absent one: nothing is converted, and the caller's default
// comes back. The last read shows that the wrong-type reads left the stored int alone.
TEST_F(PrefsStoreTest, DefaultsApplyToAbsentAndWrongTypeKeys) {
    auto s = open();
    s->set_int("n", 5);
    s->set_string("s", "text");
    EXPECT_EQ(s->get_int("n", -1), 5);
    EXPECT_EQ(s->get_int("s", -1), -1);
    EXPECT_EQ(s->get_int("missing", -1), -1);
    EXPECT_EQ(s->get_float("n", 2.5f), 2.5f);
    EXPECT_EQ(s->get_string("n", "def"), "def");
    EXPECT_EQ(s->get_string("s", "def"), "text");
    EXPECT_EQ(s->get_int("n", -1), 5);
}

// The int is flushed first and the text is left to the closing store, so the reopened file has to
// have replaced a row it already held. Getters called without a default return nullopt on a
// mismatch.
TEST_F(PrefsStoreTest, RewritingAKeyWithAnotherTypeReplacesItsType) {
    {
        auto s = open();
        s->set_int("k", 1);
        s->flush();
        s->set_string("k", "now text");
        EXPECT_EQ(s->get_int("k"), std::nullopt);
        EXPECT_EQ(s->get_string("k"), "now text");
    }
    auto s = open();
    EXPECT_EQ(s->get_int("k"), std::nullopt);
    EXPECT_EQ(s->get_string("k"), "now text");
}

// Reading 1 for "a" after reopening would mean that only the explicit flush reached the file; "b"
// was never flushed by hand at all.
TEST_F(PrefsStoreTest, DestructionFlushesUnflushedWrites) {
    {
        auto s = open();
        s->set_int("a", 1);
        s->flush();
        s->set_int("a", 2);
        s->set_float("b", 0.5f);
    }
    auto s = open();
    EXPECT_EQ(s->get_int("a"), 2);
    EXPECT_EQ(s->get_float("b"), 0.5f);
}

TEST_F(PrefsStoreTest, RemoveAndRemoveAllPersist) {
    {
        auto s = open();
        // Written out of order on purpose for the checks below, which expect keys() to be sorted.
        for (const char* k : {"c", "a", "b"}) s->set_int(k, 1);
        s->flush();
        // This key is already in the file, and no flush follows, so its removal has to be carried
        // out when the store closes. Removing an absent key changes nothing.
        s->remove("b");
        s->remove("never there");
        EXPECT_FALSE(s->has("b"));
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        auto s = open();
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c"}));
        s->set_int("x", 1);
        // Order matters within one unflushed batch: the clearing takes "x" and the stored "a" and
        // "c", but not "d", which is set afterwards. If the clearing were applied last on closing,
        // the reopened store would be empty.
        s->remove_all();
        s->set_int("d", 4);
        EXPECT_EQ(s->keys(), std::vector<std::string>{"d"});
    }
    auto s = open();
    EXPECT_EQ(s->keys(), std::vector<std::string>{"d"});
    EXPECT_EQ(s->get_int("d"), 4);
}

TEST_F(PrefsStoreTest, EmptyKeyIsRefusedAndLogged) {
    {
        auto s = open();
        s->set_int("", 1);
        s->set_string("", "x");
        s->remove("");
        EXPECT_FALSE(s->has(""));
        EXPECT_EQ(s->get_int(""), std::nullopt);
        EXPECT_TRUE(s->keys().empty());
        EXPECT_TRUE(s->flush());
    }
    // The two sets and the remove log one line each; has, get_int, keys and flush add none.
    EXPECT_EQ(log_.lines.size(), 3u) << log_.joined();
    for (const auto& line : log_.lines) EXPECT_NE(line.find("empty key"), std::string::npos);
    // Cleared so that the final check sees only what the second open reports.
    log_.lines.clear();
    EXPECT_TRUE(open()->keys().empty());
    EXPECT_TRUE(log_.lines.empty()) << log_.joined();
}

// Nothing is written to the store, so the file and both folders above it must come from opening
// alone.
TEST_F(PrefsStoreTest, OpeningCreatesFoldersAndFileNamesIt) {
    auto s = open();
    EXPECT_EQ(s->file(), file_);
    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_TRUE(log_.lines.empty()) << log_.joined();
}

// Here memory is what the caller asked for, so flush succeeds with no file behind it, unlike in
// the fallback case, where it returns false.
TEST(PrefsMemoryStore, HoldsValuesWithoutAFile) {
    LogLines log;
    auto s = PrefsStore::open_in_memory(log.sink());
    EXPECT_TRUE(s->file().empty());
    s->set_int_array("a", {1, 2});
    EXPECT_TRUE(s->flush());
    s->remove_all();
    EXPECT_TRUE(s->flush());
    s->set_string("b", "x");
    EXPECT_EQ(s->get_string("b"), "x");
    EXPECT_FALSE(s->has("a"));
    EXPECT_TRUE(log.lines.empty()) << log.joined();
}

// When no file can be made the game still runs, in memory, and says why.
TEST(PrefsFallback, UnusablePathFallsBackToMemoryAndLogs) {
    TempDir dir;
    const fs::path blocker = dir / "blocker";
    write_bytes(blocker, "a plain file where a folder should be");
    // The path runs through a plain file, so no folder can be made below it, whatever rights the
    // process has.
    const fs::path file = blocker / "sub" / "prefs.db";
    LogLines log;
    auto s = PrefsStore::open(file, log.sink());
    // An empty path is how a caller can tell that the store lives in memory.
    EXPECT_TRUE(s->file().empty());
    s->set_int("k", 3);
    EXPECT_EQ(s->get_int("k"), 3);
    // Nothing reached a file, so the flush does not claim it did.
    EXPECT_FALSE(s->flush());
    // One line comes from opening and one from the failed flush; the set and the get stay silent.
    ASSERT_EQ(log.lines.size(), 2u) << log.joined();
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("memory"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("flush failed"), std::string::npos) << log.lines[1];
    EXPECT_EQ(read_bytes(blocker), "a plain file where a folder should be");
}

// A store that cannot be read when it is opened (a full disk leaves SQLite no room for its
// companion files; here the write-ahead log's name is taken by a folder) falls back to memory.
// Its flushes fail rather than report as saved what never reached the file, and the file keeps
// what it held.
TEST(PrefsFallback, AStoreUnreadableAtOpenFailsItsFlushesAndKeepsItsFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        auto s = PrefsStore::open(file);
        s->set_int("counter", 82);
        s->set_string("label", "flush 82");
        ASSERT_TRUE(s->flush());
    }
    // SQLite names its write-ahead log by adding "-wal" to the database name. create_directory
    // returns true only if it made the folder, so the assertion also shows that the closed store
    // left nothing under that name.
    const fs::path wal = file.string() + "-wal";
    ASSERT_TRUE(fs::create_directory(wal));
    {
        LogLines log;
        auto s = PrefsStore::open(file, log.sink());
        ASSERT_TRUE(s->file().empty()) << log.joined();
        // With no change pending a flush has nothing to lose and succeeds, even in a fallen-back
        // store.
        EXPECT_TRUE(s->flush()) << "nothing to save yet";
        s->set_int("counter", 148);
        EXPECT_FALSE(s->flush());
        // The failed flush must not mark 148 as saved, or this second one would find nothing
        // pending and return true.
        EXPECT_FALSE(s->flush()) << "a later flush saves no more than the first";
        ASSERT_GE(log.lines.size(), 2u) << log.joined();
        EXPECT_NE(log.lines.back().find("flush failed"), std::string::npos) << log.joined();
        EXPECT_NE(log.lines.back().find(file.string()), std::string::npos) << log.joined();
    }
    // The folder is empty, so a plain remove is enough, and the file can be opened normally again.
    fs::remove(wal);
    LogLines log;
    auto s = PrefsStore::open(file, log.sink());
    EXPECT_EQ(s->file(), file);
    // The value is 82 from the first store; 148 lived only in memory and went with the second.
    EXPECT_EQ(s->get_int("counter", 0), 82);
    EXPECT_EQ(s->get_string("label"), "flush 82");
    EXPECT_TRUE(log.lines.empty()) << log.joined();
}

// A path or SQLite's own text may hold line breaks and escape sequences; each report stays one
// line, with them shown escaped.
TEST(PrefsFallback, EveryReportIsOneLineWhateverThePathHolds) {
    TempDir dir;
    // The folder name holds a real line break and a real escape character; the hex escape ends at
    // the bracket, which is not a hex digit.
    const fs::path odd = dir / "a\nb\x1b[2Jc";
    fs::create_directories(odd);
    struct Case {
        const char* what;
        fs::path file;
        // Empty bytes mean that a folder is made at the path instead of a file.
        std::string bytes;  // what stands in the file beforehand, if anything
    };
    const Case cases[] = {
        {"a file that is no database", odd / "one.db", "not SQLite, only text\n"},
        {"a folder where the file should be", odd / "two.db", ""},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty())
            fs::create_directories(c.file);
        else
            write_bytes(c.file, c.bytes);
        LogLines log;
        auto s = PrefsStore::open(c.file, log.sink());
        // Without a line in the log the loop below would check nothing and pass.
        ASSERT_FALSE(log.lines.empty()) << c.what;
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << ": " << line;
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << c.what << ": " << line;
            // The doubled backslashes look for the escapes spelled out: the line break as two
            // characters, the escape character as four.
            EXPECT_NE(line.find("a\\nb\\x1b[2Jc"), std::string::npos) << c.what << ": " << line;
        }
    }
}

}  // namespace
}  // namespace gr::prefs_test
