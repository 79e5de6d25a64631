/*
 * Judges rendered WAV files by measured figures and reports them as Markdown table rows. The full
 * run walks a folder of recipes, checks every version of each recipe's sound, compares the
 * versions with one another and then the calibres, and writes the table only when everything
 * passes. Two other modes measure files named on the command line or draw one file's spectrogram.
 * Broken rules and errors go to err, and the outcome is the returned status.
 */
#include "sfx/sfx_gate.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "sfx/sfx_measure.hpp"
#include "sfx/sfx_recipe.hpp"
#include "sfx/sfx_sonogram.hpp"
#include "sfx/sfx_voices.hpp"

namespace gr::sfx {
namespace {

namespace fs = std::filesystem;

// Values of -199 or lower print as "-inf", so -200 does and -198.9 does not; the test comes before
// formatting and applies whatever the unit.
std::string num(double v, int digits) {
    if (v <= -199.0) return "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Takes a share of one, not a percentage: 0.256 prints as "25.6".
std::string pct(double share) {
    return num(100.0 * share, 1);
}

// The columns must stay in the order in which row() writes its cells, and the alignment line needs
// one entry per column. A figure added here has to be added there too.
const char* kHeader =
    "| sound | kind | ms | peak dBFS | onset ms | end dBFS | DC dBFS | <200 % | 200-800 % | "
    "0.8-2k % | 2-6k % | >6k % | centroid Hz | >2k % | HP400 loss dB | blast ms | tail tone dB "
    "| loop join × | nearest version dB | voice <200 % | voice centroid Hz | voice dBFS | hiss dB "
    "| reach ms | echoes | tail centroid Hz | ring ms | gate |\n"
    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    "---:|---:|---:|---:|---:|---:|---:|---:|---|\n";

// `nearest`: the difference to the most alike other version of the same recipe, dB (none: a
// recipe with one version, or a file measured on its own).
std::string row(const std::string& name, SoundKind kind, const Figures& f, bool pass,
                std::optional<double> nearest) {
    // The band loop has to fill the five columns from "<200 %" to ">6k %", so a change in the
    // number of bands shifts every cell after them. Loop join is left blank for other kinds, and
    // the nearest difference when there is none, which keeps the later cells in their columns.
    std::ostringstream s;
    s << "| " << name << " | " << kind_name(kind) << " | " << num(f.length_ms, 0) << " | "
      << num(f.peak_dbfs, 1) << " | " << num(f.onset_ms, 2) << " | " << num(f.last_dbfs, 1) << " | "
      << num(f.dc_dbfs, 1);
    for (double b : f.band) s << " | " << pct(b);
    s << " | " << num(f.centroid_hz, 0) << " | " << pct(f.above2k) << " | "
      << num(f.hp400_loss_db, 1) << " | " << num(f.blast_ms, 0) << " | " << num(f.tail_tone_db, 1)
      << " | " << (kind == SoundKind::Loop ? num(f.join_jump, 1) : "") << " | "
      << (nearest ? num(*nearest, 1) : "") << " | " << pct(f.low200) << " | "
      << num(f.voice_centroid_hz, 0) << " | " << num(f.voice_rms_dbfs, 1) << " | "
      << num(f.hiss_db, 1) << " | " << num(f.reach_ms, 0) << " | " << f.echoes << " | "
      << num(f.tail_centroid_hz, 0) << " | " << num(f.ring_ms, 0) << " | "
      << (pass ? "pass" : "FAIL") << " |\n";
    return s.str();
}

// The samples are kept beside the figures because versions of one recipe are later compared by
// their audio.
struct Checked {
    bool pass = true;
    std::optional<Figures> figures;  // none: the file could not be read
    std::optional<Audio> audio;
};

// An unreadable file comes back failed, with neither figures nor audio, so callers must test for
// figures before making a row. Otherwise each broken rule gets its own line in err and one is
// enough to fail the file.
Checked check_file(const fs::path& file, SoundKind kind, std::ostream& err) {
    Checked c;
    WavRead w = read_wav16(file);
    if (!w.audio) {
        err << file.string() << ": " << w.error << "\n";
        c.pass = false;
        return c;
    }
    c.figures = measure(*w.audio);
    for (const Rule& r : check(*c.figures, kind)) {
        err << file.string() << ": " << r.name << ": " << r.figure << " (" << r.bound << ")\n";
        c.pass = false;
    }
    // Moved only after measuring, since the samples are no longer in w from here on.
    c.audio = std::move(w.audio);
    return c;
}

int measure_files(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<SoundKind> kind;
    std::vector<std::string> files;
    // Starts at 1 because args[0] is the "--measure" switch itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The kind holds for all files wherever it stands among them, and the last one given wins.
        // An unknown word becomes Other, and a "--kind" with nothing after it is taken as a file
        // name.
        if (args[i] == "--kind" && i + 1 < args.size()) {
            const std::string& k = args[++i];
            kind = k == "shot"         ? SoundKind::Shot
                   : k == "mechanical" ? SoundKind::Mechanical
                   : k == "impact"     ? SoundKind::Impact
                   : k == "loop"       ? SoundKind::Loop
                                       : SoundKind::Other;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) {
        err << "usage: gr_sfx_gate --measure [--kind shot|mechanical|loop|other] FILE.wav...\n";
        return kGateUsage;
    }
    bool pass = true;
    out << kHeader;
    std::vector<std::pair<std::string, Figures>> shots;
    for (const std::string& f : files) {
        const std::string stem = fs::path(f).stem().string();
        // Without --kind the file name decides: shot_357.wav is held to the rules for shots,
        // click.wav to those for Other.
        const SoundKind k =
            kind.value_or(stem.rfind("shot_", 0) == 0 ? SoundKind::Shot : SoundKind::Other);
        const Checked c = check_file(f, k, err);
        pass = pass && c.pass;
        // An unreadable file has already failed the run but gets no row, and the remaining files
        // are still measured.
        if (!c.figures) continue;
        out << row(fs::path(f).filename().string(), k, *c.figures, c.pass, {});
        if (k == SoundKind::Shot) shots.emplace_back(fs::path(f).filename().string(), *c.figures);
    }
    // How far apart the shots' voices lie, every pair (the calibre rule wants 5 dB).
    if (shots.size() > 1) out << "\n| shots | voice distance dB |\n|---|---:|\n";
    // Starting j after i gives each pair once and no shot against itself: three shots make three
    // lines.
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            out << "| " << shots[i].first << " / " << shots[j].first << " | "
                << num(voice_distance_db(shots[i].second, shots[j].second), 1) << " |\n";
    // The voices' third-octave levels (dB against the whole of 50 Hz-16 kHz).
    if (!shots.empty()) {
        out << "\n| shot |";
        for (int b = 0; b < kThirdOctaves; ++b) out << " " << num(third_octave_hz(b), 0) << " |";
        out << "\n|---|";
        for (int b = 0; b < kThirdOctaves; ++b) out << "---:|";
        out << "\n";
        for (const auto& [name, f] : shots) {
            out << "| " << name << " |";
            for (double l : f.third_db) out << " " << num(l, 0) << " |";
            out << "\n";
        }
    }
    return pass ? kGatePass : kGateFail;
}

}  // namespace

// The two switches are recognised only as the first argument; anything else must be exactly the
// three paths of the full run.
int run_gate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "--measure") return measure_files(args, out, err);
    if (!args.empty() && args[0] == "--spectrogram") {
        if (args.size() != 3) {
            err << "usage: gr_sfx_gate --spectrogram FILE.wav OUT.png\n";
            return kGateUsage;
        }
        const WavRead w = read_wav16(args[1]);
        // An empty error string stands for success here, so reading and writing failures share the
        // same report and status.
        const std::string error =
            w.audio ? write_png(spectrogram(*w.audio), args[2]) : args[1] + ": " + w.error;
        if (!error.empty()) err << error << "\n";
        return error.empty() ? kGatePass : kGateBadInput;
    }
    if (args.size() != 3) {
        err << "usage: gr_sfx_gate RECIPES_DIR SOUNDS_DIR TABLE.md\n"
               "       gr_sfx_gate --measure [--kind K] FILE.wav...\n"
               "       gr_sfx_gate --spectrogram FILE.wav OUT.png\n";
        return kGateUsage;
    }
    const fs::path recipes = args[0], sounds = args[1], table = args[2];
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop stops on
    // ec, and the check after it reports the reason.
    for (auto it = fs::recursive_directory_iterator(recipes, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        err << recipes.string() << ": " << ec.message() << "\n";
        return kGateBadInput;
    }
    // Directory iteration has no specified order; sorting keeps the table's rows and the messages
    // in the same order from run to run.
    std::sort(files.begin(), files.end());
    bool pass = true, bad_input = false;
    std::string rows;
    int count = 0;
    std::map<std::string, std::vector<Figures>> measured;  // sound path without .wav
    for (const fs::path& recipe_file : files) {
        const ParseResult parsed = load_recipe(recipe_file);
        if (!parsed.recipe) {
            err << recipe_file.string() << ": "
                << (parsed.error.path.empty() ? "(document)" : parsed.error.path) << ": "
                << parsed.error.reason << "\n";
            // The loop goes on after a bad recipe so that one run reports all of them.
            bad_input = true;
            continue;
        }
        // The sound mirrors the recipe's place in the tree: shots/shot_357.json under the recipes
        // is looked for as shots/shot_357.wav under the sounds.
        fs::path rel = fs::relative(recipe_file, recipes, ec);
        rel.replace_extension(".wav");
        const SoundKind kind = kind_of(*parsed.recipe, rel.stem().string());
        std::vector<Checked> versions;
        for (int v = 0; v < parsed.recipe->variants; ++v) {
            versions.push_back(
                check_file(sounds / variant_file(rel.generic_string(), v), kind, err));
            pass = pass && versions.back().pass;
            ++count;
        }
        // Versions exist so that a sound never repeats itself: two that are the same (or all
        // but the same) would defeat that.
        const std::size_t n = versions.size();
        // Each pair's difference counts for both its versions, and the smallest is kept. With 9 dB
        // between the first and second, 7 between the first and third and 12 between the second
        // and third, the three get 7, 9 and 7. A lone version keeps no value.
        std::vector<std::optional<double>> nearest(n);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                // A version that could not be read has nothing to compare, and its failure is
                // already counted.
                if (!versions[i].audio || !versions[j].audio) continue;
                const double d = difference_db(*versions[i].audio, *versions[j].audio);
                for (std::size_t k : {i, j}) nearest[k] = std::min(nearest[k].value_or(d), d);
                if (d < kMinVersionDifferenceDb) {
                    err << (sounds / rel).string() << ": variants " << i + 1 << " and " << j + 1
                        << " alike: difference " << num(d, 1) << " dB (at least "
                        << num(kMinVersionDifferenceDb, 0) << " dB)\n";
                    // Neither of two versions that are too alike can be called the good one, so
                    // both fail, and the run with them.
                    versions[i].pass = versions[j].pass = pass = false;
                }
            }
        }
        std::string sound = rel.generic_string();
        // Drops the four characters of ".wav", which replace_extension put there, to make the key
        // for the calibre check: shots/shot_357. All versions of a sound gather under that one
        // key.
        sound.resize(sound.size() - 4);
        for (const Checked& c : versions)
            if (c.figures) measured[sound].push_back(*c.figures);
        for (std::size_t v = 0; v < n; ++v) {
            if (!versions[v].figures) continue;
            rows += row(variant_file(rel.generic_string(), static_cast<int>(v)), kind,
                        *versions[v].figures, versions[v].pass, nearest[v]);
        }
    }
    // Returns before the table is touched, so a bad recipe leaves an earlier table as it was.
    if (bad_input) return kGateBadInput;
    // The calibres against their own bounds and against each other.
    for (const std::string& broken : check_calibres(measured)) {
        err << (sounds / broken).string() << "\n";
        pass = false;
    }
    const fs::path part = table.string() + ".part";
    // The earlier table goes before the verdict, so that a failing run does not leave old passing
    // figures behind. A table that does not exist yet is no error for remove.
    fs::remove(table, ec);
    if (!pass) {
        err << "sound gate: broken rules above (" << count << " sounds measured)\n";
        return kGateFail;
    }
    {
        // Written under a temporary name, so the table's own name does not show a half-written
        // file. The enclosing block closes the stream before the rename.
        std::ofstream t(part, std::ios::binary | std::ios::trunc);
        t << "# Figures of every rendered sound\n\nWritten by gr_sfx_gate; rules in "
             "tools/sfx/README.md.\n\n"
          << kHeader << rows;
        if (!t) {
            err << part.string() << ": cannot be written\n";
            return kGateBadInput;
        }
    }
    fs::rename(part, table, ec);
    if (ec) {
        err << table.string() << ": " << ec.message() << "\n";
        return kGateBadInput;
    }
    out << "sound gate: " << count << " sounds pass\n";
    return kGatePass;
}

}  // namespace gr::sfx
