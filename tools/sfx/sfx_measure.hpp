#pragma once
// Figures of a rendered sound and the rules of the sound gate (tools/sfx/README.md, "Sound
// gate"). Everything is measured on the 16-bit samples as they will be played.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sfx/sfx_recipe.hpp"
#include "sfx/sfx_render.hpp"

namespace gr::sfx {

struct WavRead {
    std::optional<Audio> audio;
    int sample_rate = 0;
    std::string error;
};
// Reads a 16-bit PCM RIFF/WAVE file (the kind gr_sfx writes; other formats are refused).
WavRead read_wav16(const std::filesystem::path& file);

// Third-octave bands from 50 Hz (1 kHz × 2^(-13/3)) to 16 kHz (1 kHz × 2^(12/3)).
inline constexpr int kThirdOctaves = 26;
double third_octave_hz(int band);

struct Figures {
    double length_ms = 0;
    double peak_dbfs = -200;
    double rms_dbfs = -200;
    double onset_ms = 0;      // first sample within 20 dB of the peak
    double last_dbfs = -200;  // the loudest channel's RMS level over its last 10 ms
    double dc_dbfs = -200;    // the largest channel mean
    int clipped = 0;          // samples at or above -0.1 dBFS
    double join_jump = 0;     // loops: last-to-first step over the typical step near the join
    // Over the first 100 ms from the onset, mono mix:
    double band[5] = {0, 0, 0, 0, 0};  // energy shares: <200, 200-800, 800-2k, 2k-6k, >6k Hz
    double sub100 = 0;                 // energy share below 100 Hz
    double above2k = 0;                // energy share above 2 kHz
    double centroid_hz = 0;
    double hp400_loss_db = 0;  // level lost through a 4th-order 400 Hz high-pass
    double blast_ms = 0;       // 300 Hz-6 kHz band within 10 dB of its loudest
    double tail_tone_db = 0;   // tail after 150 ms: strongest narrow peak over its surroundings

    // The voice of a shot: over 100 ms from the first sample above 1 % of the peak, through a
    // Hann window, on the power spectrum.
    double voice_onset_ms = 0;
    double low200 = 0;  // energy share below 200 Hz (the body)
    double voice_centroid_hz = 0;
    double voice_rms_dbfs = -200;  // RMS level of those 100 ms, unwindowed (how loud it is)
    std::array<double, kThirdOctaves> third_db{};  // band levels, dB against all of 50 Hz-16 kHz
    double hiss_db = -200;  // 150-650 ms after the onset above 2 kHz, against voice_rms_dbfs
    // The report's tail, in 10 ms frames from the onset: the last frame within 40 dB of the
    // loudest, the echoes (the level over 50 ms rising 6 dB over the trough before, after
    // 250 ms), and the spectral centroid of everything from 300 ms on.
    double reach_ms = 0;
    int echoes = 0;
    double tail_centroid_hz = 0;
    // A struck steel part rings: ms the 2-8 kHz band takes to fall 30 dB below its loudest 1 ms.
    double ring_ms = 0;
};

Figures measure(const Audio& audio);

struct Rule {
    std::string name;
    std::string figure;  // the measured value as shown in the failure
    std::string bound;
};

// The rules of a sound's kind that it breaks (empty: it passes).
std::vector<Rule> check(const Figures& f, SoundKind kind);

// The kind of a recipe: its `kind`, or loop for a looping recipe, shot for a file named shot_*,
// mechanical for anything else.
SoundKind kind_of(const Recipe& r, const std::string& file_stem);
const char* kind_name(SoundKind k);

// Bounds of the rules, shown in the README and in failures.
inline constexpr double kMaxOnsetMs = 10.0;
inline constexpr double kMaxLastDbfs = -60.0;
inline constexpr double kMaxDcDbfs = -50.0;
inline constexpr double kMaxJoinJump = 4.0;
inline constexpr double kShotMinAbove2k = 0.10;
inline constexpr double kShotMaxAbove2k = 0.80;
inline constexpr double kShotMaxHp400LossDb = 4.0;
// Every two versions of a recipe differ by at least this (difference_db).
inline constexpr double kMinVersionDifferenceDb = -20.0;

// How far apart two sets of sounds (the versions of two recipes) lie in their band energies: for
// each band of Figures::band, the gap in dB between the two ranges of its share that the two
// sets cover (0 where they overlap), and the largest of those gaps. Two shots whose every version
// differs from every version of the other by 3 dB in some band are told apart by ear.
struct BandSeparation {
    double db = 0;  // the largest gap
    int band = -1;  // the band it is in (-1: the sets overlap in every band)
};
BandSeparation band_separation(const std::vector<Figures>& a, const std::vector<Figures>& b);
inline constexpr const char* kBandNames[5] = {"<200 Hz", "200-800 Hz", "0.8-2 kHz", "2-6 kHz",
                                              ">6 kHz"};

// How far apart two shots' voices are: the RMS over the third-octave bands of the difference of
// their band levels, dB (each band clamped at 60 dB below the whole, so that an empty band does
// not decide alone).
double voice_distance_db(const Figures& a, const Figures& b);

// Energy of the difference of two renderings relative to the first, dB (-200: identical).
double difference_db(const Audio& a, const Audio& b);

}  // namespace gr::sfx
