#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sfx/sfx_measure.hpp"
#include "sfx/sfx_sonogram.hpp"
#include "sfx/sfx_voices.hpp"

// The shots as the build rendered them (every version), measured as the gate measures them.
namespace gr::sfx {
namespace {

namespace fs = std::filesystem;

std::vector<Figures> versions_of(const std::string& shot) {
    std::vector<Figures> out;
    const fs::path dir = fs::path(GR_BINARY_DIR) / "assets" / "sounds" / "shots";
    for (int v = 1; v <= 16; ++v) {
        const fs::path file =
            dir / (shot + (v == 1 ? std::string() : ".v" + std::to_string(v)) + ".wav");
        if (!fs::exists(file)) break;
        const WavRead w = read_wav16(file);
        EXPECT_TRUE(w.audio.has_value()) << file << ": " << w.error;
        if (w.audio) out.push_back(measure(*w.audio));
    }
    return out;
}

// The three revolvers fire three calibres: whichever versions two of them play, some band's
// energy differs by at least 3 dB, a difference plainly heard side by side (about 1 dB is the
// least a listener notices).
TEST(SfxVoices, TheThreeRevolverShotsDifferInSomeBandWhicheverVersionsPlay) {
    const char* shots[] = {"shot_357", "shot_380", "shot_380_snub"};
    std::vector<std::vector<Figures>> figures;
    for (const char* s : shots) {
        figures.push_back(versions_of(s));
        ASSERT_GE(figures.back().size(), 2u) << s << ": not rendered with its versions";
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            const BandSeparation sep = band_separation(figures[i], figures[j]);
            std::printf("%s vs %s: %.1f dB apart in %s\n", shots[i], shots[j], sep.db,
                        sep.band < 0 ? "no band" : kBandNames[sep.band]);
            EXPECT_GE(sep.db, 3.0) << shots[i] << " vs " << shots[j];
        }
    }
}

TEST(SfxVoices, BandSeparationIsTheGapBetweenTheRanges) {
    auto with_low = [](double share) {
        Figures f;
        f.band[0] = share;
        f.band[3] = 0.5;
        return f;
    };
    // Lows of 10 % and 8 % against 1 %: 10*log10(8/1) = 9.03 dB apart in the lowest band.
    const BandSeparation apart =
        band_separation({with_low(0.10), with_low(0.08)}, {with_low(0.01)});
    EXPECT_EQ(apart.band, 0);
    EXPECT_NEAR(apart.db, 9.03, 0.01);
    // Overlapping ranges in every band: no separation.
    const BandSeparation overlap =
        band_separation({with_low(0.10), with_low(0.01)}, {with_low(0.05)});
    EXPECT_EQ(overlap.band, -1);
    EXPECT_EQ(overlap.db, 0.0);
}

Audio mono_of(double seconds, const std::function<double(double)>& wave) {
    Audio a;
    a.channels = 1;
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < n; ++i)
        a.pcm.push_back(static_cast<std::int16_t>(
            std::lround(32767.0 * wave(static_cast<double>(i) / kSampleRate))));
    return a;
}

constexpr double kTau = 6.283185307179586;

// The voice figures read what was put in: the body and the centroid of a two-tone shot from its
// onset at 1 % of the peak (a faint lead-in before it is skipped), the hiss after it, the 30 dB
// fall of a struck 4 kHz part, the reach and the echoes of a rolling report.
TEST(SfxVoices, VoiceFiguresReadTheBodyTheHissTheRingAndTheEchoes) {
    const Figures two_tones = measure(mono_of(0.9, [](double t) {
        if (t < 0.05) return 0.005 * std::sin(kTau * 3000 * t);  // under 1 % of the peak
        if (t < 0.2) return 0.45 * (std::sin(kTau * 100 * t) + std::sin(kTau * 3000 * t));
        return 0.09 * std::sin(kTau * 5000 * t);  // the hiss: 17 dB under both tones
    }));
    EXPECT_NEAR(two_tones.voice_onset_ms, 50.0, 0.1);
    EXPECT_NEAR(two_tones.low200, 0.5, 0.02);
    EXPECT_NEAR(two_tones.voice_centroid_hz, 1550, 40);
    EXPECT_NEAR(two_tones.hiss_db, -17.0, 0.5);
    // Half the energy each in the bands of 100 Hz and 3.15 kHz.
    EXPECT_NEAR(two_tones.third_db[3], -3.0, 0.3);
    EXPECT_NEAR(two_tones.third_db[18], -3.0, 0.3);

    // 60 dB in 100 ms: 30 dB in 50 ms.
    const Figures ring = measure(mono_of(0.3, [](double t) {
        return 0.9 * std::pow(10.0, -3.0 * t / 0.1) * std::sin(kTau * 4000 * t);
    }));
    EXPECT_NEAR(ring.ring_ms, 50.0, 2.0);

    // A report and three echoes 20-32 dB down at irregular times, the last ending at 1.9 s.
    const Figures report = measure(mono_of(2.5, [](double t) {
        const double echoes[][2] = {{0.0, 1.0}, {0.5, 0.1}, {1.1, 0.05}, {1.8, 0.025}};
        for (const auto& e : echoes)
            if (t >= e[0] && t < e[0] + 0.1) return e[1] * std::sin(kTau * 300 * t);
        return 0.0;
    }));
    EXPECT_EQ(report.echoes, 3);
    EXPECT_NEAR(report.reach_ms, 1900, 10);
    EXPECT_NEAR(report.tail_centroid_hz, 300, 30);
}

// The calibre rules name the version, the rule and the figure; a set in its voices passes.
TEST(SfxVoices, CalibreRulesNameTheVersionTheRuleAndTheFigure) {
    // Every calibre in a voice of its own (a band of its own 20 dB up), with its body, loud
    // enough, the musket rolling, the flare quiet, dark and hissing.
    auto voiced = [] {
        std::map<std::string, std::vector<Figures>> set;
        int band = 0;
        for (const Calibre& c : kCalibres) {
            Figures f;
            f.third_db.fill(-30.0);
            f.third_db[static_cast<std::size_t>(band += 2)] = -10.0;
            f.low200 = c.min_low200 + 0.05;
            f.voice_rms_dbfs = std::string(c.sound) == "shots/shot_357" ? -10.0 : -14.0;
            set[c.sound] = {f, f};
        }
        for (Figures& f : set["shots/shot_58bp"]) {
            f.reach_ms = 2000;
            f.echoes = 4;
            f.tail_centroid_hz = 600;
        }
        for (Figures& f : set["shots/shot_flare"]) {
            f.voice_centroid_hz = 500;
            f.hiss_db = -12;
            f.voice_rms_dbfs = -26;
        }
        return set;
    };
    EXPECT_TRUE(check_calibres(voiced()).empty());
    const struct {
        std::function<void(std::map<std::string, std::vector<Figures>>&)> spoil;
        const char* message;
    } cases[] = {
        {[](auto& s) { s["shots/shot_12ga"][1].low200 = 0.1; },
         "shots/shot_12ga.v2.wav: calibre body below 200 Hz: 10.0 % (at least 15 %)"},
        {[](auto& s) { s["shots/shot_58bp"][0].reach_ms = 900; },
         "shots/shot_58bp.wav: rolling report reach at -40 dB: 900 ms (1500 to 3000 ms)"},
        {[](auto& s) { s["shots/shot_58bp"][0].echoes = 1; },
         "shots/shot_58bp.wav: rolling report echoes: 1 (at least 3)"},
        {[](auto& s) { s["shots/shot_flare"][0].voice_centroid_hz = 2500; },
         "shots/shot_flare.wav: flare thump centroid: 2500 Hz (300 to 800 Hz)"},
        {[](auto& s) { s["shots/shot_flare"][1].hiss_db = -5; },
         "shots/shot_flare.v2.wav: flare hiss under the thump: -5.0 dB (-15 to -10 dB)"},
        {[](auto& s) { s["shots/shot_flare"][1].voice_rms_dbfs = -18; },
         "shots/shot_flare: flare under the 12 gauge: 4.0 dB quieter (at least 10 dB)"},
        {[](auto& s) { s["shots/shot_380"][0].voice_rms_dbfs = -9; },
         "shots/shot_357: loudest handgun: 1.0 dB under shots/shot_380"},
        {[](auto& s) { s["shots/shot_4570"][1].third_db = s["shots/shot_12ga"][0].third_db; },
         "shots/shot_12ga and shots/shot_4570: calibres alike: 0.0 dB"},
    };
    for (const auto& c : cases) {
        auto set = voiced();
        c.spoil(set);
        const std::vector<std::string> broken = check_calibres(set);
        ASSERT_EQ(broken.size(), 1u) << c.message << (broken.empty() ? "" : "; " + broken[0]);
        EXPECT_EQ(broken[0].rfind(c.message, 0), 0u) << broken[0];
    }
    // A set without the calibres (a family's own recipes) has nothing to answer for.
    EXPECT_TRUE(check_calibres({{"family/shot_thump", {Figures{}}}}).empty());
}

// A mechanism sound named after a steel part striking is held to the impact rules even when its
// recipe calls it mechanical; other mechanism sounds and sounds of another kind are not.
TEST(SfxVoices, ImpactsAreKnownByThePartThatStrikes) {
    Recipe mechanical;
    mechanical.kind = SoundKind::Mechanical;
    Recipe unset;
    Recipe other;
    other.kind = SoundKind::Other;
    EXPECT_EQ(kind_of(mechanical, "slide_back"), SoundKind::Impact);
    EXPECT_EQ(kind_of(unset, "hammer_cock"), SoundKind::Impact);
    EXPECT_EQ(kind_of(unset, "lever_between"), SoundKind::Impact);
    EXPECT_EQ(kind_of(mechanical, "mag_in"), SoundKind::Mechanical);
    EXPECT_EQ(kind_of(other, "pump_song"), SoundKind::Other);
    EXPECT_EQ(kind_of(unset, "shot_slide"), SoundKind::Shot);
}

// The picture shows the sound where it is: a 1 kHz tone in the second half of the file lights
// the spectrogram's 1 kHz row there and nothing in the first half; the waveform strip shows it
// from the middle on.
TEST(SfxVoices, TheSpectrogramShowsATonesTimeAndPitch) {
    const Audio tone =
        mono_of(1.0, [](double t) { return t < 0.5 ? 0.0 : 0.5 * std::sin(kTau * 1000 * t); });
    const Picture p = spectrogram(tone, 200);
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 424);
    auto px = [&](int x, int y, int c) {
        return static_cast<int>(p.rgb[static_cast<std::size_t>((y * p.width + x) * 3 + c)]);
    };
    // Rows 104.. are the spectrogram, 50 Hz to 20 kHz bottom to top over 320 rows.
    const int row_1k =
        104 +
        static_cast<int>(std::lround((1.0 - std::log(1000.0 / 50) / std::log(20000.0 / 50)) * 319));
    EXPECT_GT(px(151, row_1k, 0), 250);  // odd columns: the grid line dots the even ones
    EXPECT_LT(px(51, row_1k, 0), 10);
    EXPECT_LT(px(151, row_1k - 60, 0), 200);  // an octave and more above: far darker
    // The waveform: lit around its centre line only where the tone plays.
    EXPECT_GT(px(150, 30, 2), 200);
    EXPECT_LT(px(50, 30, 2), 10);

    const fs::path png =
        fs::path(testing::TempDir()) / ("spectrogram_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(write_png(p, png), "");
    EXPECT_GT(fs::file_size(png), 1000u);
    fs::remove(png);
    EXPECT_NE(write_png(p, fs::path("/nonexistent/dir/x.png")), "");
    EXPECT_NE(write_png(spectrogram(Audio{}), png), "");
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
}  // namespace gr::sfx
