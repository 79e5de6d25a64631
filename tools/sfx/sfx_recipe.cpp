/*
 * Turns JSON text into a checked Recipe, or into a single error that names the offending value by
 * its JSON Pointer. load_recipe reads a file and hands its text to parse_recipe, which parses the
 * document and lets parse_root walk it from the top down through layers to sources, envelopes,
 * filters and events. Each JSON object is wrapped in an Obj that records the keys asked for, so a
 * reader must make all its lookups before it calls finish(), which refuses the keys left over. The
 * first broken rule ends the walk by throwing a Fault, which parse_recipe catches. Limits that tie
 * two values together are tested once both are read, which is why parse_root reads length and loop
 * before the layers.
 */
#include "sfx/sfx_recipe.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

namespace gr::sfx {
namespace {

using nlohmann::json;

// Thrown only inside this file; parse_recipe turns it into a RecipeError.
struct Fault {
    std::string path;
    std::string reason;
};

// Escapes one key for use in a JSON Pointer, where '/' separates the tokens and '~' starts an
// escape. The single pass never escapes its own output: "a/b" becomes "a~1b" and "~1" becomes
// "~01". Keys written by the recipe's author reach this through finish(), so they can hold either
// character.
std::string pointer_token(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Uses the stream's default six significant digits, so a limit of 0.00005 reads as 5e-05 in the
// message.
std::string describe_range(double lo, double hi) {
    std::ostringstream s;
    s << "between " << lo << " and " << hi;
    return s.str();
}

// Accepts integers as well as fractions, and both limits are inclusive. The isfinite test is
// needed beside the comparisons, because a NaN is neither below lo nor above hi and would pass
// them.
double as_number(const json& v, const std::string& path, double lo, double hi) {
    if (!v.is_number()) throw Fault{path, "must be a number"};
    const double x = v.get<double>();
    if (!std::isfinite(x) || x < lo || x > hi) {
        throw Fault{path, "must be a number " + describe_range(lo, hi)};
    }
    return x;
}

// Only numbers written as integers pass: 3.0 is stored as a floating-point value and is refused.
// The value is compared as a long long before it is narrowed, so 5000000000 is reported as out of
// range instead of wrapping into a valid int.
int as_int(const json& v, const std::string& path, int lo, int hi) {
    if (!v.is_number_integer()) throw Fault{path, "must be an integer"};
    const auto x = v.get<long long>();
    if (x < lo || x > hi) throw Fault{path, "must be an integer " + describe_range(lo, hi)};
    return static_cast<int>(x);
}

// One JSON object being read. Every key a reader asks for is remembered, so that finish() can
// reject the rest: a misspelt key is a fault, not a silently ignored setting.
class Obj {
  public:
    // Keeps a reference to the object, not a copy, so the parsed document must outlive the Obj;
    // parse_recipe holds it for the whole walk. The type check here lets every later lookup assume
    // an object.
    Obj(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw Fault{path_, "must be an object"};
    }

    std::string sub(std::string_view key) const { return path_ + "/" + pointer_token(key); }
    const std::string& path() const { return path_; }

    // The key is recorded even when it is absent, since asking for it is what makes it legal.
    // Asking twice is harmless. The pointer returned leads into the document; nullptr means the
    // key is missing, while an explicit JSON null comes back as a value and then fails the type
    // check of the typed readers.
    const json* find(const char* key) {
        known_.emplace_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }

    const json& need(const char* key) {
        const json* v = find(key);
        if (v == nullptr) throw Fault{sub(key), "is required"};
        return *v;
    }

    // The default is returned without a range check, so it is up to the caller to pass one that
    // makes sense. Many callers pass the field's current value, which keeps the defaults in the
    // struct definitions of the header.
    double num(const char* key, double def, double lo, double hi) {
        const json* v = find(key);
        return v == nullptr ? def : as_number(*v, sub(key), lo, hi);
    }

    std::optional<double> opt_num(const char* key, double lo, double hi) {
        const json* v = find(key);
        if (v == nullptr) return std::nullopt;
        return as_number(*v, sub(key), lo, hi);
    }

    double req_num(const char* key, double lo, double hi) {
        return as_number(need(key), sub(key), lo, hi);
    }

    int integer(const char* key, int def, int lo, int hi) {
        const json* v = find(key);
        return v == nullptr ? def : as_int(*v, sub(key), lo, hi);
    }

    bool boolean(const char* key, bool def) {
        const json* v = find(key);
        if (v == nullptr) return def;
        if (!v->is_boolean()) throw Fault{sub(key), "must be true or false"};
        return v->get<bool>();
    }

    std::string str(const char* key, const std::string& def) {
        const json* v = find(key);
        if (v == nullptr) return def;
        if (!v->is_string()) throw Fault{sub(key), "must be a string"};
        return v->get<std::string>();
    }

    // Maps a string to the enum value beside it in the table. An empty def makes the key
    // mandatory. type_identity_t keeps def out of template deduction, so E comes from the table
    // alone and a plain std::nullopt can be passed. A value that is not a string gets the same
    // message as an unknown name, listing the accepted names in table order.
    template <typename E, std::size_t N>
    E choice(const char* key, const std::pair<const char*, E> (&table)[N],
             std::type_identity_t<std::optional<E>> def) {
        const json* v = find(key);
        if (v == nullptr) {
            if (!def) throw Fault{sub(key), "is required"};
            return *def;
        }
        std::string names;
        if (v->is_string()) {
            for (const auto& [name, value] : table) {
                if (*v == name) return value;
            }
        }
        for (const auto& [name, value] : table) {
            names += names.empty() ? "" : ", ";
            names += name;
        }
        throw Fault{sub(key), "must be one of: " + names};
    }

    // Has to be the last call on an Obj: a key looked up afterwards would already have been
    // refused as unknown. Readers that take the Obj of their parent, such as parse_filters and
    // parse_jitter, must also run before the parent's finish().
    void finish() const {
        for (const auto& item : j_.items()) {
            bool ok = false;
            for (const auto& k : known_) ok = ok || k == item.key();
            if (!ok) throw Fault{sub(item.key()), "unknown key"};
        }
    }

  private:
    const json& j_;
    std::string path_;
    std::vector<std::string> known_;
};

const json& array_at(Obj& o, const char* key) {
    const json& v = o.need(key);
    if (!v.is_array()) throw Fault{o.sub(key), "must be an array"};
    return v;
}

// Upper limit in seconds for times inside a recipe, such as starts, decays, sweeps and intervals.
// It is wider than kMaxLength, so a decay may run far past the end of the sound.
constexpr double kMaxTime = 600.0;
// At 16 bits per sample the figure is 60 s * 44100 * 2 channels * 2 bytes = 10,584,000 bytes.
constexpr double kMaxLength = 60.0;  // a minute of stereo is about 10 MB: far beyond any asset
// Caps the events of one layer, not of the whole recipe. parse_sequence and parse_root test
// against it; repeat has a limit of the same size on its count.
constexpr int kMaxEvents = 100000;
constexpr double kMinFreq = 1.0;
// Stays below half of kSampleRate, 22050 Hz, the highest frequency the samples can carry.
constexpr double kMaxFreq = 20000.0;

constexpr std::pair<const char*, NoiseColor> kColors[] = {
    {"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}};
constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                   {"saw", Wave::Saw},
                                                   {"square", Wave::Square},
                                                   {"triangle", Wave::Triangle}};
constexpr std::pair<const char*, ClickShape> kShapes[] = {{"impulse", ClickShape::Impulse},
                                                          {"pulse", ClickShape::Pulse},
                                                          {"doublet", ClickShape::Doublet}};
constexpr std::pair<const char*, Curve> kCurves[] = {{"exp", Curve::Exp},
                                                     {"linear", Curve::Linear}};
constexpr std::pair<const char*, FilterType> kFilters[] = {{"lowpass", FilterType::Lowpass},
                                                           {"highpass", FilterType::Highpass},
                                                           {"bandpass", FilterType::Bandpass},
                                                           {"peaking", FilterType::Peaking}};
constexpr std::pair<const char*, LoopMode> kLoopModes[] = {{"crossfade", LoopMode::Crossfade},
                                                           {"wrap", LoopMode::Wrap}};

constexpr std::pair<const char*, ReverbType> kReverbTypes[] = {{"freeverb", ReverbType::Freeverb},
                                                               {"room", ReverbType::Room}};
// SoundKind::Unset has no name here, so a recipe cannot ask for it; leaving the key out is the way
// to get it.
constexpr std::pair<const char*, SoundKind> kKinds[] = {{"shot", SoundKind::Shot},
                                                        {"mechanical", SoundKind::Mechanical},
                                                        {"impact", SoundKind::Impact},
                                                        {"loop", SoundKind::Loop},
                                                        {"other", SoundKind::Other}};

// Source is a variant and has no enum of its own, so this one gives choice() a value to return and
// parse_source something to switch on. A new source type needs an entry here, one in kSources and
// a case in the switch.
enum class SourceKind { Noise, Tone, Click, Ring, NWave, Modes };
constexpr std::pair<const char*, SourceKind> kSources[] = {
    {"noise", SourceKind::Noise}, {"tone", SourceKind::Tone},   {"click", SourceKind::Click},
    {"ring", SourceKind::Ring},   {"nwave", SourceKind::NWave}, {"modes", SourceKind::Modes}};

// The type is read first because it decides which other keys are looked up. As finish() runs after
// the switch, a key that belongs to another type is a fault: "wave" is accepted for a tone but
// refused for a noise.
Source parse_source(const json& j, const std::string& path) {
    Obj o(j, path);
    const SourceKind kind = o.choice("type", kSources, std::nullopt);
    Source out;
    switch (kind) {
        case SourceKind::Noise: {
            NoiseSource s;
            s.color = o.choice("color", kColors, std::optional(NoiseColor::White));
            out = s;
            break;
        }
        case SourceKind::Tone: {
            ToneSource s;
            s.wave = o.choice("wave", kWaves, std::optional(Wave::Sine));
            s.freq = o.num("freq", s.freq, kMinFreq, kMaxFreq);
            s.sweep_from = o.num("sweep_from", 1.0, 0.01, 100.0);
            s.sweep_time = o.num("sweep_time", 0.0, 0.0, kMaxTime);
            s.voices = o.integer("voices", 1, 1, 16);
            s.detune_cents = o.num("detune_cents", 0.0, 0.0, 1200.0);
            s.vibrato_rate = o.num("vibrato_rate", 0.0, 0.0, 1000.0);
            s.vibrato_cents = o.num("vibrato_cents", 0.0, 0.0, 2400.0);
            out = s;
            break;
        }
        case SourceKind::Click: {
            ClickSource s;
            s.shape = o.choice("shape", kShapes, std::optional(ClickShape::Impulse));
            s.width = o.num("width", s.width, 0.0, 0.1);
            out = s;
            break;
        }
        case SourceKind::Ring: {
            RingSource s;
            s.freq = o.req_num("freq", kMinFreq, kMaxFreq);
            const json& parts = array_at(o, "partials");
            if (parts.empty()) throw Fault{o.sub("partials"), "must list at least one partial"};
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // Each partial gets its own Obj and finish(), so a misspelt key is reported with
                // its index, as in /layers/0/source/partials/2/gian.
                Obj p(parts[i], o.sub("partials") + "/" + std::to_string(i));
                Partial part;
                part.ratio = p.num("ratio", 1.0, 0.01, 100.0);
                part.gain = p.num("gain", 1.0, 0.0, 100.0);
                part.decay = p.num("decay", 0.5, 0.001, kMaxTime);
                p.finish();
                s.partials.push_back(part);
            }
            out = s;
            break;
        }
        case SourceKind::NWave: {
            NWaveSource s;
            s.duration = o.num("duration", s.duration, 0.00005, 0.01);
            s.rise = o.num("rise", s.rise, 0.0, 0.001);
            out = s;
            break;
        }
        case SourceKind::Modes: {
            ModesSource s;
            s.freq = o.req_num("freq", kMinFreq, kMaxFreq);
            s.count = o.integer("count", s.count, 1, 64);
            s.spread = o.num("spread", s.spread, 1.0, 100.0);
            s.decay = o.num("decay", s.decay, 0.001, 10.0);
            s.tilt = o.num("tilt", s.tilt, 0.0, 3.0);
            s.rolloff = o.num("rolloff", s.rolloff, -24.0, 12.0);
            s.excite = o.num("excite", s.excite, 0.0, 0.05);
            out = s;
            break;
        }
    }
    o.finish();
    return out;
}

// The stage values are read and range-checked even when points are given, although the points then
// replace them. A points array with fewer than two pairs is refused, so an empty Envelope::points
// can only mean that the key was absent.
Envelope parse_envelope(const json& j, const std::string& path) {
    Obj o(j, path);
    Envelope e;
    if (const json* pts = o.find("points")) {
        const std::string ppath = o.sub("points");
        if (!pts->is_array() || pts->size() < 2) {
            throw Fault{ppath, "must be an array of at least two [time, level] pairs"};
        }
        for (std::size_t i = 0; i < pts->size(); ++i) {
            const std::string ip = ppath + "/" + std::to_string(i);
            const json& pt = (*pts)[i];
            if (!pt.is_array() || pt.size() != 2) throw Fault{ip, "must be a [time, level] pair"};
            const double t = as_number(pt[0], ip + "/0", 0.0, kMaxTime);
            const double level = as_number(pt[1], ip + "/1", 0.0, 10.0);
            // Equal times are allowed, which lets two breakpoints describe a sudden step, as in
            // [0.1, 1] followed by [0.1, 0.2]. Only a time earlier than the one before it is
            // refused.
            if (!e.points.empty() && t < e.points.back().first) {
                throw Fault{ip + "/0", "breakpoint times must not go backwards"};
            }
            e.points.emplace_back(t, level);
        }
    }
    e.attack = o.num("attack", e.attack, 0.0, kMaxTime);
    e.hold = o.num("hold", e.hold, 0.0, kMaxTime);
    e.decay = o.num("decay", e.decay, 0.0, kMaxTime);
    e.sustain = o.num("sustain", e.sustain, 0.0, 1.0);
    e.release = o.num("release", e.release, 0.0, kMaxTime);
    e.curve = o.choice("curve", kCurves, std::optional(Curve::Exp));
    o.finish();
    return e;
}

Filter parse_filter(const json& j, const std::string& path) {
    Obj o(j, path);
    Filter f;
    f.type = o.choice("type", kFilters, std::nullopt);
    f.freq = o.req_num("freq", 10.0, kMaxFreq);
    f.q = o.num("q", f.q, 0.05, 50.0);
    f.gain_db = o.num("gain_db", 0.0, -48.0, 48.0);
    f.sweep_to = o.opt_num("sweep_to", 10.0, kMaxFreq);
    f.sweep_time = o.num("sweep_time", 0.0, 0.0, kMaxTime);
    // sweep_time defaults to 0, so a recipe that gives sweep_to must also give a time for the
    // move. The reverse is accepted: a sweep_time without sweep_to leaves the sweep target empty.
    if (f.sweep_to && f.sweep_time <= 0.0) {
        throw Fault{o.sub("sweep_time"), "must be above 0 when sweep_to is given"};
    }
    f.stages = o.integer("stages", 1, 1, 8);
    f.track = o.boolean("track", false);
    o.finish();
    return f;
}

// Serves both the layers and the master bus. A missing key and an empty array both give an empty
// list, and the filters keep the order of the recipe.
std::vector<Filter> parse_filters(Obj& o, const char* key) {
    std::vector<Filter> out;
    const json* v = o.find(key);
    if (v == nullptr) return out;
    if (!v->is_array()) throw Fault{o.sub(key), "must be an array"};
    for (std::size_t i = 0; i < v->size(); ++i) {
        out.push_back(parse_filter((*v)[i], o.sub(key) + "/" + std::to_string(i)));
    }
    return out;
}

// Takes the parent's Obj instead of the JSON value so that the lookup marks "jitter" as a known
// key there. Without a jitter object the result keeps its zero defaults.
Jitter parse_jitter(Obj& parent) {
    Jitter out;
    const json* v = parent.find("jitter");
    if (v == nullptr) return out;
    Obj o(*v, parent.sub("jitter"));
    out.time = o.num("time", 0.0, 0.0, 10.0);
    out.gain_db = o.num("gain_db", 0.0, 0.0, 48.0);
    out.pitch = o.num("pitch", 0.0, 0.0, 0.9);
    out.pan = o.num("pan", 0.0, 0.0, 2.0);
    o.finish();
    return out;
}

// Scientific pitch names ("A4" = 440 Hz, "Eb2", "F#3") or MIDI numbers.
double note_freq(const json& v, const std::string& path) {
    double midi = 0.0;
    if (v.is_number()) {
        midi = as_number(v, path, 0.0, 127.0);
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Semitones above C, indexed by letter from A. Octave numbers change at C, which is why A
        // and B hold the highest values, 9 and 11, and not negative ones.
        static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        std::size_t i = 0;
        const char letter = s.empty() ? '?' : s[0];
        if (letter < 'A' || letter > 'G') {
            throw Fault{path, "must be a note name like \"A4\", \"Eb2\" or \"F#3\""};
        }
        int semi = kSemis[letter - 'A'];
        ++i;
        // At most one accidental is taken; a second one stays in the octave text and is refused
        // there. Only a lower-case 'b' is a flat, so it cannot be confused with the note B.
        if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semi += s[i++] == '#' ? 1 : -1;
        const std::string octave = s.substr(i);
        // What is left must be one or two characters: digits, with a minus sign allowed only in
        // front and not alone. These tests ensure that std::stoi below gets a number it can
        // convert.
        if (octave.empty() || octave.size() > 2 ||
            octave.find_first_not_of("-0123456789") != std::string::npos ||
            octave.find('-', 1) != std::string::npos || octave == "-") {
            throw Fault{path, "must be a note name like \"A4\", \"Eb2\" or \"F#3\""};
        }
        // Octave -1 starts at MIDI 0, hence the + 1. "A4" gives 12 * 5 + 9 = 69 and so 440 Hz;
        // "Eb2" gives 12 * 3 + 4 - 1 = 39 and so about 77.8 Hz. MIDI numbers given directly may be
        // fractional, which allows pitches between the semitones.
        midi = 12.0 * (std::stoi(octave) + 1) + semi;
    } else {
        throw Fault{path, "must be a note name or a MIDI number"};
    }
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Times and durations are stored as written, in beats or seconds, and bpm is kept beside them
// without converting anything here. Notes need not be in time order, and an empty list is
// accepted.
Sequence parse_sequence(const json& j, const std::string& path) {
    Obj o(j, path);
    Sequence s;
    s.bpm = o.opt_num("bpm", 1.0, 1000.0);
    const json& notes = array_at(o, "notes");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Obj n(notes[i], o.sub("notes") + "/" + std::to_string(i));
        Note note;
        note.time = n.req_num("at", 0.0, 100000.0);
        // An array is a chord and a single value is one note; both fill freqs. Without the key, or
        // with an empty array, freqs stays empty.
        if (const json* v = n.find("note")) {
            if (v->is_array()) {
                for (std::size_t k = 0; k < v->size(); ++k) {
                    note.freqs.push_back(
                        note_freq((*v)[k], n.sub("note") + "/" + std::to_string(k)));
                }
            } else {
                note.freqs.push_back(note_freq(*v, n.sub("note")));
            }
        }
        note.pitch = n.num("pitch", 1.0, 0.01, 100.0);
        note.duration = n.opt_num("dur", 0.0, 100000.0);
        note.gain_db = n.num("gain_db", 0.0, -96.0, 48.0);
        n.finish();
        s.notes.push_back(std::move(note));
    }
    s.times = o.integer("times", 1, 1, 10000);
    s.every = o.num("every", 0.0, 0.0, 100000.0);
    // Multiplied as doubles, so the product cannot overflow an int. 10000 times 10 notes is
    // exactly 100000 and passes; with 11 notes it is refused. A chord counts as one note.
    if (static_cast<double>(s.times) * static_cast<double>(s.notes.size()) > kMaxEvents) {
        throw Fault{o.sub("times"),
                    "would make more than " + std::to_string(kMaxEvents) + " events"};
    }
    // With every at its default of 0, all the repetitions would start at the same moment.
    if (s.times > 1 && s.every <= 0.0) {
        throw Fault{o.sub("every"), "must be above 0 when times is above 1"};
    }
    o.finish();
    return s;
}

// Reads one layer. The source is required; the rest falls back to defaults, and with none of the
// three event keys events keeps its monostate.
Layer parse_layer(const json& j, const std::string& path) {
    Obj o(j, path);
    Layer l;
    l.name = o.str("name", "");
    l.source = parse_source(o.need("source"), o.sub("source"));
    l.gain_db = o.num("gain_db", 0.0, -96.0, 48.0);
    l.start = o.num("start", 0.0, 0.0, kMaxTime);
    l.pan = o.num("pan", 0.0, -1.0, 1.0);
    l.duration = o.opt_num("duration", 0.0, kMaxTime);
    if (const json* env = o.find("envelope")) l.envelope = parse_envelope(*env, o.sub("envelope"));
    l.filters = parse_filters(o, "filters");
    l.drive = o.num("drive", 0.0, 0.0, 100.0);
    l.tremolo_rate = o.num("tremolo_rate", 0.0, 0.0, 1000.0);
    l.tremolo_depth = o.num("tremolo_depth", 0.0, 0.0, 1.0);
    l.decorrelate = o.boolean("decorrelate", false);

    const char* which = nullptr;
    // The loop goes on after a match so that a second event key is found and reported, instead of
    // one silently winning. With both repeat and scatter present, the fault points at scatter and
    // names repeat. Looking up all three also makes each of them known to finish().
    for (const char* key : {"repeat", "sequence", "scatter"}) {
        const json* v = o.find(key);
        if (v == nullptr) continue;
        if (which != nullptr) {
            throw Fault{o.sub(key), std::string("cannot be combined with ") + which};
        }
        which = key;
        const std::string kpath = o.sub(key);
        if (std::string_view(key) == "repeat") {
            Obj r(*v, kpath);
            Repeat rep;
            rep.count = r.integer("count", 1, 1, 100000);
            rep.interval = r.req_num("interval", 0.0, kMaxTime);
            rep.growth = r.num("growth", 1.0, 0.01, 100.0);
            rep.gain_step_db = r.num("gain_step_db", 0.0, -96.0, 48.0);
            rep.pitch_step = r.num("pitch_step", 1.0, 0.01, 100.0);
            rep.jitter = parse_jitter(r);
            r.finish();
            l.events = rep;
        } else if (std::string_view(key) == "sequence") {
            l.events = parse_sequence(*v, kpath);
        } else {
            Obj r(*v, kpath);
            Scatter sc;
            sc.rate = r.req_num("rate", 0.001, 10000.0);
            sc.until = r.opt_num("until", 0.0, kMaxTime);
            sc.jitter = parse_jitter(r);
            r.finish();
            l.events = sc;
        }
    }
    o.finish();
    return l;
}

Recipe parse_root(const json& j) {
    Obj o(j, "");
    Recipe r;
    r.channels = o.integer("channels", 1, 1, 2);
    r.length = o.req_num("length", 0.001, kMaxLength);
    if (const json* seed = o.find("seed")) {
        // The parser stores whole numbers without a minus sign as unsigned, so this refuses -1 and
        // 1.0 but accepts the full 64-bit range, which as_int could not return.
        if (!seed->is_number_unsigned()) throw Fault{o.sub("seed"), "must be a whole number >= 0"};
        r.seed = seed->get<std::uint64_t>();
    }
    r.peak_dbfs = o.num("peak_dbfs", -1.0, -60.0, 0.0);
    r.master_filters = parse_filters(o, "filters");
    r.variants = o.integer("variants", 1, 1, 16);
    if (const json* v = o.find("vary")) {
        Obj vy(*v, o.sub("vary"));
        r.vary_pitch = vy.num("pitch", 0.0, 0.0, 0.5);
        r.vary_gain_db = vy.num("gain_db", 0.0, 0.0, 24.0);
        vy.finish();
    }
    if (const json* v = o.find("limiter")) {
        Obj lm(*v, o.sub("limiter"));
        Limiter lim;
        lim.threshold_db = lm.num("threshold_db", lim.threshold_db, -40.0, 0.0);
        lim.release = lm.num("release", lim.release, 0.0005, 2.0);
        lm.finish();
        r.limiter = lim;
    }
    r.fade = o.num("fade", 0.0, 0.0, kMaxLength);
    // The presence test comes first because choice() without a default would make the key
    // mandatory. When it is missing, kind stays Unset and can be inferred later.
    if (o.find("kind") != nullptr) r.kind = o.choice("kind", kKinds, std::nullopt);
    if (const json* v = o.find("reverb")) {
        Obj rv(*v, o.sub("reverb"));
        Reverb rev;
        rev.type = rv.choice("type", kReverbTypes, std::optional(ReverbType::Freeverb));
        rev.decay = rv.num("decay", rev.decay, 0.05, 10.0);
        rev.reflections = rv.integer("reflections", rev.reflections, 0, 64);
        rev.room = rv.num("room", rev.room, 0.0, 1.0);
        rev.damping = rv.num("damping", rev.damping, 0.0, 1.0);
        rev.wet = rv.num("wet", rev.wet, 0.0, 1.0);
        rev.dry = rv.num("dry", rev.dry, 0.0, 1.0);
        rev.width = rv.num("width", rev.width, 0.0, 1.0);
        rev.size = rv.num("size", rev.size, 0.1, 2.0);
        rev.predelay = rv.num("predelay", rev.predelay, 0.0, 0.5);
        rv.finish();
        r.reverb = rev;
    }
    // Accepts a boolean or an object. true takes the default Loop, a crossfade of 0.25 s; false is
    // the same as leaving the key out; an object can set mode and time.
    if (const json* v = o.find("loop")) {
        const std::string lpath = o.sub("loop");
        Loop loop;
        if (v->is_boolean()) {
            if (v->get<bool>()) r.loop = loop;
        } else {
            Obj lp(*v, lpath);
            loop.mode = lp.choice("mode", kLoopModes, std::optional(LoopMode::Crossfade));
            loop.time = lp.num("time", loop.time, 0.001, kMaxTime);
            lp.finish();
            r.loop = loop;
        }
        // The overhang is folded onto the head, so it must fit inside the file.
        const std::string tpath = v->is_boolean() ? lpath : lpath + "/time";
        // The default time is tested too: "loop": true with a length of 0.4 fails, because 0.25 is
        // more than 0.2. The looser test against the whole length below matters for wrap loops.
        if (r.loop && r.loop->mode == LoopMode::Crossfade && r.loop->time > r.length / 2) {
            throw Fault{tpath, "a crossfade must not exceed half the length"};
        }
        if (r.loop && r.loop->time > r.length) throw Fault{tpath, "must not exceed the length"};
    }
    if (r.fade > r.length) throw Fault{o.sub("fade"), "must not exceed the length"};
    if (r.fade > 0.0 && r.loop) throw Fault{o.sub("fade"), "a loop has no end to fade"};
    const json& layers = array_at(o, "layers");
    if (layers.empty()) throw Fault{o.sub("layers"), "must list at least one layer"};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string lpath = o.sub("layers") + "/" + std::to_string(i);
        r.layers.push_back(parse_layer(layers[i], lpath));
        if (const auto* sc = std::get_if<Scatter>(&r.layers.back().events)) {
            // Without until, events are assumed to fill the length plus the loop's overhang, so
            // length and loop must already be read. The product is the average number of events,
            // as scatter is random: a rate of 1000 until 600 s gives 600000 and is refused. It is
            // tested here because parse_layer does not know the length.
            const double horizon = sc->until.value_or(r.length + (r.loop ? r.loop->time : 0.0));
            if (sc->rate * horizon > kMaxEvents) {
                throw Fault{lpath + "/scatter/rate",
                            "would make more than " + std::to_string(kMaxEvents) + " events"};
            }
        }
    }
    o.finish();
    return r;
}

std::string line_column(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

// Syntax errors are located by line and column, while faults in the content carry a JSON Pointer.
// The recipe is set only when parse_root returns, so a failure never leaves a half-filled one.
// Test recipe for success, not error.path, which is also empty for errors about the whole
// document.
ParseResult parse_recipe(std::string_view json_text) {
    ParseResult out;
    json doc;
    try {
        doc = json::parse(json_text);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1, while line_column expects an offset from 0; the check
        // for 0 keeps the unsigned subtraction from wrapping.
        const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        out.error = {"", "not valid JSON at " + line_column(json_text, at)};
        return out;
    }
    try {
        out.recipe = parse_root(doc);
    } catch (const Fault& f) {
        out.error = {f.path, f.reason};
    } catch (const std::exception& e) {
        out.error = {"", e.what()};
    }
    return out;
}

ParseResult load_recipe(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk, with no newline translation on Windows, so
    // positions in syntax errors match the file. An empty file still opens and is then refused by
    // the parser as invalid JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ParseResult out;
        out.error = {"", "cannot be read"};
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_recipe(text.str());
}

}  // namespace gr::sfx
