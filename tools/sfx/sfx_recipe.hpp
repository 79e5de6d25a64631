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

// A supersonic bullet's bow shock as heard beside its path: a jump up, a straight fall through
// zero to the same depth, and a jump back, `duration` long; each jump takes `rise`.
struct NWaveSource {
    double duration = 0.0004;
    double rise = 0.00002;
};

// A struck metal part: a short noise burst rings a bank of `count` inharmonic modes spread
// (seeded, stratified on a log scale) from freq to freq * spread. Mode gains fall by `rolloff`
// dB per octave; decays are `decay` at the lowest mode and shorter above it, by (f0/f)^tilt.
struct ModesSource {
    double freq = 1000.0;
    int count = 16;
    double spread = 6.0;
    double decay = 0.08;
    double tilt = 0.6;
    double rolloff = -3.0;
    double excite = 0.001;  // length of the exciting noise burst, seconds
};

using Source =
    std::variant<NoiseSource, ToneSource, ClickSource, RingSource, NWaveSource, ModesSource>;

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

enum class ReverbType { Freeverb, Room };

struct Reverb {
    // Freeverb: the comb-and-allpass room of old recipes. Room: convolution with an impulse
    // response synthesised from the seed: early reflections and a dense noise tail whose highs
    // die faster, so it has no modes of its own to ring at.
    ReverbType type = ReverbType::Freeverb;
    double decay = 0.8;    // room only: seconds for the tail to fall 60 dB
    int reflections = 12;  // room only: early reflections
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

// Peak limiter on the master bus before normalisation: peaks more than threshold_db above the
// body are held down (1 ms look-ahead, release in seconds), so the body gains loudness.
struct Limiter {
    double threshold_db = -6.0;  // relative to the bus peak
    double release = 0.04;
};

// What the sound gate checks a sound against (see README); empty: inferred from the name.
enum class SoundKind { Unset, Shot, Mechanical, Impact, Loop, Other };

struct Recipe {
    int channels = 1;
    // Seeded variants: variant 0 is the recipe's own seed; variant k draws its randomness from
    // a seed derived from it and shifts pitch and layer gains by up to vary_pitch / vary_gain_db.
    int variants = 1;
    double vary_pitch = 0.0;
    double vary_gain_db = 0.0;
    std::optional<Limiter> limiter;
    double fade = 0.0;  // final fade-out, seconds (one-shots only)
    SoundKind kind = SoundKind::Unset;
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
