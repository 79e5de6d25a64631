/*
 * Compares the measured figures of the shots with fixed bounds and returns one message for each
 * rule broken, or an empty list. check_calibres walks kCalibres three times: for the bounds on
 * single versions, for loudness between calibres, and for the distance of every pair through
 * calibre_distance_db. Calibres without figures are skipped, so a partial set of sounds is judged
 * only by the rules it can answer. Comparisons between calibres take the worst case over their
 * versions.
 */
#include "sfx/sfx_voices.hpp"

#include <algorithm>
#include <cstdio>

namespace gr::sfx {
namespace {

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// v counts from 0 while the file names count from 1: index 0 is NAME.wav and index 1 is
// NAME.v2.wav.
std::string version_name(const std::string& sound, std::size_t v) {
    return sound + (v == 0 ? std::string() : ".v" + std::to_string(v + 1)) + ".wav";
}

}  // namespace

// The paths must match the keys of the map given to check_calibres, or the entry is silently
// skipped. Shares are fractions, so 0.04 means 4 %. A new entry joins the pair comparison by
// itself, and one marked as a handgun must also stay quieter than shot_357.
const std::vector<Calibre> kCalibres = {
    {"shots/shot_22lr", ".22LR", 0, true},
    {"shots/shot_6mm", "6 mm", 0, true},
    {"shots/shot_9mm", "9 mm", 0, true},
    {"shots/shot_357", ".357 Magnum", 0, true},
    {"shots/shot_380", ".380", 0, true},
    {"shots/shot_380_snub", ".380 snub", 0.04, true},
    {"shots/shot_45bp", ".45 black powder", 0, true},
    {"shots/shot_58bp", ".58 black powder", 0.20, false},
    {"shots/shot_12ga", "12 gauge", 0.15, false},
    {"shots/shot_4570", ".45-70", 0.10, false},
    {"shots/shot_flare", "flare", 0, true},
    {"machinegun/shot_762", "7.62", 0, false},
};

// Matches anywhere in the stem and minds the case, so a longer word containing one of these parts
// counts too.
bool is_impact(const std::string& stem) {
    for (const char* part : {"slide", "pump", "lever", "bolt", "hammer", "cock"})
        if (stem.find(part) != std::string::npos) return true;
    return false;
}

double calibre_distance_db(const std::vector<Figures>& a, const std::vector<Figures>& b) {
    // This start value is returned unchanged when either list is empty, which reads as very far
    // apart; check_calibres passes only lists with versions in them.
    double least = 1e9;
    for (const Figures& x : a)
        for (const Figures& y : b) least = std::min(least, voice_distance_db(x, y));
    return least;
}

std::vector<std::string> check_calibres(
    const std::map<std::string, std::vector<Figures>>& versions) {
    std::vector<std::string> out;
    // A missing sound and one with no versions both give null, so callers need a single test. The
    // pointer refers into the caller's map, not to a copy.
    auto of = [&](const char* sound) -> const std::vector<Figures>* {
        const auto it = versions.find(sound);
        return it == versions.end() || it->second.empty() ? nullptr : &it->second;
    };
    // The loudest or the quietest version, in dBFS. Each search starts from the opposite extreme,
    // so the first figure replaces it.
    auto loudness = [](const std::vector<Figures>& v, bool loudest) {
        double x = loudest ? -1e9 : 1e9;
        for (const Figures& f : v)
            x = loudest ? std::max(x, f.voice_rms_dbfs) : std::min(x, f.voice_rms_dbfs);
        return x;
    };
    for (const Calibre& c : kCalibres) {
        const std::vector<Figures>* v = of(c.sound);
        if (v == nullptr) continue;
        // A std::string, so that the == tests below compare the text and not the addresses of the
        // literals.
        const std::string s = c.sound;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Figures& f = (*v)[i];
            const std::string file = version_name(s, i) + ": ";
            // A 12 gauge version with a share of 0.124 is reported as 12.4 % (at least 15 %).
            if (f.low200 < c.min_low200)
                out.push_back(file + "calibre body below 200 Hz: " + fixed(100 * f.low200, 1) +
                              " % (at least " + fixed(100 * c.min_low200, 0) + " %)");
            if (s == "shots/shot_58bp") {
                // Both ends are allowed: a reach of exactly 1500 or 3000 ms passes.
                if (f.reach_ms < kMusketMinReachMs || f.reach_ms > kMusketMaxReachMs)
                    out.push_back(file + "rolling report reach at -40 dB: " + fixed(f.reach_ms, 0) +
                                  " ms (" + fixed(kMusketMinReachMs, 0) + " to " +
                                  fixed(kMusketMaxReachMs, 0) + " ms)");
                if (f.echoes < kMusketMinEchoes)
                    out.push_back(file + "rolling report echoes: " + std::to_string(f.echoes) +
                                  " (at least " + std::to_string(kMusketMinEchoes) + ")");
                if (f.tail_centroid_hz > kMusketMaxTailCentroidHz)
                    out.push_back(file +
                                  "rolling report tail centroid: " + fixed(f.tail_centroid_hz, 0) +
                                  " Hz (at most " + fixed(kMusketMaxTailCentroidHz, 0) + " Hz)");
            }
            if (s == "shots/shot_flare") {
                if (f.voice_centroid_hz < kFlareMinCentroidHz ||
                    f.voice_centroid_hz > kFlareMaxCentroidHz)
                    out.push_back(file + "flare thump centroid: " + fixed(f.voice_centroid_hz, 0) +
                                  " Hz (" + fixed(kFlareMinCentroidHz, 0) + " to " +
                                  fixed(kFlareMaxCentroidHz, 0) + " Hz)");
                // The figures are negative, so the minimum is the fainter end: -12 dB passes, -20
                // is too faint and -8 too loud.
                if (f.hiss_db < kFlareMinHissDb || f.hiss_db > kFlareMaxHissDb)
                    out.push_back(file + "flare hiss under the thump: " + fixed(f.hiss_db, 1) +
                                  " dB (" + fixed(kFlareMinHissDb, 0) + " to " +
                                  fixed(kFlareMaxHissDb, 0) + " dB)");
            }
        }
    }
    // Loudness across calibres.
    const std::vector<Figures>* flare = of("shots/shot_flare");
    const std::vector<Figures>* gauge = of("shots/shot_12ga");
    // The loudest flare is held against the quietest 12 gauge, so the gap holds whichever versions
    // play. With a gauge at -14 dBFS and a flare at -23 the gap is 9 dB, and the rule is broken.
    if (flare && gauge && loudness(*flare, true) > loudness(*gauge, false) - kFlareUnder12gaDb)
        out.push_back("shots/shot_flare: flare under the 12 gauge: " +
                      fixed(loudness(*gauge, false) - loudness(*flare, true), 1) +
                      " dB quieter (at least " + fixed(kFlareUnder12gaDb, 0) + " dB)");
    if (const std::vector<Figures>* magnum = of("shots/shot_357")) {
        for (const Calibre& c : kCalibres) {
            const std::vector<Figures>* v = of(c.sound);
            // Comparing pointers is enough to leave out the magnum itself, since both come from
            // the same map entry.
            if (!c.handgun || v == nullptr || v == magnum) continue;
            const double margin = loudness(*magnum, false) - loudness(*v, true);
            // A tie counts as broken as well. A magnum at -10 dBFS against another handgun at -9
            // gives a margin of -1, printed as 1.0 dB under it.
            if (margin <= 0.0)
                out.push_back(std::string("shots/shot_357: loudest handgun: ") + fixed(-margin, 1) +
                              " dB under " + c.sound + " (louder than it)");
        }
    }
    // Every two calibres apart.
    for (std::size_t i = 0; i < kCalibres.size(); ++i) {
        // Starting after i takes each pair once and never sets a calibre against itself.
        for (std::size_t j = i + 1; j < kCalibres.size(); ++j) {
            const std::vector<Figures>* a = of(kCalibres[i].sound);
            const std::vector<Figures>* b = of(kCalibres[j].sound);
            if (!a || !b) continue;
            // The closest two versions decide, so a single similar pair is enough to report the
            // calibres; a distance of exactly the minimum passes.
            const double d = calibre_distance_db(*a, *b);
            if (d < kMinCalibreDistanceDb)
                out.push_back(std::string(kCalibres[i].sound) + " and " + kCalibres[j].sound +
                              ": calibres alike: " + fixed(d, 1) +
                              " dB RMS apart over third octaves (at least " +
                              fixed(kMinCalibreDistanceDb, 0) + " dB)");
        }
    }
    return out;
}

}  // namespace gr::sfx
