/*
 * Checks the sound-recipe parser and the command-line tool around it. A table of faulty JSON texts
 * drives one parameterised test of parse_recipe, and one good recipe checks defaults and note
 * conversion. The remaining tests call run_cli in-process with an argument list and an error
 * stream, on files in a temporary directory that the fixture makes before each test and removes
 * after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sfx/sfx_cli.hpp"
#include "sfx/sfx_recipe.hpp"

namespace gr::sfx {
namespace {

// The path is compared in full, while the reason need only occur somewhere in the message. Array
// positions in a path count from 0, so /layers/0/filters/1/type is the second filter of the first
// layer.
struct BadRecipe {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;  // a fragment of the explanation
};

// A layer with nothing but a source type, spliced into larger recipe texts. It is a plain pointer,
// so the other side of a + must be a std::string.
constexpr const char* kLayer = R"({"source": {"type": "noise"}})";

// Some rows turn on arithmetic: the second of the two commas sits at column 14; a 0.8 s loop on a
// 1 s sound exceeds the 0.5 s half; 9000 events a second over 20 s make 180000, above the limit of
// 100000. In rows such as unknown_source and bad_note_name a valid entry comes first, so a path
// with a fixed index of 0 would fail.
const BadRecipe kBadRecipes[] = {
    {"not_json", R"({"length": 1,, "layers": []})", "", "line 1, column 14"},
    {"not_an_object", "[1, 2]", "", "must be an object"},
    {"no_length", R"({"layers": [{"source": {"type": "noise"}}]})", "/length", "required"},
    {"no_layers", R"({"length": 1})", "/layers", "required"},
    {"layers_not_array", R"({"length": 1, "layers": {}})", "/layers", "must be an array"},
    {"empty_layers", R"({"length": 1, "layers": []})", "/layers", "at least one"},
    {"three_channels", R"({"length": 1, "channels": 3, "layers": [{"source": {"type": "noise"}}]})",
     "/channels", "between 1 and 2"},
    {"peak_above_full_scale",
     R"({"length": 1, "peak_dbfs": 2, "layers": [{"source": {"type": "noise"}}]})", "/peak_dbfs",
     "between"},
    {"misspelt_key", R"({"length": 1, "layers": [{"source": {"type": "noise"}, "gian_db": 3}]})",
     "/layers/0/gian_db", "unknown key"},
    {"unknown_source",
     R"({"length": 1, "layers": [{"source": {"type": "noise"}}, {"source": {"type": "laser"}}]})",
     "/layers/1/source/type", "one of: noise, tone, click, ring"},
    {"text_for_number",
     R"({"length": 1, "layers": [{"source": {"type": "tone", "freq": "high"}}]})",
     "/layers/0/source/freq", "must be a number"},
    {"filter_type",
     R"({"length": 1, "layers": [{"source": {"type": "noise"},
         "filters": [{"type": "lowpass", "freq": 100}, {"type": "comb", "freq": 100}]}]})",
     "/layers/0/filters/1/type", "one of"},
    {"sweep_without_time",
     R"({"length": 1, "layers": [{"source": {"type": "noise"},
         "filters": [{"type": "lowpass", "freq": 100, "sweep_to": 900}]}]})",
     "/layers/0/filters/0/sweep_time", "above 0"},
    {"ring_without_partials",
     R"({"length": 1, "layers": [{"source": {"type": "ring", "freq": 900, "partials": []}}]})",
     "/layers/0/source/partials", "at least one"},
    {"breakpoints_backwards",
     R"({"length": 1, "layers": [{"source": {"type": "noise"},
         "envelope": {"points": [[0, 0], [0.2, 1], [0.1, 0]]}}]})",
     "/layers/0/envelope/points/2/0", "backwards"},
    {"bad_note_name",
     R"({"length": 1, "layers": [{"source": {"type": "tone"},
         "sequence": {"notes": [{"at": 0, "note": ["A2", "H3"]}]}}]})",
     "/layers/0/sequence/notes/0/note/1", "note name"},
    {"repeat_and_sequence",
     R"({"length": 1, "layers": [{"source": {"type": "click"},
         "repeat": {"interval": 0.1}, "sequence": {"notes": []}}]})",
     "/layers/0/sequence", "cannot be combined with repeat"},
    {"crossfade_too_long",
     R"({"length": 1, "loop": {"time": 0.8}, "layers": [{"source": {"type": "noise"}}]})",
     "/loop/time", "half the length"},
    {"loop_flag_on_a_short_sound",
     R"({"length": 0.3, "loop": true, "layers": [{"source": {"type": "noise"}}]})", "/loop",
     "half the length"},
    {"scatter_too_dense",
     R"({"length": 20, "layers": [{"source": {"type": "click"}, "scatter": {"rate": 9000}}]})",
     "/layers/0/scatter/rate", "more than 100000 events"},
    {"tremolo_too_deep",
     R"({"length": 1, "layers": [{"source": {"type": "noise"}, "tremolo_depth": 1.5}]})",
     "/layers/0/tremolo_depth", "between 0 and 1"},
    {"negative_vibrato",
     R"({"length": 1, "layers": [{"source": {"type": "tone", "vibrato_cents": -50}}]})",
     "/layers/0/source/vibrato_cents", "between"},
    {"track_not_a_flag",
     R"({"length": 1, "layers": [{"source": {"type": "noise"},
         "filters": [{"type": "bandpass", "freq": 900, "track": "yes"}]}]})",
     "/layers/0/filters/0/track", "true or false"},
    {"negative_seed", R"({"length": 1, "seed": -4, "layers": [{"source": {"type": "noise"}}]})",
     "/seed", "whole number"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecipe. Without it a failure would show the struct as raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.name;
}

class SfxBadRecipe : public testing::TestWithParam<BadRecipe> {};

TEST_P(SfxBadRecipe, IsRejectedWithThePathOfTheFault) {
    const ParseResult r = parse_recipe(GetParam().text);
    EXPECT_FALSE(r.recipe.has_value());
    EXPECT_EQ(r.error.path, GetParam().path);
    EXPECT_NE(r.error.reason.find(GetParam().reason), std::string::npos) << r.error.reason;
}

// The row's name becomes the test's suffix, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SfxBadRecipe, testing::ValuesIn(kBadRecipes),
                         [](const auto& info) { return std::string(info.param.name); });

// The plain layer goes first, so the sequence is in layers[1]. A4 is 440 Hz; C#5 is four semitones
// higher, 440 * 2^(4/12) = 554.365; the bare 57 is read as a MIDI note, twelve semitones below A4
// (69), hence 220.
TEST(SfxRecipe, ReadsNotesAndDefaults) {
    const ParseResult r = parse_recipe(std::string(R"({"length": 2, "layers": [)") + kLayer +
                                       R"(, {"source": {"type": "tone"},
        "sequence": {"bpm": 120, "notes": [{"at": 1, "note": ["A4", "C#5", 57], "dur": 0.5}]}}]})");
    ASSERT_TRUE(r.recipe) << r.error.path << ": " << r.error.reason;
    const Recipe& recipe = *r.recipe;
    EXPECT_EQ(recipe.channels, 1);
    EXPECT_DOUBLE_EQ(recipe.peak_dbfs, -1.0);
    EXPECT_FALSE(recipe.loop);
    // std::get throws if the layer holds another kind of events, and the size assertions end the
    // test before an index could run past the end.
    const auto& seq = std::get<Sequence>(recipe.layers[1].events);
    ASSERT_EQ(seq.notes.size(), 1u);
    ASSERT_EQ(seq.notes[0].freqs.size(), 3u);
    EXPECT_NEAR(seq.notes[0].freqs[0], 440.0, 1e-9);
    EXPECT_NEAR(seq.notes[0].freqs[1], 554.365, 1e-3);
    EXPECT_NEAR(seq.notes[0].freqs[2], 220.0, 1e-9);
}

// The command-line contract the build relies on: exit status and a message naming the file,
// the JSON path and the reason.
class SfxCli : public testing::Test {
  protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of each other's
        // directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("gr_sfx_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const char* name, const std::string& text) {
        const auto file = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before run_cli reads it.
        std::ofstream(file) << text;
        return file.string();
    }

    std::filesystem::path dir_;
};

TEST_F(SfxCli, WritesTheWaveFile) {
    const std::string recipe = write(
        "ok.json", std::string(R"({"length": 0.1, "channels": 2, "layers": [)") + kLayer + "]}");
    const std::string out = (dir_ / "ok.wav").string();
    std::ostringstream err;
    EXPECT_EQ(run_cli({recipe, out}, err), kExitOk) << err.str();
    // A 44-byte header, then 0.1 s at 44100 Hz = 4410 frames of two 16-bit channels, 4 bytes each:
    // 17684 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(out), 44u + 4410u * 4u);
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
}

TEST_F(SfxCli, BadRecipeNamesFilePathAndReason) {
    const std::string recipe = write("bad.json", R"({"length": 1, "layers": [{"source": {}}]})");
    const std::string out = (dir_ / "bad.wav").string();
    std::ostringstream err;
    EXPECT_EQ(run_cli({recipe, out}, err), kExitBadRecipe);
    // The whole message is compared, including the final newline, so extra output on the error
    // stream fails the test too.
    EXPECT_EQ(err.str(), recipe + ": /layers/0/source/type: is required\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Both calls write to the same stream, so the text is searched for the file name before the second
// call adds to it.
TEST_F(SfxCli, MissingRecipeAndBadArgumentsAreReported) {
    std::ostringstream err;
    const std::string missing = (dir_ / "missing.json").string();
    EXPECT_EQ(run_cli({missing, (dir_ / "x.wav").string()}, err), kExitBadRecipe);
    EXPECT_NE(err.str().find(missing), std::string::npos);
    EXPECT_EQ(run_cli({"only-one"}, err), kExitUsage);
}

// The recipe is valid, so the failure can only come from the output, whose parent directory does
// not exist.
TEST_F(SfxCli, UnwritableOutputFails) {
    const std::string recipe =
        write("ok.json", std::string(R"({"length": 0.1, "layers": [)") + kLayer + "]}");
    std::ostringstream err;
    EXPECT_EQ(run_cli({recipe, (dir_ / "no-such-dir" / "x.wav").string()}, err), kExitWriteFailed);
    EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace gr::sfx
