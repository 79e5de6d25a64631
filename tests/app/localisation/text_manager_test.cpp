/*
 * Pins down TextManager from the inside out: how Parse turns a file into a table and a list of
 * issues, how loading fills or keeps the table that GetText reads, and how a locale name leads to
 * a file name. The parser and locale tests need no App and work on plain strings. The fixture
 * tests share one App and one asset folder, and those that need a file to be seen from the start
 * make a second App after writing it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "app/localisation/TextManager.h"
#include "loc_test_support.h"

namespace gr::test {
namespace {

// An ordered copy can be compared with the expected map and prints its keys in a fixed order on
// failure.
std::map<std::string, std::string> sorted(const TextManager::Table& t) {
    return {t.begin(), t.end()};
}

// Each case gives a text, the table it must produce and the lines its issues must name, counted
// from 1. Existing language files depend on these results, so a changed expectation here is a
// change of the file format.
TEST(LanguageParser, FollowsTheFileRulesQuirksIncluded) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::string> table;
        std::vector<int> issue_lines;
    };
    const Case cases[] = {
        {"a closing line stores the entry",
         "msgid \"Title\"\nmsgstr \"Hello\"\n",
         {{"Title", "Hello"}},
         {}},
        {"without the closing line the last entry is lost",
         "msgid \"Title\"\nmsgstr \"Hello\"",
         {},
         {1}},
        {"a multi-line text: empty msgstr, one separator, the lines",
         "msgid \"K\"\nmsgstr \"\"\n\nOne\nTwo\n",
         {{"K", "One\nTwo\n"}},
         {}},
        {"a multi-line text ends at the next msgid, blank and trailing spaces kept",
         "msgid \"K\"\nmsgstr \"\"\n\nName\nAbout\n\nCaliber:\t45/70\nBarrel: 18 in \n"
         "msgid \"L\"\nmsgstr \"l\"\n",
         {{"K", "Name\nAbout\n\nCaliber:\t45/70\nBarrel: 18 in "}, {"L", "l"}},
         {}},
        {"an entry is only stored by the line after its msgstr: a msgid there takes over",
         "msgid \"A\"\nmsgstr \"1\"\nmsgid \"B\"\nmsgstr \"2\"\n",
         {{"B", "2"}},
         {}},
        {"lines after a closed entry rebuild its text from those lines alone",
         "msgid \"A\"\nmsgstr \"x\"\n\nfoo\nbar",
         {{"A", "foo\nbar"}},
         {}},
        {"a second blank line empties the entry before it",
         "msgid \"A\"\nmsgstr \"x\"\n\n",
         {{"A", ""}},
         {}},
        {"of a run of msgid lines the last one is the key",
         "msgid \"A\"\nmsgid \"B\"\nmsgstr \"b\"\n",
         {{"B", "b"}},
         {}},
        {"a msgid on the last line ends the reading",
         "msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"B\"",
         {{"A", "a"}},
         {4}},
        {"text before the first msgid belongs to no entry",
         "preamble\n\nmsgid \"A\"\nmsgstr \"a\"\n",
         {{"A", "a"}},
         {}},
        {"quotes are not escapes: everything up to the last character",
         "msgid \"Q\"\nmsgstr \"Say \"hi\"\"\n",
         {{"Q", "Say \"hi\""}},
         {}},
        {"carriage returns stay in the line and cost the closing quote",
         "msgid \"A\"\r\nmsgstr \"a\"\r\n",
         {{"A\"", "a\""}},
         {1, 2}},
        {"a line too short for its quotes gives an empty key",
         "msgid \"\nmsgstr \"v\"\n",
         {{"", "v"}},
         {1}},
        {"a key defined twice keeps its first text",
         "msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"A\"\nmsgstr \"2\"\n",
         {{"A", "1"}},
         {4}},
        {"an empty text is stored empty", "msgid \"E\"\nmsgstr \"\"\n", {{"E", ""}}, {}},
        {"nothing at all", "", {}, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = TextManager::Parse(c.text);
        EXPECT_EQ(sorted(parsed.table), c.table) << c.what;
        // The whole list is compared, so an extra issue fails a case just as a missing one does.
        std::vector<int> lines;
        for (const auto& issue : parsed.issues) lines.push_back(issue.line);
        EXPECT_EQ(lines, c.issue_lines) << c.what;
    }
}

// Holds an App over two small language files. No language is loaded at the start; each test loads
// what it needs.
class TextManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three kinds of entry: one that both files have, one with an empty text, and one that
        // German lacks.
        dir.write("Languages/local_en.txt",
                  "msgid \"Title\"\nmsgstr \"Hello\"\n\nmsgid \"Blank\"\nmsgstr \"\"\n\n"
                  "msgid \"OnlyEn\"\nmsgstr \"english only\"\n");
        dir.write("Languages/local_de.txt", "msgid \"Title\"\nmsgstr \"Hallo\"\n");
        app.assets().rescan();  // the App was made before the files
    }
    std::string text(std::string_view key) { return TextManager::GetText(app, key); }

    // Must stay declared before app, whose initialiser reads dir.root. Destruction runs the other
    // way, so the App is gone before its folder is deleted.
    AssetDir dir;
    App app{loc_config({dir.root})};
};

// The key stands in for a text in three situations: no table loaded, key not in the table, and
// text empty.
TEST_F(TextManagerTest, GetTextGivesTheTextOrElseTheKey) {
    EXPECT_EQ(text("Title"), "Title") << "before any language is loaded";
    ASSERT_TRUE(TextManager::LoadLanguage(app, "local_en"));
    EXPECT_EQ(text("Title"), "Hello");
    EXPECT_EQ(text("Missing"), "Missing");
    EXPECT_EQ(text("Blank"), "Blank") << "an empty text shows its key";
    EXPECT_EQ(text(""), "") << "no key, no text";
}

TEST_F(TextManagerTest, LoadingReplacesTheTableAndFailuresSayWhich) {
    ASSERT_TRUE(TextManager::LoadLanguage(app, "local_en"));
    ASSERT_TRUE(TextManager::LoadLanguage(app, "local_de"));
    EXPECT_EQ(text("Title"), "Hallo");
    EXPECT_EQ(text("OnlyEn"), "OnlyEn") << "the table is cleared, not merged";

    // The two failures differ. A name without a file returns false and keeps the old table, while
    // the empty name below returns false and drops the table.
    EXPECT_FALSE(TextManager::LoadLanguage(app, "local_xx"));
    EXPECT_EQ(text("Title"), "Hallo") << "a missing file leaves the table as it was";
    EXPECT_EQ(app.shared<TextManager>().language, "local_de");
    EXPECT_TRUE(app.log().contains("Languages/local_xx")) << "the log names the missing file";

    EXPECT_FALSE(TextManager::LoadLanguage(app, ""));
    // No value means that no language is loaded, which is more than an empty table; GetText is
    // back to giving keys.
    EXPECT_FALSE(app.shared<TextManager>().textTable.has_value());
    EXPECT_EQ(text("Title"), "Title");
}

TEST_F(TextManagerTest, SetLanguageFallsBackToEnglish) {
    TextManager& tm = TextManager::EnsureInstance(app);
    tm.SetLanguage("local_de");
    EXPECT_EQ(app.shared<TextManager>().language, "local_de");
    EXPECT_EQ(text("Title"), "Hallo");
    // There is no such file, so SetLanguage loads English over the German table, where
    // LoadLanguage alone would have kept the German one.
    tm.SetLanguage("local_zz");
    EXPECT_EQ(app.shared<TextManager>().language, "local_en");
    EXPECT_EQ(text("Title"), "Hello");
    // Scene buttons reach it by name with the file name as argument.
    EXPECT_TRUE(app.send_message(tm.object(), "SetLanguage", std::string("local_de")));
    EXPECT_EQ(text("Title"), "Hallo");
}

TEST_F(TextManagerTest, OneInstanceOnAnObjectNamedLng) {
    TextManager::LoadLanguage(app, "local_en");
    TextManager& a = TextManager::EnsureInstance(app);
    EXPECT_EQ(a.object()->name(), "_LNG");
    // Comparing addresses shows that the second call made nothing new, and the count below shows
    // that no spare object was left in the scene.
    EXPECT_EQ(&TextManager::EnsureInstance(app), &a);
    EXPECT_EQ(app.scene().find_all("_LNG").size(), 1u);

    // One placed in a scene is the instance when none was made before.
    App other(loc_config({dir.root}));
    Object* placed = other.scene().create("_LNG");
    auto* mine = placed->add<TextManager>();
    TextManager::LoadLanguage(other, "local_en");
    // No frame has run in this App, so the placed component must be found without one.
    EXPECT_EQ(&TextManager::EnsureInstance(other), mine);
    EXPECT_EQ(other.scene().find_all("_LNG").size(), 1u);
}

TEST_F(TextManagerTest, ProblemsOfAFileAreLoggedWithFileAndLine) {
    dir.write("Languages/local_bad.txt", "msgid \"A\"\nmsgstr \"ab\n\nmsgid \"B\"\nmsgstr \"b\"");
    App fresh(loc_config({dir.root}));
    // Issues in single lines do not make loading fail; the readable entries are still used.
    EXPECT_TRUE(TextManager::LoadLanguage(fresh, "local_bad"));
    EXPECT_TRUE(fresh.log().contains("Languages/local_bad line 2: msgstr line does not end"));
    EXPECT_TRUE(fresh.log().contains("Languages/local_bad line 4: the text of msgid \"B\""));
    // The reader drops the last character of the line without regard to what it is, so "ab"
    // without its quote becomes "a".
    EXPECT_EQ(TextManager::GetText(fresh, "A"), "a") << "read as written, closing quote or not";
}

// A file that is not UTF-8 is refused whole, naming the line and column of its first bad byte;
// the texts already shown stay, and nothing later chokes on the bytes.
TEST_F(TextManagerTest, AFileThatIsNotUtf8IsRefusedWithItsFirstBadByte) {
    dir.write("Languages/local_en.txt", "msgid \"Title\"\nmsgstr \"Hello\"\n");
    // The literal is split because an "e" straight after \xdf would be read as a further hex
    // digit. The prefix up to the opening quote takes 8 bytes and "Gr" two more, which puts 0xfc
    // in column 11.
    dir.write("Languages/local_xx.txt",
              "msgid \"Title\"\nmsgstr \"Gr\xfc\xdf"
              "e\"\n\n");
    App fresh(loc_config({dir.root}));
    ASSERT_TRUE(TextManager::LoadLanguage(fresh, "local_en"));
    EXPECT_FALSE(TextManager::LoadLanguage(fresh, "local_xx"));
    EXPECT_TRUE(fresh.log().contains(
        "language file 'Languages/local_xx' is not UTF-8 (line 2, column 11: byte 0xfc)"));
    EXPECT_EQ(TextManager::GetText(fresh, "Title"), "Hello");
    EXPECT_EQ(fresh.shared<TextManager>().language, "local_en");
}

// A text of thousands of lines, or one enormous line, is cut to what one text may cost.
TEST(TextBounds, LongTextsAreCutWithAnIssue) {
    // Both inputs have to exceed a limit, or the check for an issue fails; raising kMaxTextBytes
    // or kMaxTextLines may call for larger ones. This one has 16000 short lines, while wide has a
    // single text of 100002 bytes that ends in a two-byte character.
    std::string many = "msgid \"K\"\nmsgstr \"\"\n\n";
    for (int i = 0; i < 16000; ++i) many += "line " + std::to_string(i) + "\n";
    many += "msgid \"Next\"\nmsgstr \"n\"\n";
    const std::string wide = "msgid \"K\"\nmsgstr \"" + std::string(100000, 'w') +
                             "\xc3\xa4\"\n\nmsgid \"Next\"\n"
                             "msgstr \"n\"\n";
    // The cast gives both pointers the same type, which the braced list needs because many is not
    // const and wide is.
    for (const std::string* text : {static_cast<const std::string*>(&many), &wide}) {
        const auto parsed = TextManager::Parse(*text);
        ASSERT_TRUE(parsed.table.count("K"));
        const std::string& k = parsed.table.at("K");
        EXPECT_LE(k.size(), TextManager::kMaxTextBytes);
        EXPECT_LE(static_cast<size_t>(std::count(k.begin(), k.end(), '\n')),
                  TextManager::kMaxTextLines);
        // Cutting a text must not lose the place in the file: the rest of the long text is skipped
        // and the next msgid still begins a new entry.
        EXPECT_EQ(parsed.table.at("Next"), "n") << "what follows is read as usual";
        bool said = false;
        for (const auto& i : parsed.issues)
            said = said || i.message.find("is longer than") != std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST(Locale, LanguageOfALocaleName) {
    // The language ends at the first "_", "-", "." or "@" and comes back in lower case. "C" and
    // "POSIX" name no language, and a part with other characters than letters gives an empty
    // result, which keeps "../x" out of the file name built from it.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_US", "en"},   {"pt-BR", "pt"}, {"sr@latin", "sr"},
        {"DE", "de"},          {"fil_PH", "fil"}, {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},          {"../x", ""},    {"d3_DE", ""},
    };
    for (const auto& [locale, lang] : cases)
        EXPECT_EQ(TextManager::LanguageOfLocale(locale), lang) << locale;
}

// Checks the order LC_ALL, LC_MESSAGES, LANG. Only a name is worked out, so local_fr and local_it
// are right answers without such files.
TEST(Locale, TheFirstSetVariableNamesTheLanguageFile) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        const char* file;
    };
    // An empty LC_ALL counts as not set and the search goes on to LANG, but "C" is a set value: it
    // ends the search and gives English even though LANG is German.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "local_de"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "local_fr"},
        {{{"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "local_it"},
        {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, "local_de"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "local_en"},
        {{{"LANG", "POSIX"}}, "local_en"},
        {{}, "local_en"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for an unset variable, so the process environment is
        // left alone. The returned pointer stays valid because c.env is not changed during the
        // call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(TextManager::SystemLanguageFile(env), c.file) << c.file;
    }
}

}  // namespace
}  // namespace gr::test
