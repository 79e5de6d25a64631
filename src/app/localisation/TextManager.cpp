/*
 * Turns a language file into a table of texts and makes the texts on screen follow it. SetLanguage
 * hands a file name to LoadLanguage, which fetches the asset, refuses bad encoding, parses the
 * lines and then replaces the shared table. It next hides and shows the holders of the visible
 * tx_LOC components so that they look their keys up again. Table, language name and re-show flag
 * live in the shared state, so the static functions work from an App alone.
 */
#include "app/localisation/TextManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/localisation/ImportAudio.h"
#include "app/localisation/tx_LOC.h"
#include "platform/core/quote.h"
#include "platform/core/text_fill.h"

namespace gr {

namespace {

// The match is exact: an indented line, or one with two spaces before the quote, counts as an
// ordinary line and closes or continues a text.
constexpr std::string_view kIdPrefix = "msgid \"";
constexpr std::string_view kTextPrefix = "msgstr \"";

bool starts_with(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The characters after the prefix up to, not including, the last one (the closing quote).
std::string quoted(std::string_view line, size_t from) {
    // A line that stops right after the prefix has no last character to drop, and the subtraction
    // below would wrap around. For `msgid "Key"` the size is 11 and `from` is 7, which leaves 3
    // characters.
    if (line.size() < from + 1) return {};
    return std::string(line.substr(from, line.size() - from - 1));
}

void check_quotes(std::string_view line, std::string_view prefix, int number,
                  std::vector<TextManager::Issue>& issues) {
    const std::string what(prefix.substr(0, prefix.size() - 2));
    // The size test keeps the opening quote of a bare `msgid "` from passing as the closing one.
    if (line.size() > prefix.size() && line.back() == '"') return;
    if (!line.empty() && line.back() == '\r')
        issues.push_back({number, what + " line ends with a carriage return (save the file with "
                                         "plain line breaks); its last character is dropped"});
    else
        issues.push_back({number, what + " line does not end with a double quote; its last "
                                         "character is dropped"});
}

// Cuts `s` to at most `n` bytes without splitting a UTF-8 sequence.
void cut_utf8(std::string& s, size_t n) {
    // s[n] is the first byte to go. While it is a continuation byte the cut moves back to the lead
    // byte, so a two-byte letter lying across the limit is dropped whole.
    if (s.size() <= n) return;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
}

// The views point into `text`, which must outlive them. A final line break yields one more, empty
// line ("a\n" gives "a" and ""), and that empty line is what closes the last entry of a file.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace

void TextManager::describe(ClassBuilder<TextManager>& c) {
    GR_HANDLERS(c, SetLanguage);
}

TextManager::Parsed TextManager::Parse(std::string_view text) {
    Parsed out;
    Table& table = out.table;
    const auto lines = split_lines(text);
    const size_t n = lines.size();

    // `key` is set only while an entry is open; `last_key` outlives the closing so that later
    // lines can still find the entry they extend; `value` is the text gathered so far.
    std::optional<std::string> key, last_key, value;
    int key_line = 0;
    // Lines of the current value, and whether it was cut to the bounds of a text.
    size_t value_lines = 0;
    bool value_cut = false;
    // Begins a new text and forgets the line count and cut of the one before; both bounds apply to
    // each text separately.
    auto start_value = [&](std::string v, int number) {
        value_lines = 1;
        value_cut = v.size() > kMaxTextBytes;
        if (value_cut) {
            cut_utf8(v, kMaxTextBytes);
            out.issues.push_back({number, "a text is longer than " + std::to_string(kMaxTextBytes) +
                                              " bytes; the rest is left out"});
        }
        value = std::move(v);
    };
    auto continue_value = [&](std::string_view line, int number) {
        if (value_cut) return;
        // The extra 1 is the joining line break: 8000 bytes take a line of 191 but not one of 192.
        // A line that does not fit is left out whole, and value_cut then drops the following ones
        // without a further issue.
        if (value_lines + 1 > kMaxTextLines || value->size() + 1 + line.size() > kMaxTextBytes) {
            value_cut = true;
            out.issues.push_back({number, "a text is longer than " + std::to_string(kMaxTextLines) +
                                              " lines or " + std::to_string(kMaxTextBytes) +
                                              " bytes; the rest is left out"});
            return;
        }
        ++value_lines;
        value->push_back('\n');
        value->append(line);
    };
    // Continuation lines replace the entry of the last key each time; only the last of those
    // replacements can be seen, so it is made once, before anything else touches the table or
    // the value.
    bool owed = false;
    // Whenever `owed` is true `value` is set, because the value is reset only after a settle.
    // Lines before the first msgid have no last_key, so their text goes nowhere.
    auto settle = [&] {
        if (owed && last_key) table.insert_or_assign(*last_key, *value);
        owed = false;
    };

    for (size_t i = 0; i < n; ++i) {
        if (starts_with(lines[i], kIdPrefix)) {
            settle();
            // Of several msgid lines in a row only the last key counts. The loop leaves `i` on the
            // first other line, which is handled in this same pass.
            while (i < n && starts_with(lines[i], kIdPrefix)) {
                check_quotes(lines[i], kIdPrefix, static_cast<int>(i + 1), out.issues);
                key = quoted(lines[i], kIdPrefix.size());
                key_line = static_cast<int>(i + 1);
                ++i;
            }
            if (i == n) {
                out.issues.push_back({key_line, "msgid \"" + escape_for_message(*key) +
                                                    "\" is the last line; no text follows it"});
                return out;
            }
            last_key = key;
        }
        const std::string_view line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (starts_with(line, kTextPrefix)) {
            settle();
            check_quotes(line, kTextPrefix, number, out.issues);
            start_value(quoted(line, kTextPrefix.size()), number);
        } else if (value && key) {
            settle();
            // emplace leaves an existing entry as it is, so a repeated key keeps its earlier text
            // here.
            if (!table.emplace(*key, *value).second)
                out.issues.push_back({key_line, "msgid \"" + escape_for_message(*key) +
                                                    "\" is defined again; this text is not added"});
            key.reset();
            value.reset();
        } else if (value) {
            continue_value(line, number);
            owed = true;
        } else {
            start_value(std::string(line), number);
            owed = true;
        }
    }
    // A multi-line text at the end of the file has no msgid line after it to store it.
    settle();
    if (key && value && !table.contains(*key))
        out.issues.push_back({key_line, "the text of msgid \"" + escape_for_message(*key) +
                                            "\" is not followed by another line and is lost "
                                            "(end the entry with a blank line)"});
    return out;
}

std::string TextManager::EncodingProblem(std::string_view text) {
    const size_t bad = first_bad_utf8(text);
    if (bad == std::string_view::npos) return {};
    const auto lc = line_column(text, bad);
    char byte[8];
    // Without the cast a negative char would be widened and print as 0xffffffff, which does not
    // fit the buffer.
    std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[bad]));
    return "line " + std::to_string(lc.line) + ", column " + std::to_string(lc.column) + ": byte " +
           byte;
}

TextManager& TextManager::EnsureInstance(App& app) {
    auto& s = app.shared<TextManager>();
    if (TextManager* t = s.Instance.get()) return *t;
    // Looking by name first adopts a manager that a scene brought along instead of making a second
    // one.
    for (Object* o : app.scene().find_all("_LNG")) {
        if (auto* t = o->get<TextManager>()) {
            s.Instance = Ref<TextManager>(t);
            return *t;
        }
    }
    Object* holder = app.scene().create("_LNG");
    holder->keep_across_scenes = true;
    auto* t = holder->add<TextManager>();
    s.Instance = Ref<TextManager>(t);
    return *t;
}

void TextManager::awake() {
    auto& s = shared<TextManager>();
    // The first manager to wake takes the place; later ones leave it alone.
    if (!s.Instance) s.Instance = Ref<TextManager>(this);
}

bool TextManager::LoadLanguage(App& app, const std::string& filename) {
    EnsureInstance(app);
    auto& s = app.shared<TextManager>();
    if (filename.empty()) {
        s.textTable.reset();
        s.language.clear();
        return false;
    }
    const std::string path = "Languages/" + filename;
    auto text = app.assets().text(path);
    if (!text) {
        app.log().warn("language file '" + path + "' not found");
        return false;
    }
    if (const std::string bad = EncodingProblem(*text); !bad.empty()) {
        app.log().warn("language file '" + path + "' is not UTF-8 (" + bad + "); it is not used");
        return false;
    }
    // Issues are only logged. All the refusals come before this point, so a failed load cannot
    // leave a half-changed table.
    Parsed parsed = Parse(*text);
    for (const Issue& issue : parsed.issues)
        app.log().warn(path + " line " + std::to_string(issue.line) + ": " + issue.message);
    s.textTable = std::move(parsed.table);
    s.language = filename;

    // In a nested load the new table is already in place, and the round under way goes on with it.
    if (s.refreshing) return true;
    // Hiding and showing the holder of each shown localised text makes it look its text up
    // again; texts that are hidden now look theirs up when they are shown.
    std::vector<Object*> seen;
    // Toggling runs enable and disable handlers that may destroy other holders, hence references
    // here, while `seen` only compares addresses during the walk. Texts under one parent share a
    // single toggle.
    std::vector<Ref<Object>> holders;
    app.scene().for_each([&](Object& o) {
        for (tx_LOC* loc : o.get_all<tx_LOC>()) {
            if (!loc->is_active_and_enabled()) continue;
            Object* holder = o.parent() ? o.parent() : &o;
            if (std::find(seen.begin(), seen.end(), holder) != seen.end()) continue;
            seen.push_back(holder);
            holders.emplace_back(holder);
        }
    });
    s.refreshing = true;
    for (const Ref<Object>& h : holders) {
        Object* o = h.get();
        // An earlier toggle may have hidden this holder, and set_active(true) would then bring it
        // back into view.
        if (!o || !o->active_in_hierarchy()) continue;
        o->set_active(false);
        o->set_active(true);
    }
    s.refreshing = false;
    return true;
}

std::string TextManager::GetText(App& app, std::string_view key) {
    if (key.empty()) return {};
    const auto& table = app.shared<TextManager>().textTable;
    if (table) {
        auto it = table->find(key);
        if (it != table->end() && !it->second.empty()) return it->second;
    }
    return std::string(key);
}

std::string TextManager::GetText(App& app, std::string_view key,
                                 const std::vector<std::string>& args) {
    return fill_in(GetText(app, key), args);
}

void TextManager::SetLanguage(const std::string& lang) {
    // An empty name also ends up at local_en, after the table was emptied. If local_en fails as
    // well, the table stays as the first attempt left it.
    if (LoadLanguage(app(), lang)) return;
    app().log().info("language '" + lang + "' is not available; using local_en");
    LoadLanguage(app(), "local_en");
}

std::string TextManager::LanguageOfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@-");
    const std::string_view code = locale.substr(0, end);
    // "C.UTF-8" is cut to "C" and fails here, as does "POSIX" with its five letters.
    if (code.size() < 2 || code.size() > 3) return {};
    std::string lang;
    for (char ch : code) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (ch < 'a' || ch > 'z') return {};
        lang.push_back(ch);
    }
    return lang;
}

std::string TextManager::SystemLanguageFile(const std::function<const char*(const char*)>& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env ? env(name) : std::getenv(name);
        if (!v || !*v) continue;
        // The first variable with a value decides even if it names no language: LC_ALL=C gives
        // local_en although LANG may say de_DE.
        const std::string lang = LanguageOfLocale(v);
        return lang.empty() ? "local_en" : "local_" + lang;
    }
    return "local_en";
}

void register_localisation_classes(App& app) {
    app.register_class<TextManager>();
    app.register_class<tx_LOC>();
    app.register_class<ImportAudio>();
}

}  // namespace gr
