/*
 * Checks how a sound with several versions on disk is played: which version each play picks, and
 * how long it then counts as playing. Rig writes the files, builds an App over them and gives an
 * AudioSource the sound; the tests play it and read the chosen versions back from the recording
 * backend. Version lengths differ, so a length tells which file was used.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/audio.h"
#include "support/temp_dir.h"
#include "test_support.h"

namespace gr::test {
namespace {

// Mono 16-bit, so a frame is one sample of 2 bytes and wav(100) holds 100 samples.
std::string wav(uint32_t frames) {
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t len = frames * 2;
    return "RIFF" + u32(36 + len) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(88200) + u16(2) + u16(16) + "data" + u32(len) + std::string(len, '\1');
}

// Member order matters: dir must exist before app, whose initialiser first writes the files and
// then builds the config, so the App starts with them in place. src points at a component made in
// the app's scene.
struct Rig {
    TempDir dir;
    App app;
    AudioSource* src = nullptr;
    static AppConfig config(const TempDir& d) {
        AppConfig c = headless_config();
        c.asset_roots = {d.path};
        return c;
    }
    // Three versions of "sounds/shot" told apart by their lengths (100, 200, 300 frames), and
    // a plain "sounds/click".
    Rig() : dir("assets"), app((write(dir), config(dir))) {
        src = app.scene().create("gun")->add<AudioSource>();
        src->clip = {app.assets().sound("sounds/shot"), "Pucanj"};
    }
    static void write(const TempDir& d) {
        d.write("sounds/shot.wav", wav(100));
        d.write("sounds/shot.v2.wav", wav(200));
        d.write("sounds/shot.v3.wav", wav(300));
        d.write("sounds/shot.v5.wav", wav(500));  // after a gap: not a version
        d.write("sounds/click.wav", wav(50));
    }
    // Lists the version numbers of plays and one-shots in call order; 0 is the plain file, 1 is v2
    // and 2 is v3. The cast is unchecked, so the backend has to be a RecordingAudio.
    std::vector<size_t> played() {
        std::vector<size_t> out;
        for (const auto& c : static_cast<RecordingAudio&>(app.audio().backend()).calls)
            if (c.what == "play" || c.what == "one_shot")
                out.push_back(static_cast<size_t>(c.variant));
        return out;
    }
};

TEST(AudioVariants, EveryPlayPicksAVersionNeverTheSameTwiceInARow) {
    Rig r;
    const auto clip = r.app.assets().sound("sounds/shot");
    ASSERT_TRUE(clip);
    // The plain file is not in its own list: variants holds v2 and v3, so index 1 is the 300-frame
    // one.
    ASSERT_EQ(clip->variants.size(), 2u);
    EXPECT_EQ(clip->variants[1]->samples().size(), 300u);
    EXPECT_EQ(clip->variants[1]->path, "sounds/shot");
    // Plays and one-shots share the memory of the last version, whichever started it.
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0)
            r.src->play_one_shot(r.src->clip);
        else
            r.src->play();
    }
    const auto seq = r.played();
    ASSERT_EQ(seq.size(), 300u);
    std::map<size_t, int> counts;
    for (size_t i = 0; i < seq.size(); ++i) {
        ++counts[seq[i]];
        if (i > 0) {
            EXPECT_NE(seq[i], seq[i - 1]) << "play " << i;
        }
    }
    // All three come up, each about a third of the time.
    ASSERT_EQ(counts.size(), 3u);
    // An even split of 300 plays is 100 each; the bound of 70 leaves room for chance.
    for (const auto& [v, n] : counts) EXPECT_GT(n, 70) << "version " << v;
}

TEST(AudioVariants, APlayingVersionRunsForItsOwnLengthAndAPlainClipIsItself) {
    Rig r;
    r.src->play();
    const size_t v = r.played().back();
    // Version v has 100 * (v + 1) frames. The steps stop at 0.9 and then 1.1 of that length, so
    // timing by another version's length would fail one of the two checks.
    const double len = (100.0 * (v + 1)) / 44100.0;
    r.app.step(len * 0.9);
    EXPECT_TRUE(r.src->is_playing());
    r.app.step(len * 0.2);
    EXPECT_FALSE(r.src->is_playing());

    const auto click = r.app.assets().sound("sounds/click");
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->variants.empty());
    EXPECT_EQ(&r.app.audio().pick(*click), click.get());
    // Asked twice because the rule against repeats must give way when there is just one version.
    EXPECT_EQ(&r.app.audio().pick(*click), click.get());
}

}  // namespace
}  // namespace gr::test
