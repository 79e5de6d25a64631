// The language reader against damaged input: seeded random byte strings and mutations of the
// shipped English file. Whatever the bytes, reading ends, stores only keys that stand on an
// msgid line of the input, reports only lines that exist, and gives the same result twice.
// tests/fuzz/loc_parser_fuzz.cpp checks the same with libFuzzer where clang is available.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/localisation/TextManager.h"
#include "loc_test_support.h"

namespace gr::test {
namespace {

// Keys come only from msgid lines: each stored key begins the rest of one of them.
void check_reading(const std::string& text, const std::string& what) {
    const auto parsed = TextManager::Parse(text);
    std::vector<std::string_view> id_lines;
    long lines = 0;
    for (size_t start = 0;; ++lines) {
        const size_t nl = text.find('\n', start);
        const std::string_view line =
            std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start);
        if (line.substr(0, 7) == "msgid \"") id_lines.push_back(line.substr(7));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (const auto& entry : parsed.table) {
        const std::string& key = entry.first;
        const bool found = std::any_of(id_lines.begin(), id_lines.end(), [&](std::string_view l) {
            return l.substr(0, key.size()) == key;
        });
        ASSERT_TRUE(found) << what << ": key " << key;
    }
    for (const auto& issue : parsed.issues)
        ASSERT_TRUE(issue.line >= 1 && issue.line <= lines + 1) << what << ": line " << issue.line;
    ASSERT_EQ(TextManager::Parse(text).table, parsed.table) << what;
}

// Pieces that make up language files, so that random strings reach every rule of the reader
// and not only the "any other line" one.
const std::vector<std::string> kPieces = {
    "msgid \"",
    "msgstr \"",
    "\n",
    "\n\n",
    "\"",
    "\r",
    "\t",
    " ",
    "Key",
    "Text",
    "msgid",
    "msg",
    std::string(1, '\0'),
    "\xC3\xBC",
    "\xFF",
};

std::string random_text(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(0, 80), piece(0, static_cast<int>(kPieces.size())),
        byte(0, 255);
    std::string s;
    for (int i = length(rng); i > 0; --i) {
        const int p = piece(rng);
        if (p == static_cast<int>(kPieces.size()))
            s.push_back(static_cast<char>(byte(rng)));
        else
            s += kPieces[static_cast<size_t>(p)];
    }
    return s;
}

TEST(LanguageParserRandom, SeededRandomStrings) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < 4000; ++i) {
        const std::string text = random_text(rng);
        check_reading(text, "random string " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

TEST(LanguageParserRandom, MutationsOfTheEnglishFile) {
    std::ifstream in(fs::path(GR_SOURCE_DIR) / "assets/Languages/local_en.txt", std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(original.empty());

    std::mt19937 rng(7);
    auto at = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    for (int i = 0; i < 1000; ++i) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(at(7));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t pos = at(text.size() - 1);
            switch (at(5)) {
                case 0:  // flip a byte
                    text[pos] = static_cast<char>(text[pos] ^ (1 << at(7)));
                    break;
                case 1:  // cut a stretch
                    text.erase(pos, at(200));
                    break;
                case 2:  // insert a piece
                    text.insert(pos, kPieces[at(kPieces.size() - 1)]);
                    break;
                case 3: {  // repeat a stretch somewhere else
                    const std::string copy = text.substr(pos, at(300));
                    text.insert(at(text.size()), copy);
                    break;
                }
                case 4:  // cut the file short
                    text.resize(pos);
                    break;
                default: {  // windows line endings from here on
                    std::string crlf = text.substr(0, pos);
                    for (size_t p = pos; p < text.size(); ++p) {
                        if (text[p] == '\n') crlf.push_back('\r');
                        crlf.push_back(text[p]);
                    }
                    text = std::move(crlf);
                    break;
                }
            }
        }
        check_reading(text, "mutation " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace gr::test
