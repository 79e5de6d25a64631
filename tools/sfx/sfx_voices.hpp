#pragma once
// The calibres' voices: what each shot must sound like against the others, measured on the
// voice figures of Figures (tools/sfx/README.md, "Calibre voices").

#include <map>
#include <string>
#include <vector>

#include "sfx/sfx_measure.hpp"

namespace gr::sfx {

// One calibre's shot, by its sound path (`shots/shot_12ga`), and the bounds it has of its own
// (0: none).
struct Calibre {
    const char* sound;
    const char* name;
    double min_low200 = 0;  // share of the first 100 ms below 200 Hz
    bool handgun = false;
};
extern const std::vector<Calibre> kCalibres;

// Every two calibres differ by at least this over the third-octave bands (voice_distance_db),
// whichever versions play.
inline constexpr double kMinCalibreDistanceDb = 5.0;
// The .58's rolling report reaches this far at -40 dB, with at least this many echoes, dark.
inline constexpr double kMusketMinReachMs = 1500, kMusketMaxReachMs = 3000;
inline constexpr int kMusketMinEchoes = 3;
inline constexpr double kMusketMaxTailCentroidHz = 1000;
// The flare's thump, its hiss after it, and how much quieter it is than the 12 gauge.
inline constexpr double kFlareMinCentroidHz = 300, kFlareMaxCentroidHz = 800;
inline constexpr double kFlareMinHissDb = -15, kFlareMaxHissDb = -10;
inline constexpr double kFlareUnder12gaDb = 10;
// Impacts of steel parts ring: the 2-8 kHz band falls 30 dB in this many ms.
inline constexpr double kImpactMinRingMs = 30, kImpactMaxRingMs = 80;

// A mechanical sound of a part striking steel (slide, pump, lever, bolt, hammer), by its file
// stem.
bool is_impact(const std::string& file_stem);

// The broken voice rules over all the sounds measured, each message `SOUND: RULE: FIGURE
// (BOUND)`. `versions` maps a sound path without `.wav` to the figures of its versions; the
// rules apply to the calibres among them.
std::vector<std::string> check_calibres(
    const std::map<std::string, std::vector<Figures>>& versions);

// The smallest voice distance between any version of one and any version of the other.
double calibre_distance_db(const std::vector<Figures>& a, const std::vector<Figures>& b);

}  // namespace gr::sfx
