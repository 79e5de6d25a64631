/*
 * Renders one variant of a recipe to interleaved 16-bit PCM. render() derives the variant's seed,
 * pitch and layer gains, then mix_layer() expands each layer into timed events, synthesises every
 * event in its own buffer and adds it to the bus. The finished bus goes through the master
 * filters, reverb, loop folding, limiter, fade and peak normalisation, in that order, because each
 * step works on the result of the one before. Random draws come from generators seeded from the
 * recipe seed, so the number and order of draws is part of the sound: an added or moved draw
 * changes what existing recipes produce.
 */
#include "sfx/sfx_render.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "sfx/sfx_dsp.hpp"

namespace gr::sfx {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLn1000 = 6.907755278982137;  // ln(10^3): the exponent of a 60 dB fall

// One sounding of a layer, with times in seconds and gain linear. An empty gate falls back to the
// layer's duration, then to attack + hold + decay; a set freq replaces the source's own in
// render_tone and render_ring.
struct Event {
    double time = 0.0;
    std::optional<double> gate;
    std::optional<double> freq;
    double pitch = 1.0;
    double gain = 1.0;
    double pan = 0.0;
    std::uint64_t seed = 0;
};

// Amplitude decibels: 20 dB is a factor of 10, and -6 dB is about 0.501.
double db_to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Draws four numbers even when an amount is zero, so turning on one kind of jitter does not shift
// the random values the others get. The time is held at zero or later because it becomes a buffer
// offset.
void apply_jitter(Event& e, const Jitter& j, Rng& rng) {
    e.time = std::max(0.0, e.time + j.time * rng.bipolar());
    e.gain *= db_to_gain(j.gain_db * rng.bipolar());
    e.pitch *= 1.0 + j.pitch * rng.bipolar();
    e.pan += j.pan * rng.bipolar();
}

// Turns the layer's event pattern into a flat list. Jitter can leave the list out of time order,
// which does no harm since mixing only adds.
std::vector<Event> expand_events(const Layer& layer, double render_length, Rng& rng) {
    std::vector<Event> out;
    if (const auto* rep = std::get_if<Repeat>(&layer.events)) {
        // With interval 0.1 and growth 2 the events fall at 0, 0.1, 0.3 and 0.7 s after the start.
        // Jitter moves the event's copy of the time and not t, so deviations do not pile up.
        double t = layer.start;
        double interval = rep->interval;
        for (int i = 0; i < rep->count; ++i) {
            Event e;
            e.time = t;
            e.gain = db_to_gain(rep->gain_step_db * i);
            e.pitch = std::pow(rep->pitch_step, i);
            apply_jitter(e, rep->jitter, rng);
            out.push_back(e);
            t += interval;
            interval *= rep->growth;
        }
    } else if (const auto* seq = std::get_if<Sequence>(&layer.events)) {
        // At 120 bpm a beat is 0.5 s. The unit scales note times, durations and the gap between
        // passes, while layer.start stays in seconds.
        const double unit = seq->bpm ? 60.0 / *seq->bpm : 1.0;
        for (int pass = 0; pass < seq->times; ++pass) {
            for (const Note& n : seq->notes) {
                Event e;
                e.time = layer.start + (pass * seq->every + n.time) * unit;
                if (n.duration) e.gate = *n.duration * unit;
                e.pitch = n.pitch;
                e.gain = db_to_gain(n.gain_db);
                // A note without frequencies still sounds once, at the source's own pitch. A chord
                // becomes one event per frequency, all sharing time, gate, pitch and gain.
                if (n.freqs.empty()) {
                    out.push_back(e);
                }
                for (double f : n.freqs) {
                    e.freq = f;
                    out.push_back(e);
                }
            }
        }
    } else if (const auto* sc = std::get_if<Scatter>(&layer.events)) {
        // An absolute time on the render's timeline, not a span counted from layer.start.
        const double until = sc->until.value_or(render_length);
        double t = layer.start;
        while (true) {
            // Exponentially distributed gaps make a Poisson process: at rate 10 a draw of 0.5
            // gives 0.693 / 10, about 0.069 s.
            t += -std::log(1.0 - rng.uniform()) / sc->rate;
            if (t >= until) break;
            Event e;
            e.time = t;
            apply_jitter(e, sc->jitter, rng);
            out.push_back(e);
        }
    } else {
        Event e;
        e.time = layer.start;
        out.push_back(e);
    }
    // Seeds are drawn after all timing and jitter, one per event, so what a source draws while
    // rendering cannot disturb when the layer's events happen.
    for (Event& e : out) e.seed = rng.next();
    return out;
}

// Level over time for one event: attack, hold and decay until the gate, then release. It keeps a
// reference to the Envelope, which must outlive it. When breakpoints are given they decide both
// level and length, and the gate has no effect.
class EnvelopeShape {
  public:
    EnvelopeShape(const Envelope& env, double gate) : env_(env), gate_(gate) {
        // The release starts from the level actually reached, so a gate that closes in mid-attack
        // does not cause a jump.
        gate_level_ = stage(gate);
    }

    // Total sounding time. The default envelope, gated at its natural 0.301 s, lasts 0.306 s with
    // the release.
    double length() const {
        return env_.points.empty() ? gate_ + env_.release : env_.points.back().first;
    }

    double at(double t) const {
        if (!env_.points.empty()) return breakpoint(t);
        if (t < gate_) return stage(t);
        const double u = t - gate_;
        if (env_.release <= 0.0 || u >= env_.release) return 0.0;
        if (env_.curve == Curve::Linear) return gate_level_ * (1.0 - u / env_.release);
        // Exponential fall rescaled so that it lands exactly on zero at the end.
        const double e = std::exp(-kLn1000 * u / env_.release);
        // At the end of the release e is 0.001, which gives zero; at its start e is 1, which gives
        // gate_level_.
        return gate_level_ * (e - 0.001) / 0.999;
    }

  private:
    // Peels off one stage after another, making t relative to the current one. A zero attack or
    // hold fails its comparison and is skipped, so there is no division by a zero attack.
    double stage(double t) const {
        if (t < env_.attack) return t / env_.attack;
        t -= env_.attack;
        if (t < env_.hold) return 1.0;
        t -= env_.hold;
        const double s = env_.sustain;
        if (env_.decay <= 0.0) return s;
        if (env_.curve == Curve::Linear)
            return t >= env_.decay ? s : 1.0 - (1.0 - s) * t / env_.decay;
        // After one decay time 0.1% of the distance is left: with sustain 0.2 the level is 0.2 +
        // 0.8 * 0.001 = 0.2008.
        return s + (1.0 - s) * std::exp(-kLn1000 * t / env_.decay);
    }

    // Expects at least one point and ascending times. The level holds at the first and last values
    // outside the range, and two points at the same time make a jump.
    double breakpoint(double t) const {
        const auto& p = env_.points;
        if (t <= p.front().first) return p.front().second;
        for (std::size_t i = 1; i < p.size(); ++i) {
            if (t <= p[i].first) {
                const double span = p[i].first - p[i - 1].first;
                const double u = span > 0.0 ? (t - p[i - 1].first) / span : 1.0;
                return p[i - 1].second + (p[i].second - p[i - 1].second) * u;
            }
        }
        return p.back().second;
    }

    const Envelope& env_;
    double gate_;
    double gate_level_ = 0.0;
};

// PolyBLEP: subtracts the aliasing of a hard step from the naive waveforms.
double poly_blep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample. The correction runs from -1 up to 0
    // in the sample after the wrap and from 0 up to 1 in the sample before it, and is zero
    // elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

void render_tone(const ToneSource& s, const Event& e, Rng& rng, std::vector<double>& out) {
    const double base = e.freq.value_or(s.freq) * e.pitch;
    // Voices with scattered phases add in power rather than amplitude, so dividing by the square
    // root of their number keeps the loudness roughly steady.
    const double gain = 1.0 / std::sqrt(static_cast<double>(s.voices));
    const double log_from = std::log(s.sweep_from);
    const std::size_t sweep_samples = static_cast<std::size_t>(s.sweep_time * kSampleRate);
    const double vib_step = 2.0 * kPi * s.vibrato_rate / kSampleRate;
    const double vib_octaves = s.vibrato_cents / 1200.0;
    for (int v = 0; v < s.voices; ++v) {
        // Voices are spaced evenly about the centre: three voices with 20 cents of detune sit at
        // -10, 0 and +10.
        const double cents =
            s.voices > 1 ? s.detune_cents * (static_cast<double>(v) / (s.voices - 1) - 0.5) : 0.0;
        const double voice_freq = base * std::pow(2.0, cents / 1200.0);
        // A single voice starts at phase zero so that its onset is clean; a chorus of voices
        // gets scattered phases, or they would all start as one loud spike.
        double phase = s.voices > 1 ? rng.uniform() : 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double f = voice_freq;
            if (i < sweep_samples) {
                // The glide is even in octaves: with sweep_from 4 it begins two octaves up and is
                // one octave up halfway through. A zero sweep_time never gets here, so nothing is
                // divided by zero.
                f *= std::exp(log_from * (1.0 - static_cast<double>(i) / sweep_samples));
            }
            if (vib_octaves > 0.0)
                f *= std::exp2(vib_octaves * std::sin(vib_step * static_cast<double>(i)));
            // The cap keeps the tone below half the sample rate, lets a single subtraction wrap
            // the phase, and keeps the two correction zones of poly_blep from overlapping.
            const double dt = std::min(f / kSampleRate, 0.49);
            double y = 0.0;
            switch (s.wave) {
                case Wave::Sine:
                    y = std::sin(2.0 * kPi * phase);
                    break;
                case Wave::Saw:
                    y = 2.0 * phase - 1.0 - poly_blep(phase, dt);
                    break;
                case Wave::Square: {
                    y = phase < 0.5 ? 1.0 : -1.0;
                    y += poly_blep(phase, dt);
                    // The falling edge sits half a cycle after the rising one, so it takes the
                    // same correction with shifted phase and opposite sign.
                    y -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                }
                case Wave::Triangle:
                    // A triangle has corners but no jumps, so there is no step for poly_blep to
                    // correct.
                    y = 1.0 - 4.0 * std::abs(phase - 0.5);
                    break;
            }
            out[i] += y * gain;
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
    }
}

void render_ring(const RingSource& s, const Event& e, std::vector<double>& out) {
    const double base = e.freq.value_or(s.freq) * e.pitch;
    for (const Partial& p : s.partials) {
        const double f = base * p.ratio;
        // Partials near or above half the sample rate would fold back as false lower tones.
        if (f >= 0.49 * kSampleRate) continue;
        // A damped phasor turned by complex multiplication: one multiply per sample instead of
        // a sine and an exponential.
        const double w = 2.0 * kPi * f / kSampleRate;
        // Loss per sample: multiplied over decay * kSampleRate samples it comes to 0.001, which is
        // 60 dB.
        const double g = std::exp(-kLn1000 / (p.decay * kSampleRate));
        const double cr = std::cos(w) * g;
        const double ci = std::sin(w) * g;
        double zr = p.gain;
        double zi = 0.0;
        for (double& x : out) {
            // The output is the imaginary part, a sine that starts at zero, so even a loud partial
            // begins without a step.
            x += zi;
            const double nr = zr * cr - zi * ci;
            zi = zr * ci + zi * cr;
            zr = nr;
        }
    }
}

void render_nwave(const NWaveSource& s, std::vector<double>& out) {
    const double sr = kSampleRate;
    // At least one sample, so the divisions by rise hold. The default 0.00002 s is 0.88 samples
    // and becomes 1.
    const double rise = std::max(s.rise * sr, 1.0);
    const double len = s.duration * sr;
    const auto n = std::min(out.size(), static_cast<std::size_t>(std::ceil(len + rise)) + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        // The straight fall from +1 to -1, cut in by raised-cosine jumps at both shocks.
        const double ramp = 1.0 - 2.0 * std::clamp(t / len, 0.0, 1.0);
        const double in = t < rise ? 0.5 - 0.5 * std::cos(kPi * t / rise) : 1.0;
        const double u = t - len;
        const double outj = u <= 0.0 ? 1.0 : u < rise ? 0.5 + 0.5 * std::cos(kPi * u / rise) : 0.0;
        out[i] += ramp * in * outj;
    }
}

// Feeds one shared noise burst through a two-pole resonator for each mode and adds the results to
// out.
void render_modes(const ModesSource& s, const Event& e, Rng& rng, std::vector<double>& out) {
    if (out.empty()) return;
    const double base = s.freq * e.pitch;
    // The exciting burst: white noise with a falling square-law window.
    const auto nex = std::min(
        out.size(), std::max<std::size_t>(1, static_cast<std::size_t>(s.excite * kSampleRate)));
    std::vector<double> ex(nex);
    for (std::size_t i = 0; i < nex; ++i) {
        const double w = 1.0 - static_cast<double>(i) / static_cast<double>(nex);
        // A one-sample burst is a fixed unit impulse, so its strength and sign do not depend on
        // the seed.
        ex[i] = (nex == 1 ? 1.0 : rng.bipolar()) * w * w;
    }
    const double norm = 1.0 / std::sqrt(static_cast<double>(s.count));
    for (int m = 0; m < s.count; ++m) {
        // Stratified on a log scale: every mode has its own slice of the range, so none
        // coincide and the bank stays dense however the seed falls.
        const double u = s.count == 1 ? 0.0 : (m + rng.uniform()) / s.count;
        const double f = base * std::pow(s.spread, u);
        const double gain =
            rng.between(0.35, 1.0) * std::pow(10.0, s.rolloff * std::log2(f / base) / 20.0);
        // At tilt 0.6 a mode one octave up lasts about 0.66 times as long, before the random
        // factor.
        const double decay = s.decay * std::pow(base / f, s.tilt) * rng.between(0.7, 1.3);
        // Skipped only after its draws, so a pitch change that pushes high modes out of range
        // leaves the random values of the others alone.
        if (f >= 0.45 * kSampleRate) continue;
        const double w = 2.0 * kPi * f / kSampleRate;
        const double r = std::exp(-kLn1000 / (decay * kSampleRate));
        const double c1 = 2.0 * r * std::cos(w);
        const double c2 = -r * r;
        // An impulse makes this resonator ring with amplitude 1 / sin(w). Multiplying by sin(w)
        // cancels that, or low modes would far outweigh their intended gain.
        const double in_gain = std::sin(w) * gain * norm;
        double y1 = 0.0, y2 = 0.0;
        // The early exit tests two successive outputs because one tiny sample may just be a zero
        // crossing, and it waits until the burst is over.
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double x = i < nex ? ex[i] * in_gain : 0.0;
            const double y = c1 * y1 + c2 * y2 + x;
            y2 = y1;
            y1 = y;
            out[i] += y;
            // A mode that has fallen 120 dB below its start adds nothing more.
            if (i > nex && std::abs(y) < 1e-9 && std::abs(y2) < 1e-9) break;
        }
    }
}

void render_click(const ClickSource& s, std::vector<double>& out) {
    if (out.empty()) return;
    const double width = s.width * kSampleRate;
    // A shape under two samples wide cannot be drawn, so it becomes a single unit sample.
    if (s.shape == ClickShape::Impulse || width < 2.0) {
        out[0] += 1.0;
        return;
    }
    const auto n = std::min(out.size(), static_cast<std::size_t>(std::ceil(width)));
    // Pulse is half a sine cycle, one bump; Doublet is a full cycle, up and then down.
    const double cycles = s.shape == ClickShape::Doublet ? 2.0 : 1.0;
    for (std::size_t i = 0; i < n; ++i) out[i] += std::sin(cycles * kPi * i / width);
}

// Renders one event as a mono buffer of at most max_samples. The buffer length is fixed by the
// envelope before filtering, so filter ringing past that point is cut. Drive follows the envelope,
// so loud moments distort more than the decay, and gain follows drive, so changing a level leaves
// the tone colour alone.
std::vector<double> render_event(const Layer& layer, const Event& e, std::uint64_t seed,
                                 std::size_t max_samples) {
    const Envelope& env = layer.envelope;
    const double natural = env.attack + env.hold + env.decay;
    const EnvelopeShape shape(env, e.gate.value_or(layer.duration.value_or(natural)));
    const auto n =
        std::min(max_samples, static_cast<std::size_t>(std::ceil(shape.length() * kSampleRate)));
    std::vector<double> x(n, 0.0);
    Rng rng(seed);
    std::visit(
        [&](const auto& src) {
            using T = std::decay_t<decltype(src)>;
            if constexpr (std::is_same_v<T, NoiseSource>) {
                NoiseGen gen(src.color, rng.next());
                for (double& v : x) v = gen.next();
            } else if constexpr (std::is_same_v<T, ToneSource>) {
                render_tone(src, e, rng, x);
            } else if constexpr (std::is_same_v<T, ClickSource>) {
                render_click(src, x);
            } else if constexpr (std::is_same_v<T, NWaveSource>) {
                render_nwave(src, x);
            } else if constexpr (std::is_same_v<T, ModesSource>) {
                render_modes(src, e, rng, x);
            } else {
                // The remaining alternative is RingSource. A new source type without its own
                // branch lands here and fails to compile.
                render_ring(src, e, x);
            }
        },
        layer.source);
    for (std::size_t i = 0; i < n; ++i) x[i] *= shape.at(static_cast<double>(i) / kSampleRate);
    if (layer.tremolo_depth > 0.0 && layer.tremolo_rate > 0.0) {
        // Starts at full level so that each event still opens with its attack.
        const double step = 2.0 * kPi * layer.tremolo_rate / kSampleRate;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] *=
                1.0 - layer.tremolo_depth * (0.5 - 0.5 * std::cos(step * static_cast<double>(i)));
        }
    }
    FilterChain(layer.filters, e.pitch).process(x);
    if (layer.drive > 0.0) {
        // Scales the curve so that an input of 1 still comes out as 1. At drive 2 quiet material
        // rises by about 2 / 0.964, or 2.07 times.
        const double norm = 1.0 / std::tanh(layer.drive);
        for (double& v : x) v = std::tanh(layer.drive * v) * norm;
    }
    const double gain = db_to_gain(layer.gain_db) * e.gain;
    for (double& v : x) v *= gain;
    return x;
}

// What sets one variant apart: its seed, a pitch factor for every event, and a gain offset per
// layer. Variant 0 is the recipe exactly as written.
struct Variation {
    std::uint64_t seed = 0;
    double pitch = 1.0;
    // Linear factors, indexed by the layer's position in the recipe.
    std::vector<double> layer_gain;
};

Variation variation(const Recipe& r, int variant) {
    Variation v;
    v.seed = variant == 0 ? r.seed
                          : mix_seed(r.seed, 0x7A41A700ULL + static_cast<std::uint64_t>(variant));
    // Filled before the early return because mix_layer indexes it for variant 0 too.
    v.layer_gain.assign(r.layers.size(), 1.0);
    if (variant == 0) return v;
    // A separate generator, so these draws use up none of the numbers meant for the layers.
    Rng rng(mix_seed(v.seed, 0xA11));
    v.pitch = 1.0 + r.vary_pitch * rng.bipolar();
    for (double& g : v.layer_gain) g = db_to_gain(r.vary_gain_db * rng.bipolar());
    return v;
}

void mix_layer(const Layer& layer, std::size_t layer_index, const Variation& var,
               std::vector<std::vector<double>>& bus) {
    const std::size_t total = bus[0].size();
    // Each layer has its own random stream, keyed by its index. Editing one layer or appending
    // another leaves the rest as they were, while reordering layers changes their randomness.
    Rng rng(mix_seed(var.seed, layer_index));
    std::vector<Event> events = expand_events(layer, static_cast<double>(total) / kSampleRate, rng);
    for (Event& e : events) {
        e.pitch *= var.pitch;
        e.gain *= var.layer_gain[layer_index];
    }
    const bool stereo = bus.size() == 2;
    for (const Event& e : events) {
        const auto offset = static_cast<std::size_t>(std::llround(e.time * kSampleRate));
        // Events that begin past the end are dropped; those that run past it are cut to room.
        if (offset >= total) continue;
        const std::size_t room = total - offset;
        const double pan = std::clamp(layer.pan + e.pan, -1.0, 1.0);
        // Constant power, scaled so that a centred layer plays at full level in each channel.
        const double angle = (pan + 1.0) * kPi / 4.0;
        // At pan 0 both gains are 1. Hard left gives 1.414 and 0, so a fully panned layer is 3 dB
        // louder in its one channel.
        const double gains[2] = {std::numbers::sqrt2 * std::cos(angle),
                                 std::numbers::sqrt2 * std::sin(angle)};
        // The mono path leaves out the pan gains altogether.
        if (!stereo) {
            const std::vector<double> x = render_event(layer, e, e.seed, room);
            for (std::size_t i = 0; i < x.size(); ++i) bus[0][offset + i] += x[i];
            continue;
        }
        const std::vector<double> left = render_event(layer, e, e.seed, room);
        // A second render with another seed gives the right channel its own noise. Sources that
        // draw no random numbers, such as clicks and rings, come out the same in both channels.
        const std::vector<double> right =
            layer.decorrelate ? render_event(layer, e, mix_seed(e.seed, 1), room) : left;
        for (std::size_t i = 0; i < left.size(); ++i) bus[0][offset + i] += left[i] * gains[0];
        for (std::size_t i = 0; i < right.size(); ++i) bus[1][offset + i] += right[i] * gains[1];
    }
}

// Folds the material rendered past the end back onto the start so the file loops.
void fold_loop(const Loop& loop, std::size_t length, std::vector<double>& ch) {
    // The channel arrives holding length + extra samples. extra should not exceed length, or the
    // head being written would run into the tail being read.
    const std::size_t extra = ch.size() - length;
    if (loop.mode == LoopMode::Crossfade) {
        // Equal power: the head and tail are mostly uncorrelated, so amplitudes summing to one
        // would dip in loudness mid-fade.
        for (std::size_t i = 0; i < extra; ++i) {
            // At i = 0 the output is purely ch[length], the sample that naturally follows
            // ch[length - 1], so the jump from end to start is seamless.
            const double u = static_cast<double>(i) / extra * kPi / 2.0;
            ch[i] = ch[i] * std::sin(u) + ch[length + i] * std::cos(u);
        }
    } else {
        // Tails ringing past the end sound over the start, as they would in an endless
        // performance; the last quarter is faded so a tail that is still loud is not cut.
        const std::size_t fade = std::max<std::size_t>(1, extra / 4);
        for (std::size_t i = 0; i < extra; ++i) {
            const std::size_t left = extra - i;
            // With 1000 extra samples fade is 250: full level up to i = 750, then down to almost
            // nothing at i = 999.
            const double g = left >= fade ? 1.0 : 0.5 - 0.5 * std::cos(kPi * left / fade);
            ch[i] += ch[length + i] * g;
        }
    }
    ch.resize(length);
}

}  // namespace

// Variant 0 is the recipe as written. Folding comes after the reverb so that the reverb's tail
// wraps around too.
Audio render(const Recipe& r, int variant) {
    const Variation var = variation(r, variant);
    const auto length = static_cast<std::size_t>(std::llround(r.length * kSampleRate));
    // A looped sound is rendered longer than its final length, to give fold_loop material to bring
    // back to the start.
    const std::size_t extra =
        r.loop ? static_cast<std::size_t>(std::llround(r.loop->time * kSampleRate)) : 0;
    std::vector<std::vector<double>> bus(static_cast<std::size_t>(r.channels),
                                         std::vector<double>(length + extra, 0.0));
    for (std::size_t i = 0; i < r.layers.size(); ++i) mix_layer(r.layers[i], i, var, bus);
    // A new chain for each channel keeps one channel's filter state from leaking into the next.
    for (auto& ch : bus) FilterChain(r.master_filters).process(ch);
    if (r.reverb) {
        if (r.reverb->type == ReverbType::Room)
            convolution_room(*r.reverb, mix_seed(var.seed, 0x800), bus);
        else
            RoomReverb(*r.reverb).process(bus);
    }
    if (r.loop) {
        for (auto& ch : bus) fold_loop(*r.loop, length, ch);
    }
    // Runs after folding, since adding the tail to the head can create new peaks.
    if (r.limiter) limit(*r.limiter, bus);
    if (r.fade > 0.0) {
        const auto n =
            std::min(length, static_cast<std::size_t>(std::llround(r.fade * kSampleRate)));
        for (auto& ch : bus) {
            for (std::size_t i = 0; i < n; ++i) {
                // Raised cosine to exactly zero on the last sample.
                const double u = static_cast<double>(i) / std::max<std::size_t>(1, n - 1);
                // Counts back from the end: i = 0 silences the last sample, and i = n - 1 leaves
                // its sample at full level.
                ch[length - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * u);
            }
        }
    }

    // One peak over all channels, so that scaling keeps the stereo balance.
    double peak = 0.0;
    for (const auto& ch : bus) {
        for (double v : ch) peak = std::max(peak, std::abs(v));
    }
    // A silent bus has no peak to divide by and stays silent. At -1 dBFS the loudest sample
    // becomes 0.891 of full scale, or 29204.
    const double scale = peak > 0.0 ? db_to_gain(r.peak_dbfs) / peak : 0.0;
    Audio out;
    out.channels = r.channels;
    out.pcm.resize(length * bus.size());
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t c = 0; c < bus.size(); ++c) {
            // The clamp matters when peak_dbfs is above zero: the value would otherwise not fit in
            // 16 bits.
            const double v = std::clamp(std::round(bus[c][i] * scale * 32767.0), -32767.0, 32767.0);
            out.pcm[i * bus.size() + c] = static_cast<std::int16_t>(v);
        }
    }
    return out;
}

}  // namespace gr::sfx

namespace gr::sfx {

// Variants count from 0 but file tags from 1: for shot.wav, variant 0 keeps the name and variant 1
// becomes shot.v2.wav.
std::string variant_file(const std::string& first, int variant) {
    if (variant == 0) return first;
    const std::string tag = ".v" + std::to_string(variant + 1);
    const auto dot = first.rfind('.');
    const auto slash = first.find_last_of("/\\");
    // A dot before the last slash belongs to a directory and not to an extension, so a.b/shot
    // becomes a.b/shot.v2.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return first + tag;
    return first.substr(0, dot) + tag + first.substr(dot);
}

}  // namespace gr::sfx
