/*
 * Runs ImportAudio in an App over a small asset folder and checks, after one frame, the effect
 * sounds it collected and the language that TextManager serves. The fixture writes the files
 * before a test makes its App, and each test fixes the locale variables first, because the choice
 * of language depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localisation/ImportAudio.h"
#include "app/localisation/TextManager.h"
#include "loc_test_support.h"

namespace gr::test {
namespace {

struct ImportAudioTest : ::testing::Test {
    void SetUp() override {
        dir.write("Languages/local_en.txt", "msgid \"Title\"\nmsgstr \"Hello\"\n");
        dir.write("Languages/local_de.txt", "msgid \"Title\"\nmsgstr \"Hallo\"\n");
        dir.write_wav("scene_gun/Media_Effect/rain.wav");
        dir.write_wav("scene_gun/Media_Effect/birds.wav");
        dir.write_wav("scene_gun/Media_Effect/wind.wav");
        // Has the RIFF and WAVE marks but no chunks after them, so it cannot be read as a sound.
        dir.write("scene_gun/Media_Effect/broken.wav", "RIFF????WAVE");
        // A valid sound in a neighbouring folder shows that the folder decides what is collected.
        dir.write_wav("scene_gun/Menu_Guns/not_an_effect.wav");
    }
    ImportAudio* start_up(App& app) {
        Object* o = app.scene().create("ImportAudio");
        auto* ia = o->add<ImportAudio>();
        app.run_frames(1);
        return ia;
    }
    AssetDir dir;
};

TEST_F(ImportAudioTest, LoadsEveryEffectSoundOnItsFirstFrameAndStays) {
    ScopedLocale locale(std::nullopt, std::nullopt, std::nullopt);
    App app(loc_config({dir.root}));
    ImportAudio* ia = start_up(app);
    EXPECT_EQ(app.shared<ImportAudio>().kept.get(), ia->object());

    std::vector<std::string> paths;
    for (const SoundRef& s : ia->SndToLoad) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s.field, "SndToLoad");
        paths.push_back(s.clip->path);
    }
    // The files were written as rain, birds, wind; the list is expected in name order and without
    // extensions.
    EXPECT_EQ(paths, (std::vector<std::string>{"scene_gun/Media_Effect/birds",
                                               "scene_gun/Media_Effect/rain",
                                               "scene_gun/Media_Effect/wind"}))
        << "unreadable files and other folders are left out";
}

TEST_F(ImportAudioTest, LoadsTheLanguageOfTheSystemLocaleWithEnglishAsFallback) {
    struct Case {
        std::optional<std::string> lc_all, lang;
        const char* file;
        const char* title;
    };
    // In the second case LC_ALL beats LANG; in the third there is no French file; in the fourth
    // "C" settles on English although LANG is German.
    const Case cases[] = {
        {std::nullopt, std::string("de_DE.UTF-8"), "local_de", "Hallo"},
        {std::string("de_AT"), std::string("en_US.UTF-8"), "local_de", "Hallo"},
        {std::nullopt, std::string("fr_FR.UTF-8"), "local_en", "Hello"},
        {std::string("C"), std::string("de_DE.UTF-8"), "local_en", "Hello"},
        {std::nullopt, std::nullopt, "local_en", "Hello"},
    };
    // A new App per case keeps an earlier language from passing the check.
    for (const Case& c : cases) {
        ScopedLocale locale(c.lc_all, std::nullopt, c.lang);
        App app(loc_config({dir.root}));
        start_up(app);
        EXPECT_EQ(app.shared<TextManager>().language, c.file) << c.file;
        EXPECT_EQ(TextManager::GetText(app, "Title"), c.title) << c.file;
    }
}

}  // namespace
}  // namespace gr::test
