#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/app.h"

namespace gr {

// The interface texts of the current language, looked up by key.
//
// A language file is the asset "Languages/" + file name ("Languages/local_en" is
// assets/Languages/local_en.txt), read line by line:
//
//   msgid "Key"        a key: the characters between `msgid "` and the last character
//   msgstr "Text"      its text: the characters between `msgstr "` and the last character
//   (any other line)   closes the entry, or continues the text of the last one
//
// The reader keeps the layout of the files the scenes were written against, oddities included,
// so the files must follow its rules:
//   - an entry is stored only when the line after its msgstr line arrives: end every one-line
//     entry with exactly one blank line, and end the file with a line break;
//   - a second blank line after a closed entry rebuilds that entry's text from the lines that
//     follow (an empty line clears it), so never leave two blank lines in a row;
//   - a multi-line text is an msgstr line with an empty text, one blank line, then the text's
//     lines; the next msgid line ends it (a blank line before it would end the text with a
//     line break).
class TextManager : public Behaviour {
  public:
    GR_COMPONENT(TextManager)
    using Table = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

    struct Shared {
        // Empty until a language is loaded, and again after a load without a file name.
        std::optional<Table> textTable;
        Ref<TextManager> Instance;
        // The language file whose texts are in the table ("local_en"); "" when none.
        std::string language;
        // A load is re-showing the localised texts; loads started from those re-enablings
        // must not start another round.
        bool refreshing = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, Instance, language); }
    };
    static void describe(ClassBuilder<TextManager>& c);

    // A problem of a language file, for the log: what is wrong and on which line (from 1).
    struct Issue {
        int line = 0;
        std::string message;
    };
    struct Parsed {
        Table table;
        std::vector<Issue> issues;
    };
    // What one text may cost to show: longer texts are cut there (and the cut is an issue).
    static constexpr size_t kMaxTextBytes = 8192;
    static constexpr size_t kMaxTextLines = 200;
    // Reads the text of a language file. Never fails: whatever the bytes, the result is the
    // table those rules give (texts cut to the bounds above), and `issues` lists the lines that
    // are probably not what the author meant.
    static Parsed Parse(std::string_view text);
    // Where the first byte that is not UTF-8 lies ("line 3, column 7: byte 0xff"), or "" when
    // the text is all UTF-8. A language file must be UTF-8; one that is not is refused.
    static std::string EncodingProblem(std::string_view text);

    // The one text manager: the one already made, else the TextManager on an object "_LNG",
    // else a new object "_LNG" carrying one.
    static TextManager& EnsureInstance(App& app);

    // Loads "Languages/" + file name into the table and re-shows every localised text. An
    // empty file name empties the table and gives false; a file that is not there, or is not
    // UTF-8, gives false and leaves the table as it was.
    static bool LoadLanguage(App& app, const std::string& filename);

    // The text of a key: "" for no key; the key itself when the table lacks it or its text
    // is empty.
    static std::string GetText(App& app, std::string_view key);
    // The text of a key with its marks "{0}", "{1}"... filled in from `args`.
    static std::string GetText(App& app, std::string_view key,
                               const std::vector<std::string>& args);

    // Loads the language file `lang` ("local_de"), or "local_en" when that is missing.
    void SetLanguage(const std::string& lang);

    // The language of a POSIX locale name: "de_DE.UTF-8" -> "de", "pt-BR" -> "pt"; "" for
    // "C", "POSIX" and anything that is not a two- or three-letter language code.
    static std::string LanguageOfLocale(std::string_view locale);
    // The language file for the system locale: the first of LC_ALL, LC_MESSAGES and LANG that
    // is set and not empty names the locale, as for gettext; "local_en" when it gives no
    // language. `env` reads a variable (std::getenv when none is given).
    static std::string SystemLanguageFile(
        const std::function<const char*(const char*)>& env = nullptr);

    void awake() override;
};

// Registers the localisation classes so that scene files can name them.
void register_localisation_classes(App& app);

}  // namespace gr
