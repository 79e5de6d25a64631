// Messages that quote outside input: one bounded line, whatever the input holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/quote.h"

namespace gr::test {
namespace {

TEST(Quote, ControlCharactersAndBadBytesAreEscapedAndLengthIsBounded) {
    struct Case {
        std::string in;
        std::string quoted;
    };
    // At most 120 bytes of the input are kept, and the cut does not split a character: after 119
    // letters the two-byte character would end at 121, so it is dropped whole. The note gives the
    // full length in bytes.
    const Case cases[] = {
        {"plain", "'plain'"},
        {"two\nlines", "'two\\nlines'"},
        {"\x1b[2J\x1b]0;title\x07", "'\\x1b[2J\\x1b]0;title\\x07'"},
        {"it's a \\", "'it\\'s a \\\\'"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'"},  // UTF-8 stays readable
        {"\xff\xfe", "'\\xff\\xfe'"},      // not UTF-8
        {"\xc2\x9b"
         "31m",
         "'\\xc2\\x9b31m'"},                    // C1 control sequence introducer
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},  // a surrogate
        {std::string(1000, 'a'), "'" + std::string(120, 'a') + "...' (1000 bytes)"},
        {std::string(119, 'a') + "\xc3\xa9", "'" + std::string(119, 'a') + "...' (121 bytes)"},
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote(c.in), c.quoted) << c.in;
    // A 50 MB line gives a short message, and escaping a message again changes nothing.
    const std::string huge(50u << 20, '\n');
    // Each line break becomes two characters, so 120 of them take 240, plus the quotes and the
    // length note.
    EXPECT_LT(quote(huge).size(), 400u);
    // Unlike quote(), this leaves quotes and backslashes as they are; doubling backslashes would
    // change the text on each pass.
    const std::string once = escape_for_message("a\tb 'c' \\d");
    EXPECT_EQ(once, "a\\tb 'c' \\d");
    EXPECT_EQ(escape_for_message(once), once);
}

TEST(Quote, FirstBadUtf8ByteIsFoundByLineAndColumn) {
    struct Case {
        std::string text;
        size_t bad;  // npos: all UTF-8
    };
    // The offset counts bytes from 0 and points at the start of the bad sequence, so the one cut
    // short gives 2, not the end of the text.
    const Case cases[] = {
        {"", std::string::npos},
        {"ascii\nonly", std::string::npos},
        {"\xe2\x82\xac \xf0\x9f\x94\xab", std::string::npos},
        {"ok\n\xc0\xaf", 3},      // overlong
        {"ab\xe2\x82", 2},        // cut short
        {"\xf4\x90\x80\x80", 0},  // past U+10FFFF
        {"x\x80", 1},             // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(first_bad_utf8(c.text), c.bad) << c.text;
    const auto lc = line_column("one\ntwo\nth\xffree", 10);
    EXPECT_EQ(lc.line, 3u);
    EXPECT_EQ(lc.column, 3u);
}

TEST(Quote, LogLinesAreBounded) {
    Log log;
    log.warn(std::string(1u << 20, 'x'));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].size(), 5000u);
    EXPECT_NE(log.lines()[0].find("(1048576 bytes)"), std::string::npos);
}

TEST(EventRing, KeepsTheNewestAndCountsWhatItLetGo) {
    EventLog ev;
    ev.set_capacity(3);
    for (int i = 0; i < 10; ++i) ev.add({{"n", i}});
    // Of 0 to 9, the last three stay and 7 are dropped, with the oldest kept event in front.
    EXPECT_EQ(ev.peek().size(), 3u);
    EXPECT_EQ(ev.peek().front()["n"], 7);
    EXPECT_EQ(ev.take_dropped(), 7u);
    EXPECT_EQ(ev.take_dropped(), 0u) << "counted once";
    EXPECT_EQ(ev.take().size(), 3u);
    EXPECT_TRUE(ev.peek().empty());
    Ring<int> calls(2);
    for (int i = 0; i < 5; ++i) calls.push_back(i);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], 3);
    EXPECT_EQ(calls.back(), 4);
    EXPECT_EQ(calls.dropped(), 3u);
}

// The ring overwrites its oldest slot once full; whatever its start has wrapped to, it lists
// oldest first, and a change of capacity keeps the newest in order.
TEST(EventRing, ListsInOrderAfterWrappingAndACapacityChange) {
    struct Case {
        size_t capacity;
        int pushed;
        size_t new_capacity;
        std::vector<int> kept;  // after the change, then one more push (of 100)
        size_t dropped;
    };
    const Case cases[] = {
        {4, 3, 4, {0, 1, 2, 100}, 0},  // never full
        {4, 6, 4, {3, 4, 5, 100}, 3},  // wrapped
        {4, 7, 2, {6, 100}, 6},        // wrapped, then shrunk
        {3, 5, 5, {2, 3, 4, 100}, 2},  // wrapped, then grown
        {3, 5, 0, {}, 6},              // no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", " + std::to_string(c.pushed) +
                     " pushed, then " + std::to_string(c.new_capacity));
        Ring<std::string> ring(c.capacity);
        for (int i = 0; i < c.pushed; ++i) ring.push_back(std::to_string(i));
        ring.set_capacity(c.new_capacity);
        ring.push_back("100");
        std::vector<int> listed;
        for (const std::string& s : ring) listed.push_back(std::stoi(s));
        EXPECT_EQ(listed, c.kept);
        EXPECT_EQ(ring.dropped(), c.dropped);
        std::vector<std::string> taken = ring.take();
        ASSERT_EQ(taken.size(), c.kept.size());
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], std::to_string(c.kept[i]));
        EXPECT_TRUE(ring.empty());
        ring.push_back("7");
        ring.clear();
        EXPECT_EQ(ring.begin(), ring.end()) << "cleared";
    }
}

}  // namespace
}  // namespace gr::test
