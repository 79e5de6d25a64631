// The language files the program ships: every key the scenes and the code use is there, in
// every language, and the data sheets carry the catalogue's names and stat lines exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/localisation/TextManager.h"
#include "loc_test_support.h"

namespace gr::test {
namespace {

// The path is built from the source tree, so the tests read the language files themselves whatever
// the working directory is.
const fs::path kLanguages = fs::path(GR_SOURCE_DIR) / "assets/Languages";
// The first name is the reference for the key comparison. The data sheet test also compares
// against "local_de" by name to choose the German stat lines.
const char* const kFiles[] = {"local_en", "local_de"};

// Binary mode keeps a carriage return visible on platforms that would translate it, which the line
// break check needs. A file that cannot be opened gives an empty string, not an error, so callers
// must notice that themselves.
std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A list kept by hand: a new fixed key has to be added here, or a key absent from both files would
// go unnoticed. Numbered families are appended by the loops below.
std::vector<std::string> interface_keys() {
    std::vector<std::string> keys = {"LanguageName",
                                     "MenuTitle",
                                     "MenuTapWeapon",
                                     "MenuSwipe",
                                     "MenuDataSheet",
                                     "MenuSettings",
                                     "MenuInfo",
                                     "MenuRate",
                                     "MenuShare",
                                     "MenuMoreGames",
                                     "MenuLinks",
                                     "MenuNew",
                                     "MenuMoreWeaponsTitle",
                                     "MenuMoreWeaponsText",
                                     "MenuBack",
                                     "MenuClose",
                                     "InfoTitle",
                                     "InfoText",
                                     "LinksTitle",
                                     "LinksText",
                                     "SettingsTitle",
                                     "SettingsGeneral",
                                     "SettingsSounds",
                                     "SettingsEffects",
                                     "SettingsBackdrop",
                                     "SettingsSlowMotion",
                                     "SettingsFlash",
                                     "SettingsFlashNeedsCamera",
                                     "GunTools",
                                     "GunTips",
                                     "GunZoom",
                                     "GunRounds",
                                     "GunUnlimited",
                                     "GunSoundTheme",
                                     "SoundThemeDefault",
                                     "SoundThemeMetal",
                                     "SoundThemeZombie",
                                     "SoundThemeGlass",
                                     "TipFire",
                                     "TipHoldFire",
                                     "TipCockHammer",
                                     "TipSafety",
                                     "TipMagazine",
                                     "TipMagazineOut",
                                     "TipSlide",
                                     "TipPump",
                                     "TipLever",
                                     "TipLoadTube",
                                     "TipOpenCylinder",
                                     "TipEjector",
                                     "TipMoonClip",
                                     "TipLoadingGate",
                                     "TipSpinCylinder",
                                     "TipBreakOpen",
                                     "TipLoadChamber",
                                     "TipCloseBarrel",
                                     "TipTurnUpright",
                                     "TipPowder",
                                     "TipBall",
                                     "TipRamrod",
                                     "TipCap",
                                     "TipSetTrigger",
                                     "TipSlowMotion",
                                     "IntroContinue",
                                     "IntroLoading",
                                     "ExitTitle",
                                     "ExitText",
                                     "ExitYes",
                                     "ExitNo",
                                     "RateTitle",
                                     "RateText",
                                     "RateNow",
                                     "RateLater",
                                     "RateNever",
                                     "CameraPermissionTitle",
                                     "CameraPermissionText",
                                     "KeyHelpTitle",
                                     "KeyBindingsTitle",
                                     "KeyBindingsAsk",
                                     "KeyBindingsUnchanged",
                                     "KeyBindingsNowOn",
                                     "KeyBindingsTakenFrom",
                                     "KeyBindingsAllDefault",
                                     "KeyBindingsWaiting",
                                     "KeyBindingsNone",
                                     "KeyBindingsDefaults",
                                     "KeyToolButton",
                                     "TimerReady",
                                     "TimerPressReady",
                                     "TimerFalseStartAgain",
                                     "TimerFalseStart",
                                     "TimerStandby",
                                     "TimerShots",
                                     "TimerTime",
                                     "TimerSplit",
                                     "TimerClear",
                                     "TimerFirst",
                                     "TimerPar",
                                     "TimerFullSpeed",
                                     "TimerSlowMotion",
                                     "ReadoutNone"};
    for (int i = 1; i <= 9; ++i) keys.push_back("Tool" + std::to_string(i));
    for (int i = 1; i <= 9; ++i) keys.push_back("KeyTool" + std::to_string(i));
    // Switches count from 0, so the keys run from SettingsSwitch0 to SettingsSwitch19, while the
    // tools above run from 1 to 9.
    for (int i = 0; i < 20; ++i) keys.push_back("SettingsSwitch" + std::to_string(i));
    // The row number follows the prefix without padding: row 7 gives WeaponInfo07 and
    // WeaponInfo17, row 12 gives WeaponInfo012 and WeaponInfo112. The bound must match the length
    // of kSheets.
    for (int r = 0; r < 13; ++r) {
        keys.push_back("WeaponInfo0" + std::to_string(r));
        keys.push_back("WeaponInfo1" + std::to_string(r));
    }
    return keys;
}

// The fixed parts of a data sheet: the name is its first line and the stats are its last lines, in
// this order. The free text between them is not held here.
struct Sheet {
    const char* name;
    std::vector<std::string> stats;
};
// The index is the row number in the WeaponInfo keys, so the order matters. Texts are compared
// exactly, including capitals and decimal commas such as "15,2 cm". The number of stats may
// differ: row 7 has three, the others four.
const Sheet kSheets[13] = {
    {"Brask Shotgun",
     {"Shots: 5+1 rnds", "Action: Pump", "Caliber: 12 gauge, 3 in shells", "Barrel: 18.5 in"}},
    {"Velo Wood",
     {"Shots: 10 rnds", "Action: Double & Single", "Caliber: .22LR", "Total Length: 220 mm"}},
    {"LUMEN FLARE PISTOL",
     {"Shots: 1 rnd", "Action: Single", "Caliber: 1 in", "Total Length: 250 mm"}},
    {"OSTRA LEVER", {"Shots: 4+1 rnds", "Action: Lever", "Caliber: .45-70", "Barrel: 18.5 in"}},
    {"CARVEL WOOD FINISH",
     {"Shots: 10 rnds", "Action: Semi-auto blowback", "Caliber: .22LR", "Barrel: 18 in"}},
    {"Tessa TAN Finish",
     {"Shots: 28 rnds", "Action: Semi-auto", "Caliber: .22LR", "Barrel: 406 mm"}},
    {"Duelmark Pistol", {"Shots: 1 rnd", "Action: Single", "Caliber: .45", "Barrel: 10 in"}},
    {"Brum Pistol", {"Shots: 30 rnds", "Action: Semi-auto", "Caliber: 9mm"}},
    {"Corvan Black Finish",
     {"Shots: 6 rnds", "Action: Double & Single", "Caliber: 357Mag", "Barrel: 6 in - 15,2 cm"}},
    {"Serpa Steel Finish",
     {"Shots: 6 rnds", "Action: Double & Single", "Caliber: .380", "Total Length: 9.6 in"}},
    {"MARLOW Musket", {"Shots: 1 rnd", "Action: Single", "Caliber: .58", "Total Length: 56 in"}},
    {"Twin Barrel Pocket Pistol",
     {"Shots: 2 rnds", "Action: Single", "Caliber: 6mm", "Total Length: 125 mm"}},
    {"Ranch Revolver",
     {"Shots: 6 rnds", "Action: Single", "Caliber: .380", "Total Length: 10,6 in"}},
};

// Empty lines are kept, because the sheet test looks for the blank line before the stats: "a\n\nb"
// gives "a", "" and "b". A text that ends in a line break gives a last empty string, and an empty
// text gives one empty string.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(s.substr(start, nl - start));
    // The rest after the last line break is added even when it is empty, so the result has one
    // element more than the text has line breaks.
    out.push_back(s.substr(start));
    return out;
}

TEST(LanguageFiles, ReadCleanlyAndHoldEveryKey) {
    std::set<std::string> first_keys;
    for (const char* file : kFiles) {
        const std::string text = read(kLanguages / (std::string(file) + ".txt"));
        // This has to stop the test, since back() below is undefined on an empty string. It is
        // also where a missing file shows up.
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find('\r'), std::string::npos) << file << ": plain line breaks only";
        EXPECT_EQ(text.back(), '\n') << file << ": the last entry needs the line after it";
        const auto parsed = TextManager::Parse(text);
        // Each parse issue becomes its own failure and the test goes on, so one run lists all the
        // reported issues with their line numbers.
        for (const auto& issue : parsed.issues)
            ADD_FAILURE() << file << " line " << issue.line << ": " << issue.message;
        for (const std::string& key : interface_keys()) {
            // A key that is absent and a key whose text is empty both count as missing. The
            // iterator is tested first, so the end is not dereferenced.
            auto it = parsed.table.find(key);
            EXPECT_TRUE(it != parsed.table.end() && !it->second.empty())
                << file << " has no text for " << key;
        }
        std::set<std::string> keys;
        for (const auto& [k, v] : parsed.table) {
            keys.insert(k);
            // An entry's opening words inside a text mean that the parser ran past the end of one
            // entry and took the next as part of it.
            EXPECT_EQ(v.find("msgid \""), std::string::npos) << file << ": " << k;
        }
        // The first file fills the reference set and the later one must equal it. This works both
        // ways and reaches keys outside interface_keys(), such as Tip06: a key present in only one
        // language fails.
        if (first_keys.empty())
            first_keys = keys;
        else
            EXPECT_EQ(keys, first_keys) << file << " and " << kFiles[0] << " differ in keys";
    }
}

// A stat line as the German sheets write it: German labels, rounds as "Patronen".
std::string german(std::string l) {
    // Each label includes its colon and space, so only a whole label matches. No German label
    // begins with an English one, so a line is changed once at most.
    const std::pair<const char*, const char*> labels[] = {{"Shots: ", "Schuss: "},
                                                          {"Action: ", "System: "},
                                                          {"Caliber: ", "Kaliber: "},
                                                          {"Barrel: ", "Lauf: "},
                                                          {"Total Length: ", "Gesamtlänge: "}};
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test. Only the label is exchanged; a value such as "Double & Single" stays in
    // English on the German sheets.
    for (const auto& [en, de] : labels)
        if (l.rfind(en, 0) == 0) l = de + l.substr(std::string(en).size());
    // The length is compared first because the subtraction is unsigned and would wrap around for a
    // line shorter than the ending.
    auto ends = [&](const std::string& t) {
        return l.size() >= t.size() && l.compare(l.size() - t.size(), t.size(), t) == 0;
    };
    // The cut lengths 5 and 4 are those of " rnds" and " rnd" with their space. "Shots: 5+1 rnds"
    // arrives as "Schuss: 5+1 rnds" and leaves as "Schuss: 5+1 Patronen". The singular test cannot
    // match after that, as the line now ends in "Patronen".
    if (ends(" rnds")) l = l.substr(0, l.size() - 5) + " Patronen";
    if (ends(" rnd")) l = l.substr(0, l.size() - 4) + " Patrone";
    // One caliber is worded differently as a whole. The comparison uses the German label because
    // the label has already been exchanged by this point.
    if (l == "Kaliber: 12 gauge, 3 in shells") l = "Kaliber: 12, 3-Zoll-Patronen";
    return l;
}

// Checks the sheet layout from both ends: the name, one or more about lines, one blank line, then
// the stats. Both prefixes of a row must carry the same name and stats, while their about lines
// are free to differ.
TEST(LanguageFiles, DataSheetsCarryTheCatalogueNameAndStatLines) {
    for (const char* file : kFiles) {
        // Parse issues are not looked at here; the key test reports them. An unreadable file fails
        // at the first key looked up.
        const auto table =
            TextManager::Parse(read(kLanguages / (std::string(file) + ".txt"))).table;
        for (int r = 0; r < 13; ++r) {
            for (const char* prefix : {"WeaponInfo0", "WeaponInfo1"}) {
                const std::string key = prefix + std::to_string(r);
                auto it = table.find(key);
                ASSERT_NE(it, table.end()) << file << " " << key;
                const auto lines = split(it->second);
                const Sheet& sheet = kSheets[r];
                const size_t n = sheet.stats.size();
                // The three extra lines are the name, at least one about line and the blank, so
                // four stats need seven lines. Stopping here also keeps the index counted back
                // from the end within range.
                ASSERT_GE(lines.size(), n + 3) << file << " " << key;
                EXPECT_EQ(lines.front(), sheet.name) << file << " " << key;
                for (size_t i = 1; i + n + 1 < lines.size(); ++i)
                    EXPECT_FALSE(lines[i].empty()) << file << " " << key << ": about lines";
                EXPECT_EQ(lines[lines.size() - n - 1], "") << file << " " << key;
                // A copy, because the German pass rewrites the lines and kSheets serves both
                // languages.
                std::vector<std::string> stats = sheet.stats;
                if (std::string(file) == "local_de")
                    for (auto& l : stats) l = german(l);
                // Compares the last n lines as one vector, so a wrong order fails as well as a
                // wrong text. The cast makes the offset signed, as iterator arithmetic expects.
                EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(n), lines.end()),
                          stats)
                    << file << " " << key;
                // A label and its value are apart: "Action: Single", not "Action:Single".
                for (const auto& l : stats) {
                    // The expected lines are examined here, and the comparison above ties them to
                    // the file. The npos test must come first, since compare() throws when its
                    // position lies beyond the string.
                    const size_t colon = l.find(':');
                    EXPECT_TRUE(colon != std::string::npos && l.compare(colon, 2, ": ") == 0)
                        << file << " " << key << ": " << l;
                }
            }
        }
    }
}

// The muzzle-loaders' whole tips follow their loading order: the cap goes on at half cock, so
// the half cock comes before the cap and the full cock after it.
TEST(LanguageFiles, TheMuzzleLoadersTipsPutHalfCockBeforeTheCap) {
    // The phrases are searched for exactly, with their capitals, so rewording one of these tips in
    // a language file means changing its phrase here too.
    struct Words {
        const char* file;
        const char* half;
        const char* cap;
        const char* full;
    };
    for (const Words w : {Words{"local_en", "half cock", "cap on", "cock the hammer fully"},
                          Words{"local_de", "Halbspannung", "Zündhütchen", "ganz spannen"}}) {
        const auto table =
            TextManager::Parse(read(kLanguages / (std::string(w.file) + ".txt"))).table;
        for (const char* key : {"Tip06", "Tip10"}) {
            // at() throws for an absent key, which the test framework reports as a failure of this
            // test. The reference stays valid because the table outlives it.
            const std::string& t = table.at(key);
            // Each position is that of the phrase's first occurrence, so a tip that names a later
            // step early on would fail even if its steps are in order.
            const size_t half = t.find(w.half), cap = t.find(w.cap), full = t.find(w.full);
            // The phrases must be found before their order is compared: npos is the largest
            // size_t, so a missing full cock phrase would otherwise pass as coming after the cap.
            ASSERT_NE(half, std::string::npos) << w.file << " " << key << ": " << t;
            ASSERT_NE(cap, std::string::npos) << w.file << " " << key << ": " << t;
            ASSERT_NE(full, std::string::npos) << w.file << " " << key << ": " << t;
            EXPECT_LT(half, cap) << w.file << " " << key << ": " << t;
            EXPECT_LT(cap, full) << w.file << " " << key << ": " << t;
        }
    }
}

// Goes through the App's own loading instead of reading the files directly, so it also covers
// finding the Languages folder under the assets folder.
TEST(LanguageFiles, TheProgramLoadsThemFromItsAssetFolder) {
    App app(loc_config({fs::path(GR_SOURCE_DIR) / "assets"}));
    for (const char* file : kFiles) {
        EXPECT_TRUE(TextManager::LoadLanguage(app, file)) << file;
        // Getting the key itself back is taken to mean that no text was found, so the check asks
        // for anything else.
        EXPECT_NE(TextManager::GetText(app, "IntroContinue"), "IntroContinue") << file;
    }
    // The German file was loaded last, but names are the same in both languages. The 12 characters
    // are the 11 of the name and a line break, which shows that breaks come through loading as
    // real ones.
    EXPECT_EQ(TextManager::GetText(app, "WeaponInfo17").substr(0, 12), "Brum Pistol\n");
    // Loading can succeed and still log a complaint, so the log is searched for the folder's name
    // after both languages have been loaded.
    EXPECT_FALSE(app.log().contains("Languages/")) << "no problem reported";
}

}  // namespace
}  // namespace gr::test
