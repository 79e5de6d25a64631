#pragma once
// A sound recipe: layers of sources shaped by envelopes and filters, mixed onto a master bus.
// The format is documented in tools/sfx/README.md; this is its in-memory form.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gr::sfx {

inline constexpr int kSampleRate = 44100;

enum class NoiseColor { White, Pink, Brown };
enum class Wave { Sine, Saw, Square, Triangle };
enum class ClickShape { Impulse, Pulse, Doublet };
enum class Curve { Exp, Linear };
enum class FilterType { Lowpass, Highpass, Bandpass, Peaking };

struct NoiseSource {
    NoiseColor color = NoiseColor::White;
};

struct ToneSource {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    // Pitch envelope: the tone starts at freq * sweep_from and glides exponentially to freq.
    double sweep_from = 1.0;
    double sweep_time = 0.0;
    int voices = 1;
    double detune_cents = 0.0;  // spread between the outermost voices
    // Periodic pitch wobble on top of the sweep: a warble, a trill, a singer's vibrato.
    double vibrato_rate = 0.0;
    double vibrato_cents = 0.0;  // peak deviation
};

struct ClickSource {
    ClickShape shape = ClickShape::Impulse;
    double width = 0.0005;
};

struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decay = 0.5;  // seconds to fall by 60 dB
};

// Modal resonator: the decaying partials of a struck metal part.
struct RingSource {
    double freq = 1000.0;
    std::vector<Partial> partials;
};

using Source = std::variant<NoiseSource, ToneSource, ClickSource, RingSource>;

struct Envelope {
    double attack = 0.001;
    double hold = 0.0;
    double decay = 0.3;  // exp: seconds to fall by 60 dB towards sustain; linear: to reach it
    double sustain = 0.0;
    double release = 0.005;
    Curve curve = Curve::Exp;
    // When non-empty, (time, level) breakpoints joined linearly replace the stages above.
    std::vector<std::pair<double, double>> points;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double freq = 1000.0;
    double q = 0.7071;
    double gain_db = 0.0;  // peaking only
    // Sweep: the cutoff moves exponentially from freq to sweep_to within sweep_time.
    std::optional<double> sweep_to;
    double sweep_time = 0.0;
    int stages = 1;  // identical sections in series for a steeper slope
    // The cutoff (and sweep target) is multiplied by the event's pitch factor, so that jittered
    // or stepped events move their resonances as a struck or voiced body of another size would.
    bool track = false;
};

struct Jitter {
    double time = 0.0;     // seconds, uniform +/-
    double gain_db = 0.0;  // uniform +/-
    double pitch = 0.0;    // fraction, uniform +/-
    double pan = 0.0;      // uniform +/-
};

// count events, each interval after the last; the interval is multiplied by growth each step.
struct Repeat {
    int count = 1;
    double interval = 0.1;
    double growth = 1.0;
    double gain_step_db = 0.0;
    double pitch_step = 1.0;
    Jitter jitter;
};

struct Note {
    double time = 0.0;
    std::vector<double> freqs;  // empty: the source's own pitch
    double pitch = 1.0;
    std::optional<double> duration;
    double gain_db = 0.0;
};

// Notes at times; with bpm the times and durations are in beats. The whole list plays
// `times` times, `every` apart.
struct Sequence {
    std::optional<double> bpm;
    std::vector<Note> notes;
    int times = 1;
    double every = 0.0;
};

// Random events at an average rate (a Poisson process), for rain and similar textures.
struct Scatter {
    double rate = 10.0;
    std::optional<double> until;
    Jitter jitter;
};

struct Layer {
    std::string name;
    Source source;
    double gain_db = 0.0;
    double start = 0.0;
    double pan = 0.0;
    std::optional<double> duration;
    Envelope envelope;
    std::vector<Filter> filters;
    double drive = 0.0;  // 0: clean; otherwise tanh soft clipping with this input gain
    // Periodic level dips within each event: pulses of an insect, flutter of a trill.
    double tremolo_rate = 0.0;
    double tremolo_depth = 0.0;  // 0: none; 1: the level falls to silence between pulses
    bool decorrelate = false;
    std::variant<std::monostate, Repeat, Sequence, Scatter> events;
};

struct Reverb {
    double room = 0.5;
    double damping = 0.5;
    double wet = 0.2;
    double dry = 1.0;
    double width = 1.0;
    double size = 1.0;  // scales the delay lines: below 1 is a smaller room
    double predelay = 0.0;
};

enum class LoopMode { Crossfade, Wrap };

struct Loop {
    LoopMode mode = LoopMode::Crossfade;
    double time = 0.25;
};

struct Recipe {
    int channels = 1;
    double length = 1.0;
    std::uint64_t seed = 1;
    double peak_dbfs = -1.0;
    std::vector<Filter> master_filters;
    std::optional<Reverb> reverb;
    std::optional<Loop> loop;
    std::vector<Layer> layers;
};

struct RecipeError {
    std::string path;  // JSON Pointer of the offending value; "" for the whole document
    std::string reason;
};

struct ParseResult {
    std::optional<Recipe> recipe;
    RecipeError error;
};

// Never throws: every fault comes back as a RecipeError.
ParseResult parse_recipe(std::string_view json_text);
ParseResult load_recipe(const std::filesystem::path& file);

}  // namespace gr::sfx
