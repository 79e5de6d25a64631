#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sfx/sfx_recipe.hpp"
#include "sfx/sfx_render.hpp"

namespace gr::sfx {
namespace {

Recipe parse_ok(const std::string& text) {
    ParseResult r = parse_recipe(text);
    EXPECT_TRUE(r.recipe.has_value()) << r.error.path << ": " << r.error.reason;
    return r.recipe.value_or(Recipe{});
}

int peak_of(const Audio& a) {
    int peak = 0;
    for (std::int16_t s : a.pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The largest sample-to-sample step inside one channel, and the step from its last sample back
// to its first, which is what a player hears when it loops the file.
struct Steps {
    int inner = 0;
    int join = 0;
};

Steps steps_of(const Audio& a, int channel) {
    Steps s;
    const std::size_t n = a.frames();
    auto at = [&](std::size_t i) { return static_cast<int>(a.pcm[i * a.channels + channel]); };
    for (std::size_t i = 1; i < n; ++i) s.inner = std::max(s.inner, std::abs(at(i) - at(i - 1)));
    s.join = std::abs(at(0) - at(n - 1));
    return s;
}

// Every kind of randomness a recipe can draw on: noise, scattered events with jitter, a chorus
// of voices with scattered phases, decorrelated stereo.
constexpr const char* kBusyRecipe = R"({
  "channels": 2, "length": 0.5, "seed": 11,
  "layers": [
    {"source": {"type": "noise", "color": "pink"}, "decorrelate": true,
     "envelope": {"attack": 0.01, "decay": 0.3}},
    {"source": {"type": "click"}, "scatter": {"rate": 40, "jitter": {"gain_db": 6, "pan": 1}}},
    {"source": {"type": "tone", "wave": "saw", "freq": 220, "voices": 3, "detune_cents": 20},
     "repeat": {"count": 3, "interval": 0.1, "jitter": {"time": 0.01, "pitch": 0.1}}}
  ],
  "reverb": {"wet": 0.3}
})";

TEST(SfxRender, SameRecipeGivesSameSamplesAndTheSeedChangesThem) {
    const Recipe recipe = parse_ok(kBusyRecipe);
    const Audio first = render(recipe);
    const Audio second = render(parse_ok(kBusyRecipe));
    ASSERT_EQ(first.pcm.size(), 2u * 22050u);
    EXPECT_EQ(first.pcm, second.pcm);

    Recipe reseeded = recipe;
    reseeded.seed = 12;
    EXPECT_NE(render(reseeded).pcm, first.pcm);
}

struct LoopCase {
    const char* name;
    const char* recipe;
};

// Each sound would jump at the join if it were simply cut: a tone whose period does not divide
// the length, and a note that is still ringing loudly when the file ends.
const LoopCase kLoopCases[] = {
    {"crossfaded_tone", R"({
      "length": 1.0, "peak_dbfs": -1,
      "loop": {"mode": "crossfade", "time": 0.2},
      "layers": [{"source": {"type": "tone", "freq": 441.37},
                  "envelope": {"attack": 0, "hold": 5, "decay": 0}}]})"},
    {"wrapped_tail", R"({
      "length": 1.0, "peak_dbfs": -1,
      "loop": {"mode": "wrap", "time": 0.8},
      "layers": [{"source": {"type": "tone", "freq": 317}, "start": 0.9,
                  "envelope": {"attack": 0.005, "decay": 0.6}}]})"},
    {"crossfaded_stereo_noise", R"({
      "channels": 2, "length": 1.0, "peak_dbfs": -1,
      "loop": {"mode": "crossfade", "time": 0.25},
      "layers": [{"source": {"type": "noise", "color": "brown"}, "decorrelate": true,
                  "envelope": {"attack": 0, "hold": 5, "decay": 0},
                  "filters": [{"type": "lowpass", "freq": 200}]}]})"},
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class SfxLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(SfxLoop, EndJoinsStartWithoutAJump) {
    const Recipe looped = parse_ok(GetParam().recipe);
    Recipe cut = looped;
    cut.loop.reset();
    const Audio a = render(looped);
    const Audio b = render(cut);
    ASSERT_EQ(a.frames(), 44100u);
    for (int c = 0; c < a.channels; ++c) {
        const Steps s = steps_of(a, c);
        const Steps unlooped = steps_of(b, c);
        // The fixture must be one that a plain cut would break.
        ASSERT_GT(unlooped.join, 3 * unlooped.inner) << "channel " << c;
        EXPECT_LE(s.join, s.inner + 1) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SfxLoop, testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SfxPeak : public testing::TestWithParam<double> {};

TEST_P(SfxPeak, PeakLandsOnTheRequestedLevel) {
    Recipe r = parse_ok(R"({"length": 0.2, "layers": [
        {"source": {"type": "noise"}, "envelope": {"attack": 0.001, "decay": 0.1}, "gain_db": 12},
        {"source": {"type": "tone", "freq": 90}, "gain_db": 6}]})");
    r.peak_dbfs = GetParam();
    const int expected = static_cast<int>(std::lround(std::pow(10.0, GetParam() / 20.0) * 32767));
    EXPECT_EQ(peak_of(render(r)), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, SfxPeak, testing::Values(0.0, -0.5, -6.0, -24.0));

TEST(SfxRender, SilenceStaysSilent) {
    Recipe r = parse_ok(R"({"length": 0.1, "layers": [{"source": {"type": "noise"},
                            "start": 5}]})");
    const Audio a = render(r);
    EXPECT_EQ(a.frames(), 4410u);
    EXPECT_EQ(peak_of(a), 0);
}

// Mean absolute step between neighbouring samples over [from, to) seconds: rises with the
// brightness and the pitch of what is playing there.
double roughness(const Audio& a, double from, double to) {
    const auto lo = static_cast<std::size_t>(from * kSampleRate);
    const auto hi = std::min(a.frames(), static_cast<std::size_t>(to * kSampleRate));
    double sum = 0.0;
    for (std::size_t i = lo + 1; i < hi; ++i) sum += std::abs(a.pcm[i] - a.pcm[i - 1]);
    return sum / static_cast<double>(hi - lo - 1);
}

double rms(const Audio& a, double from, double to) {
    const auto lo = static_cast<std::size_t>(from * kSampleRate);
    const auto hi = std::min(a.frames(), static_cast<std::size_t>(to * kSampleRate));
    double sum = 0.0;
    for (std::size_t i = lo; i < hi; ++i) sum += static_cast<double>(a.pcm[i]) * a.pcm[i];
    return std::sqrt(sum / static_cast<double>(hi - lo));
}

int zero_crossings(const Audio& a, double from, double to) {
    const auto lo = static_cast<std::size_t>(from * kSampleRate);
    const auto hi = std::min(a.frames(), static_cast<std::size_t>(to * kSampleRate));
    int n = 0;
    for (std::size_t i = lo + 1; i < hi; ++i) n += (a.pcm[i - 1] < 0) != (a.pcm[i] < 0);
    return n;
}

// Two noise bursts through the same low-pass, the second an octave and a half up. A tracked
// filter follows the event's pitch; an untracked one ignores it, as noise has no pitch.
constexpr const char* kTrackedBursts = R"({
  "length": 1.0, "peak_dbfs": -1,
  "layers": [{"source": {"type": "noise"}, "envelope": {"attack": 0, "hold": 0.4, "decay": 0},
              "filters": [{"type": "lowpass", "freq": 400, "stages": 2, "track": TRACK}],
              "sequence": {"notes": [{"at": 0, "pitch": 1}, {"at": 0.5, "pitch": 3}]}}]})";

Recipe tracked_bursts(bool track) {
    std::string text = kTrackedBursts;
    text.replace(text.find("TRACK"), 5, track ? "true" : "false");
    return parse_ok(text);
}

TEST(SfxModulation, TrackedFilterFollowsTheEventPitch) {
    const Audio tracked = render(tracked_bursts(true));
    const Audio fixed = render(tracked_bursts(false));
    // Roughness over level: brightness regardless of how loud the burst is.
    auto brightness = [](const Audio& a, double t) {
        return roughness(a, t, t + 0.4) / rms(a, t, t + 0.4);
    };
    EXPECT_GT(brightness(tracked, 0.5), 2.0 * brightness(tracked, 0.0));
    EXPECT_NEAR(brightness(fixed, 0.5), brightness(fixed, 0.0), 0.15 * brightness(fixed, 0.0));
}

TEST(SfxModulation, TremoloDipsBetweenPulsesAndStartsAtFullLevel) {
    const Audio a = render(parse_ok(R"({"length": 0.5, "layers": [
        {"source": {"type": "tone", "freq": 2000},
         "envelope": {"attack": 0, "hold": 1, "decay": 0},
         "tremolo_rate": 10, "tremolo_depth": 1}]})"));
    // Crests at 0, 0.1, 0.2 s; troughs half-way between.
    const double crest = rms(a, 0.095, 0.105);
    EXPECT_LT(rms(a, 0.145, 0.155), 0.02 * crest);
    EXPECT_GT(rms(a, 0.0, 0.005), 0.9 * crest);
}

TEST(SfxModulation, VibratoSwingsThePitchBothWays) {
    // +-1 octave at 5 Hz: 2 kHz at the top of the swing (t = 0.05 s), 500 Hz at the bottom
    // (t = 0.15 s), back to 1 kHz between.
    const Audio a = render(parse_ok(R"({"length": 0.3, "layers": [
        {"source": {"type": "tone", "freq": 1000, "vibrato_rate": 5, "vibrato_cents": 1200},
         "envelope": {"attack": 0, "hold": 1, "decay": 0}}]})"));
    const int top = zero_crossings(a, 0.045, 0.055);
    const int bottom = zero_crossings(a, 0.145, 0.155);
    EXPECT_NEAR(top, 40, 3);  // 2 kHz for 10 ms: 20 periods, 40 crossings
    EXPECT_NEAR(bottom, 10, 2);
}

// The shipped shot recipes, as the game will play them.
class SfxShot : public testing::TestWithParam<const char*> {};

TEST_P(SfxShot, StartsAtOnceAndPeaksAtItsLevelWithoutClipping) {
    const std::string file = std::string(GR_SOURCE_DIR) + "/assets/sounds/" + GetParam() + ".json";
    const ParseResult parsed = load_recipe(file);
    ASSERT_TRUE(parsed.recipe) << file << ": " << parsed.error.path << ": " << parsed.error.reason;
    const Audio a = render(*parsed.recipe);
    const int peak = peak_of(a);
    EXPECT_NEAR(20.0 * std::log10(peak / 32767.0), parsed.recipe->peak_dbfs, 0.01);
    EXPECT_LT(peak, 32767);

    // Half the peak within the first 2 ms: a shot has no audible rise time.
    const auto onset = std::find_if(a.pcm.begin(), a.pcm.end(),
                                    [&](std::int16_t s) { return std::abs(s) * 2 >= peak; });
    const auto onset_frame = static_cast<double>(onset - a.pcm.begin()) / a.channels;
    EXPECT_LT(onset_frame, 0.002 * kSampleRate);
    EXPECT_EQ(a.pcm.front(), 0) << "a shot starts from silence, not mid-waveform";
}

INSTANTIATE_TEST_SUITE_P(Assets, SfxShot,
                         testing::Values("shot_pistol", "shot_revolver", "shot_metal",
                                         "rev/shot_default", "rev/shot_metal", "shots/shot_22lr",
                                         "shots/shot_6mm", "shots/shot_9mm", "shots/shot_357",
                                         "shots/shot_380", "shots/shot_380_snub", "shots/shot_45bp",
                                         "shots/shot_58bp", "shots/shot_12ga", "shots/shot_4570",
                                         "shots/shot_flare", "shots/shot_357_metal",
                                         "shots/shot_12ga_metal", "shots/shot_4570_metal"));

}  // namespace
}  // namespace gr::sfx
