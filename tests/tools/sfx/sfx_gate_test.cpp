/*
 * Exercises the sound gate end to end on disk, then the renderer in memory. The gate tests go
 * through Tree: add() writes a recipe and renders its WAV with the command-line entry point, and
 * gate() then judges both folders together, so every add() must come before the gate() call. They
 * check the exit code, the error text and whether the figures table was written. The other tests
 * skip the disk: parse_ok() turns JSON into a Recipe, render() gives samples, and measure() gives
 * the figures compared with the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sfx/sfx_cli.hpp"
#include "sfx/sfx_dsp.hpp"
#include "sfx/sfx_gate.hpp"
#include "sfx/sfx_measure.hpp"
#include "sfx/sfx_recipe.hpp"
#include "sfx/sfx_render.hpp"

namespace gr::sfx {
namespace {

namespace fs = std::filesystem;

// A parse failure is recorded but does not stop the caller, which goes on with a default Recipe;
// later failures in the same test may only follow from that one.
Recipe parse_ok(const std::string& text) {
    ParseResult r = parse_recipe(text);
    EXPECT_TRUE(r.recipe.has_value()) << r.error.path << ": " << r.error.reason;
    return r.recipe.value_or(Recipe{});
}

// A broadband shot that meets every rule: blast noise over 300 Hz-6 kHz, a faded end.
constexpr const char* kGoodShot = R"({
  "length": 0.6, "seed": 5, "fade": 0.2,
  "layers": [
    {"source": {"type": "noise"}, "envelope": {"attack": 0.0002, "hold": 0.01, "decay": 0.12},
     "filters": [{"type": "highpass", "freq": 300}, {"type": "lowpass", "freq": 6000}]}
  ],
  "reverb": {"type": "room", "decay": 0.5, "wet": 0.3}
})";

// The folder name holds the process id but no test name, so only one Tree may be alive at a time
// in a process: a second would wipe the first one's files.
struct Tree {
    // Must stay the first member: members are initialised in declaration order, and the two paths
    // below are built from it.
    fs::path root = fs::path(testing::TempDir()) / ("sfx_gate_" + std::to_string(::getpid()));
    fs::path recipes = root / "recipes";
    fs::path sounds = root / "sounds";
    Tree() {
        fs::remove_all(root);
        fs::create_directories(recipes);
        fs::create_directories(sounds);
    }
    ~Tree() { fs::remove_all(root); }
    void add(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before run_cli reads it.
        std::ofstream(recipes / (name + ".json")) << text;
        std::ostringstream err;
        // ASSERT leaves only add(), not the calling test, which then carries on without a rendered
        // file.
        ASSERT_EQ(
            run_cli({(recipes / (name + ".json")).string(), (sounds / (name + ".wav")).string()},
                    err),
            kExitOk)
            << err.str();
    }
    // Hands back the exit code and, through err_text, only the error stream; what the gate prints
    // to its normal output is dropped.
    int gate(std::string& err_text) {
        std::ostringstream out, err;
        const int rc =
            run_gate({recipes.string(), sounds.string(), (root / "figures.md").string()}, out, err);
        err_text = err.str();
        return rc;
    }
};

TEST(SfxGate, PassesAGoodSetAndWritesItsTable) {
    Tree t;
    t.add("shot_good", kGoodShot);
    std::string err;
    // Stops here on failure, since a failing gate leaves no table to read.
    ASSERT_EQ(t.gate(err), kGatePass) << err;
    std::ifstream table(t.root / "figures.md");
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_NE(text.str().find("| shot_good.wav | shot |"), std::string::npos) << text.str();
}

// Each broken recipe breaks one rule; the gate names the file and the rule.
TEST(SfxGate, FailsEachBrokenRecipeWithTheFileAndTheFigure) {
    // `name` is the file stem and `rule` the text that must directly follow it in the error
    // output, as in "offset.wav: DC offset". The numbers in the recipes matter. In "offset", 1.5
    // Hz for 0.3 s is 0.45 of a period, so the square wave never reaches its second half and stays
    // on one side of zero. In "bad_loop", 440.5 Hz for 0.5 s is 220.25 periods, so the end is a
    // quarter period away from the start.
    const struct {
        const char* name;
        const char* recipe;
        const char* rule;
    } cases[] = {
        {"shot_dull",
         R"({"length": 0.6, "fade": 0.2, "layers": [{"source": {"type": "tone", "freq": 70},
             "envelope": {"attack": 0.0005, "decay": 0.3}}]})",
         "shot energy above 2 kHz"},
        {"shot_boom",
         R"({"length": 0.6, "fade": 0.2, "layers": [{"source": {"type": "noise", "color": "brown"},
             "envelope": {"attack": 0.0005, "decay": 0.3}}]})",
         "shot through a 400 Hz high-pass"},
        {"late_click",
         R"({"length": 0.2, "layers": [{"source": {"type": "click"}, "start": 0.05,
             "filters": [{"type": "highpass", "freq": 2000}], "envelope": {"attack": 0, "decay": 0.01}}]})",
         "late onset"},
        {"cut_off",
         R"({"length": 0.05, "layers": [{"source": {"type": "noise"}, "envelope": {"attack": 0, "decay": 1}}]})",
         "no fade"},
        {"clipped",
         R"({"length": 0.2, "peak_dbfs": 0, "fade": 0.1, "layers": [{"source": {"type": "noise"},
             "envelope": {"attack": 0, "decay": 0.1}}]})",
         "clipping"},
        {"offset",
         R"({"length": 0.3, "fade": 0.01, "layers": [{"source": {"type": "tone", "wave": "square", "freq": 1.5},
             "envelope": {"attack": 0, "hold": 0.3, "decay": 0}}]})",
         "DC offset"},
        {"slide_dead",
         R"({"length": 0.2, "fade": 0.03, "layers": [{"source": {"type": "click"},
             "filters": [{"type": "highpass", "freq": 2000}], "envelope": {"attack": 0, "decay": 0.01}}]})",
         "impact ring"},
        {"bad_loop",
         R"({"length": 0.5, "kind": "loop", "layers": [{"source": {"type": "tone", "freq": 440.5},
             "envelope": {"attack": 0, "hold": 1, "decay": 0}}]})",
         "loop join"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so no earlier broken sound or table can affect the result.
        Tree t;
        t.add("shot_good", kGoodShot);
        t.add(c.name, c.recipe);
        std::string err;
        EXPECT_EQ(t.gate(err), kGateFail) << c.name;
        EXPECT_NE(err.find(std::string(c.name) + ".wav: " + c.rule), std::string::npos)
            << c.name << ": " << err;
        // The good shot sits beside the broken sound to show that the gate blames only the file at
        // fault.
        EXPECT_EQ(err.find("shot_good"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(t.root / "figures.md")) << c.name;
    }
}

TEST(SfxGate, RejectsVariantsThatAreAlike) {
    Tree t;
    // Without randomness the variants of a click are one and the same sound.
    t.add("tick", R"({"length": 0.05, "variants": 2, "layers": [{"source": {"type": "click"},
        "filters": [{"type": "highpass", "freq": 2000}], "envelope": {"attack": 0, "decay": 0.01}}]})");
    // Variant 1 keeps the plain name tick.wav; the number enters the file name from the second
    // variant on.
    EXPECT_TRUE(fs::exists(t.sounds / "tick.v2.wav"));
    std::string err;
    EXPECT_EQ(t.gate(err), kGateFail);
    EXPECT_NE(err.find("variants 1 and 2 alike"), std::string::npos) << err;
}

TEST(SfxVariants, EachVariantDiffersAndVariantOneIsTheRecipeItself) {
    const Recipe r =
        parse_ok(R"({"length": 0.3, "seed": 7, "variants": 3, "vary": {"pitch": 0.05, "gain_db": 2},
        "layers": [{"source": {"type": "modes", "freq": 900, "count": 20}, "envelope": {"attack": 0, "decay": 0.2}}]})");
    // Asking for more variants must leave the first one sample for sample as it was, variation
    // settings included.
    Recipe plain = r;
    plain.variants = 1;
    EXPECT_EQ(render(r, 0).pcm, render(plain, 0).pcm);
    const Audio a = render(r, 0), b = render(r, 1), c = render(r, 2);
    EXPECT_GT(difference_db(a, b), -20.0);
    EXPECT_GT(difference_db(b, c), -20.0);
    EXPECT_EQ(render(r, 2).pcm, c.pcm);  // repeatable
    // The index counts from 0 but the file name from 1, so index 2 gives ".v3".
    EXPECT_EQ(variant_file("x/shot.wav", 0), "x/shot.wav");
    EXPECT_EQ(variant_file("x/shot.wav", 2), "x/shot.v3.wav");
}

TEST(SfxSources, NWaveFallsThroughZeroBetweenTwoJumps) {
    const Recipe r =
        parse_ok(R"({"length": 0.01, "peak_dbfs": 0, "layers": [{"source": {"type": "nwave",
        "duration": 0.0005, "rise": 0.00002}, "envelope": {"attack": 0, "hold": 0.01, "decay": 0}}]})");
    const Audio a = render(r);
    const int n = static_cast<int>(0.0005 * kSampleRate);  // 22 samples
    // The rise of 0.00002 s is under one sample (0.88), so sample 1 is already past the first
    // jump. A straight fall from 32767 to -32767 over 22 samples loses about 2979 a sample, which
    // puts the tolerance of 3000 at the middle at about one sample of shift.
    EXPECT_GT(a.pcm[1], 27000);
    EXPECT_NEAR(a.pcm[n / 2], 0, 3000);
    EXPECT_LT(a.pcm[n - 1], -26000);
    // The envelope holds for the whole 0.01 s, so this silence must come from the source's own
    // duration. Three samples are left for the closing jump.
    for (int i = n + 3; i < 100; ++i) EXPECT_EQ(a.pcm[static_cast<std::size_t>(i)], 0) << i;
}

TEST(SfxSources, ModeBankIsDenseAndShort) {
    const Recipe r =
        parse_ok(R"({"length": 0.3, "fade": 0.01, "layers": [{"source": {"type": "modes",
        "freq": 1500, "count": 24, "spread": 5, "decay": 0.06}, "envelope": {"attack": 0, "hold": 0.3, "decay": 0}}]})");
    const Audio a = render(r);
    const Figures f = measure(a);
    EXPECT_LT(f.onset_ms, 1.0);
    // Its energy spreads over the bank's range rather than sitting in a few partials.
    EXPECT_GT(f.band[2] + f.band[3], 0.8);
    // The sum alone would also pass with all the energy in one band, so each must hold its own
    // share.
    EXPECT_GT(f.band[2], 0.1);
    EXPECT_GT(f.band[3], 0.1);
    // 60 dB down by the lowest mode's decay (plus the variation of decays).
    double late = 0;
    // Starts at sample 4410, 0.04 s after the nominal decay of 0.06 s. The envelope holds
    // throughout, so only the modes' own decay can quieten the sound here.
    for (std::size_t i = static_cast<std::size_t>(0.1 * kSampleRate); i < a.pcm.size(); ++i)
        late = std::max(late, std::abs(static_cast<double>(a.pcm[i])));
    // About 98 of 32767, or some 50 dB below full scale.
    EXPECT_LT(late, 32767 * 0.003);
}

TEST(SfxRoom, TheRoomTailHasNoFixedTones) {
    // An impulse through the synthesised room reads like noise; a tail that rings at one
    // frequency (what the comb room did to the old shots near 7 and 8.8 kHz) stands out.
    const Figures room = measure(render(parse_ok(R"({"length": 1.2, "fade": 0.1,
        "layers": [{"source": {"type": "click"}, "gain_db": -20, "envelope": {"attack": 0, "decay": 0.01}}],
        "reverb": {"type": "room", "damping": 0.2, "size": 0.8, "decay": 1.0, "wet": 1, "dry": 0}})")));
    // The counterexample: decaying noise with a slowly dying 6900 Hz ring 20 dB beneath it. It
    // shows that the figure does react to a fixed tone, without which the low room value would
    // prove nothing.
    const Figures ringing = measure(render(parse_ok(R"({"length": 1.2, "fade": 0.1, "layers": [
        {"source": {"type": "noise"}, "envelope": {"attack": 0, "decay": 1.0}},
        {"source": {"type": "ring", "freq": 6900, "partials": [{"decay": 10.0}]}, "gain_db": -20,
         "envelope": {"attack": 0, "decay": 1.0}}]})")));
    EXPECT_LT(room.tail_tone_db, 11.0);
    // Relative to the room: if that reads 9 dB, the ringing tail must exceed 13 dB.
    EXPECT_GT(ringing.tail_tone_db, room.tail_tone_db + 4.0);
}

TEST(SfxMaster, LimiterRaisesTheBodyAndFadeEndsOnZero) {
    // A printf format: the inserted text must end in a comma because "layers" follows it, and any
    // literal percent sign added to the JSON must be doubled. The click sets the peak while the
    // noise, 30 dB lower, forms the body.
    const char* kSpike = R"({"length": 0.2, %s "layers": [
        {"source": {"type": "click"}, "envelope": {"attack": 0, "decay": 0.01}},
        {"source": {"type": "noise"}, "gain_db": -30, "envelope": {"attack": 0, "hold": 0.2, "decay": 0}}]})";
    char buf[512];
    std::snprintf(buf, sizeof buf, kSpike, "");
    const Figures plain = measure(render(parse_ok(buf)));
    std::snprintf(buf, sizeof buf, kSpike, R"("limiter": {"threshold_db": -12}, "fade": 0.05,)");
    const Audio limited = render(parse_ok(buf));
    const Figures lim = measure(limited);
    EXPECT_NEAR(lim.peak_dbfs, -1.0, 0.1);
    // Neither recipe sets a peak level, so both use the default, and the gain in RMS has to come
    // from the body rising against the click.
    EXPECT_GT(lim.rms_dbfs, plain.rms_dbfs + 8.0);
    EXPECT_EQ(limited.pcm.back(), 0);
    // A loop with a fade must be refused at parsing; fading to zero would leave a dip at every
    // repeat.
    EXPECT_FALSE(
        parse_recipe(
            R"({"length": 1, "loop": true, "fade": 0.1, "layers": [{"source": {"type": "noise"}}]})")
            .recipe.has_value());
}

}  // namespace
}  // namespace gr::sfx
