/*
 * Generates seeded noise and shapes sample buffers with filters, two reverbs and a peak limiter.
 * The random numbers come from Rng, so the seed fixes the noise and the room response. Filters and
 * the comb reverb carry state from sample to sample and must be fed in time order; the convolution
 * reverb instead synthesises a whole impulse response and applies it through the FFT. Channel
 * buffers are edited in place and keep their length, so a reverb tail is heard only as far as the
 * buffer reaches.
 */
#include "sfx/sfx_dsp.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <numbers>

namespace gr::sfx {

namespace {
// Natural log of 1000: exp(-kLn1000Dsp) is 1/1000 in amplitude, a fall of 60 dB.
constexpr double kLn1000Dsp = 6.907755278982137;
}  // namespace

// The state only ever steps by a constant and the mixing works on a copy. Unsigned wraparound is
// part of the algorithm, so the 64-bit type must stay.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly; the largest result is 1 - 2^-53, so
// 1.0 is never returned.
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// Derives one seed from two numbers. The arguments are treated differently, so swapping them gives
// another seed, and changing either formula changes every sound seeded through it.
std::uint64_t mix_seed(std::uint64_t a, std::uint64_t b) {
    Rng r(a * 0x100000001B3ULL ^ (b + 0x632BE59BD9B4E019ULL));
    r.next();
    return r.next();
}

// Draws exactly one white value per call whatever the colour, so the generator advances at the
// same pace for all of them.
double NoiseGen::next() {
    const double white = rng_.bipolar();
    switch (color_) {
        case NoiseColor::White:
            return white;
        case NoiseColor::Pink: {
            // Paul Kellet's economy of first-order sections approximating -3 dB/octave.
            auto& b = pink_;
            b[0] = 0.99886 * b[0] + white * 0.0555179;
            b[1] = 0.99332 * b[1] + white * 0.0750759;
            b[2] = 0.96900 * b[2] + white * 0.1538520;
            b[3] = 0.86650 * b[3] + white * 0.3104856;
            b[4] = 0.55000 * b[4] + white * 0.5329522;
            b[5] = -0.7616 * b[5] - white * 0.0168980;
            // b[6] is read before it is updated below, so it adds the white value of the previous
            // sample.
            const double out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
            b[6] = white * 0.115926;
            return out * 0.11;
        }
        case NoiseColor::Brown:
            // Leaky integration keeps the random walk from drifting away from zero.
            brown_ = (brown_ + 0.02 * white) / 1.02;
            // With white within -1 to 1 the leak holds brown_ within the same range, since (1 +
            // 0.02) / 1.02 = 1; the output therefore stays within 3.5 either way.
            return brown_ * 3.5;
    }
    return white;
}

// Sets only the coefficients and leaves z1_ and z2_ alone, so a filter can be retuned in
// mid-signal without losing its history. q is a divisor and must not be zero; gain_db matters only
// to Peaking. The clamp keeps the cutoff below half the sample rate.
void Biquad::design(FilterType type, double freq, double q, double gain_db) {
    // Audio EQ Cookbook (R. Bristow-Johnson) forms.
    freq = std::clamp(freq, 10.0, 0.49 * kSampleRate);
    const double w0 = 2.0 * std::numbers::pi * freq / kSampleRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case FilterType::Lowpass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::Highpass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::Bandpass:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::Peaking: {
            // Square root of the linear gain, because it enters both numerator and denominator: at
            // +12 dB a is about 2 and the gain at the centre is a * a, about 4.
            const double a = std::pow(10.0, gain_db / 40.0);
            b0 = 1 + alpha * a;
            b1 = -2 * cw;
            b2 = 1 - alpha * a;
            a0 = 1 + alpha / a;
            a1 = -2 * cw;
            a2 = 1 - alpha / a;
            break;
        }
    }
    // Dividing by a0 here lets process() work without it.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

FilterChain::FilterChain(const std::vector<Filter>& filters, double pitch) {
    // Each filter is taken by value, so scaling the cutoffs for pitch leaves the recipe's own
    // filters untouched.
    for (Filter f : filters) {
        if (f.track) {
            f.freq *= pitch;
            if (f.sweep_to) *f.sweep_to *= pitch;
        }
        Stage s{f, std::vector<Biquad>(static_cast<std::size_t>(f.stages))};
        for (Biquad& b : s.sections) b.design(f.type, f.freq, f.q, f.gain_db);
        stages_.push_back(std::move(s));
    }
}

// Runs the stages in series, each over the whole buffer before the next. A sweep is timed from the
// first sample of the buffer, so an event has to arrive in one call.
void FilterChain::process(std::vector<double>& samples) {
    // A swept cutoff is redesigned every few samples: smooth to the ear, cheap to compute.
    constexpr std::size_t kBlock = 16;
    for (Stage& st : stages_) {
        const Filter& f = st.spec;
        const std::size_t sweep_end =
            f.sweep_to ? static_cast<std::size_t>(f.sweep_time * kSampleRate) : 0;
        for (std::size_t i = 0; i < samples.size(); i += kBlock) {
            // The extra block guarantees a last redesign at u = 1. With sweep_end = 100 the blocks
            // start at 0, 16 ... 96, where u is 0.96, and then 112, where u is capped at 1; later
            // blocks keep that final cutoff.
            if (f.sweep_to && i <= sweep_end + kBlock) {
                const double u =
                    std::min(1.0, static_cast<double>(i) / std::max<double>(1, sweep_end));
                // Geometric sweep, equal musical intervals in equal times: from 400 Hz to 100 Hz
                // the midpoint is 200 Hz, not 250.
                const double freq = f.freq * std::pow(*f.sweep_to / f.freq, u);
                for (Biquad& b : st.sections) b.design(f.type, freq, f.q, f.gain_db);
            }
            const std::size_t end = std::min(samples.size(), i + kBlock);
            for (Biquad& b : st.sections) {
                for (std::size_t k = i; k < end; ++k) samples[k] = b.process(samples[k]);
            }
        }
    }
}

namespace {
// Delay lengths in samples at size 1; the constructor adds the right channel's spread and then
// scales them.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// room from 0 to 1 maps to a feedback of 0.7 to 0.98, which stays below 1 so that the combs die
// away. Every delay line gets at least one sample, because tick() reads the buffer before it wraps
// the position.
RoomReverb::RoomReverb(const Reverb& params)
    : params_(params), feedback_(0.7 + 0.28 * params.room), damp_(0.4 * params.damping) {
    for (int side = 0; side < 2; ++side) {
        const int spread = side == 0 ? 0 : kStereoSpread;
        for (std::size_t i = 0; i < kCombTuning.size(); ++i) {
            const auto n = static_cast<std::size_t>(
                std::max(1.0, std::round((kCombTuning[i] + spread) * params.size)));
            sides_[side].combs[i].buf.assign(n, 0.0);
        }
        for (std::size_t i = 0; i < kAllpassTuning.size(); ++i) {
            const auto n = static_cast<std::size_t>(
                std::max(1.0, std::round((kAllpassTuning[i] + spread) * params.size)));
            sides_[side].allpasses[i].buf.assign(n, 0.0);
        }
    }
}

// Advances one side by one sample; the method is const, but the side passed in changes. Each comb
// outputs its oldest sample, low-passes it through store and feeds it back with the new input, so
// highs fade faster than lows. The combs add up, while the allpasses run one after another.
double RoomReverb::tick(Side& side, double in) const {
    double out = 0.0;
    for (Comb& c : side.combs) {
        const double y = c.buf[c.pos];
        c.store = y * (1.0 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (Allpass& a : side.allpasses) {
        const double b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = b - out;
    }
    return out;
}

// All channels must be as long as the first. The delay lines keep ringing into a later call, but
// the predelay buffer is local, so its last `pre` samples are dropped.
void RoomReverb::process(std::vector<std::vector<double>>& channels) {
    if (channels.empty()) return;
    const std::size_t n = channels[0].size();
    const auto pre = static_cast<std::size_t>(params_.predelay * kSampleRate);
    // Freeverb's gains: a fixed input scale keeps the comb bank out of overflow, and the wet
    // level is scaled back up to be comparable with the dry signal.
    constexpr double kInputGain = 0.015;
    constexpr double kWetScale = 3.0;
    // width 1 makes wet2 zero and keeps the sides apart; width 0 makes both gains equal, so both
    // channels get the same wet signal.
    const double wet1 = params_.wet * kWetScale * (params_.width / 2 + 0.5);
    const double wet2 = params_.wet * kWetScale * ((1 - params_.width) / 2);
    const bool stereo = channels.size() > 1;
    std::vector<double> in(n + pre, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (const auto& ch : channels) sum += ch[i];
        // A single channel is doubled to drive the combs as hard as two identical channels would.
        in[i + pre] = sum * kInputGain * (stereo ? 1.0 : 2.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double l = tick(sides_[0], in[i]);
        if (stereo) {
            const double r = tick(sides_[1], in[i]);
            channels[0][i] = channels[0][i] * params_.dry + l * wet1 + r * wet2;
            channels[1][i] = channels[1][i] * params_.dry + r * wet1 + l * wet2;
        } else {
            // wet1 + wet2 is wet * kWetScale whatever the width, so width has no effect in mono.
            channels[0][i] = channels[0][i] * params_.dry + l * (wet1 + wet2);
        }
    }
}

void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const std::size_t n = a.size();
    // Reorders into bit-reversed index order, with j counting in reverse. For n = 8, 1 swaps with
    // 4 and 3 with 6; the test i < j makes each pair swap once instead of twice.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges transforms of half the length into ones of length len, with w stepping through the
    // roots of unity.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = 2.0 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    if (inverse) {
        for (auto& v : a) v /= static_cast<double>(n);
    }
}

// Padding to a power of two no shorter than the full result keeps the circular convolution from
// wrapping round: lengths 300 and 100 give 399 samples and a transform of 512. An empty input
// gives an empty result.
std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h) {
    if (x.empty() || h.empty()) return {};
    const std::size_t out_len = x.size() + h.size() - 1;
    std::size_t n = 1;
    while (n < out_len) n <<= 1;
    // Both real signals go into one complex transform (x real, h imaginary) and are separated
    // by symmetry: half the work of two transforms.
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < x.size(); ++i) a[i].real(x[i]);
    for (std::size_t i = 0; i < h.size(); ++i) a[i].imag(h[i]);
    fft(a, false);
    std::vector<std::complex<double>> prod(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto ak = a[k];
        // Bin -k modulo n; the mask sends k = 0 to itself instead of to n, which is out of range.
        const auto bk = std::conj(a[(n - k) & (n - 1)]);
        const auto xk = (ak + bk) * 0.5;
        const auto hk = (ak - bk) * std::complex<double>(0.0, -0.5);
        prod[k] = xk * hk;
    }
    fft(prod, true);
    std::vector<double> out(out_len);
    for (std::size_t i = 0; i < out_len; ++i) out[i] = prod[i].real();
    return out;
}

// Builds the early taps in h and the noise in a separate tail, so that their energies can be
// balanced before they are added and scaled. decay is a divisor and must be above zero.
std::vector<double> room_impulse(const Reverb& p, std::uint64_t seed) {
    Rng rng(seed);
    const double sr = kSampleRate;
    const double decay = p.decay;
    const auto len = static_cast<std::size_t>((p.predelay + decay) * sr) + 1;
    std::vector<double> h(len, 0.0);
    const double k = kLn1000Dsp / decay;  // amplitude decay rate
    // Early reflections: irregular times over the first 30 ms of a room of size 1, each a
    // short smeared tap (walls are not perfect mirrors), levels falling with their delay.
    const double early_span = 0.03 * p.size;
    for (int i = 0; i < p.reflections; ++i) {
        // Each reflection falls at random within its own slot, so the times are irregular but
        // never bunch up. At size 1 with 10 reflections, number 2 lands 7.5 to 10.5 ms after the
        // predelay.
        const double t =
            p.predelay + 0.0015 + early_span * (i + rng.uniform()) / std::max(1, p.reflections);
        // Random sign, random strength, the room's decay, and a fall with distance that starts
        // after 2.5 ms: a tap 5 ms after the predelay is halved.
        const double g = (rng.uniform() < 0.5 ? -1.0 : 1.0) * rng.between(0.35, 0.9) *
                         std::exp(-k * t) * 0.0025 / std::max(0.0025, t - p.predelay);
        const auto at = static_cast<std::size_t>(t * sr);
        constexpr double kSmear[] = {0.25, 0.5, 0.25};
        for (std::size_t j = 0; j < 3 && at + j < len; ++j) h[at + j] += g * kSmear[j];
    }
    // Late tail: Gaussian-like noise (sum of uniforms) under an exponential fall, fading in
    // as the reflections thicken; a one-pole low-pass closing over time removes the highs
    // sooner than the lows.
    const double tail_start = p.predelay + 0.004 * p.size;
    const double tail_in = 0.02 * p.size;
    double lp = 0.0;
    double tail_energy = 0.0;
    double early_energy = 0.0;
    for (double v : h) early_energy += v * v;
    std::vector<double> tail(len, 0.0);
    for (std::size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / sr;
        if (t < tail_start) continue;
        const double u = t - tail_start;
        const double ramp =
            u < tail_in ? 0.5 - 0.5 * std::cos(std::numbers::pi * u / tail_in) : 1.0;
        const double noise = (rng.bipolar() + rng.bipolar() + rng.bipolar()) / 1.732;
        // The cutoff glides from 16 kHz towards 1.2 kHz over the decay at damping 1, passing about
        // 4.4 kHz halfway; damping 0 holds it at 16 kHz.
        const double fc =
            16000.0 * std::pow(1200.0 / 16000.0, std::min(1.0, u / decay) * p.damping);
        const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / sr);
        lp += a * (noise - lp);
        tail[i] = lp * ramp * std::exp(-k * u);
        tail_energy += tail[i] * tail[i];
    }
    // The tail carries about four times the energy of the early part, as in a furnished room.
    const double tail_gain =
        early_energy > 0.0 && tail_energy > 0.0 ? std::sqrt(4.0 * early_energy / tail_energy) : 1.0;
    double total = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        h[i] += tail[i] * (p.reflections > 0 ? tail_gain : 1.0);
        total += h[i] * h[i];
    }
    // Fade the last 5 % so the response ends on zero.
    const std::size_t fade = std::max<std::size_t>(1, len / 20);
    for (std::size_t i = 0; i < fade; ++i)
        h[len - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    const double norm = total > 0.0 ? 1.0 / std::sqrt(total) : 0.0;
    for (double& v : h) v *= norm;
    return h;
}

void convolution_room(const Reverb& p, std::uint64_t seed,
                      std::vector<std::vector<double>>& channels) {
    if (channels.empty()) return;
    const std::size_t n = channels[0].size();
    std::vector<std::vector<double>> wet;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // The channel index goes into the seed, which is what makes the two responses independent.
        const std::vector<double> h = room_impulse(p, mix_seed(seed, 0x0F00 + c));
        std::vector<double> y = convolve(channels[c], h);
        // Cuts the convolution back to the input length; ringing past the end of the buffer is
        // lost.
        y.resize(n);
        wet.push_back(std::move(y));
    }
    // Wet scale: a unit-energy response keeps the room's energy equal to the dry sound's at wet 1.
    const double w1 = p.wet * (p.width / 2 + 0.5);
    const double w2 = p.wet * ((1 - p.width) / 2);
    if (channels.size() == 1) {
        for (std::size_t i = 0; i < n; ++i)
            channels[0][i] = channels[0][i] * p.dry + wet[0][i] * p.wet;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double l = wet[0][i], r = wet[1][i];
        channels[0][i] = channels[0][i] * p.dry + l * w1 + r * w2;
        channels[1][i] = channels[1][i] * p.dry + r * w1 + l * w2;
    }
}

// Works out one gain curve from the loudest channel at each sample and applies it to all, so the
// stereo balance holds. Silent or empty input returns early, before anything is divided by a
// level.
void limit(const Limiter& p, std::vector<std::vector<double>>& channels) {
    if (channels.empty() || channels[0].empty()) return;
    const std::size_t n = channels[0].size();
    std::vector<double> level(n, 0.0);
    for (const auto& ch : channels) {
        for (std::size_t i = 0; i < n; ++i) level[i] = std::max(level[i], std::abs(ch[i]));
    }
    const double peak = *std::max_element(level.begin(), level.end());
    if (peak <= 0.0) return;
    // Relative to the peak: with a peak of 0.8 and a threshold of -6 dB, thr is about 0.4 and the
    // loudest sample needs a gain of about 0.5.
    const double thr = peak * std::pow(10.0, p.threshold_db / 20.0);
    // Gain each sample needs, then its minimum over +/- the look-ahead (a sliding minimum), a
    // release back towards 1, and a moving average over the look-ahead: the average of values
    // that are each at most the need of the centre sample never exceeds that need.
    const auto look = static_cast<std::size_t>(0.001 * kSampleRate);
    std::vector<double> need(n);
    for (std::size_t i = 0; i < n; ++i) need[i] = level[i] > thr ? thr / level[i] : 1.0;
    std::vector<double> g(n);
    std::deque<std::size_t> q;  // indices with increasing need
    std::size_t next = 0;
    // An index leaves the back of the queue once a later one needs no more gain, so the front is
    // the window's minimum. next never goes back, which keeps the cost linear. The newest index
    // always stays in, so the queue is not empty when the front is read.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t hi = std::min(n - 1, i + look);
        for (; next <= hi; ++next) {
            while (!q.empty() && need[q.back()] >= need[next]) q.pop_back();
            q.push_back(next);
        }
        while (q.front() + look < i) q.pop_front();
        g[i] = need[q.front()];
    }
    const double rel = 1.0 - std::exp(-1.0 / (p.release * kSampleRate));
    // Only rises are slowed, covering about 63 % of the way to 1 in `release` seconds; a drop
    // takes effect at once.
    for (std::size_t i = 1; i < n; ++i) g[i] = std::min(g[i], g[i - 1] + (1.0 - g[i - 1]) * rel);
    std::vector<double> smooth(n);
    const std::size_t half = look / 2;
    double sum = 0.0;
    std::size_t lo = 0, hi = 0;  // window [lo, hi)
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t want_lo = i >= half ? i - half : 0;
        const std::size_t want_hi = std::min(n, i + half + 1);
        while (hi < want_hi) sum += g[hi++];
        while (lo < want_lo) sum -= g[lo++];
        // The window shrinks at both ends of the buffer, so the sum is divided by the count
        // actually inside it.
        smooth[i] = sum / static_cast<double>(hi - lo);
    }
    for (auto& ch : channels) {
        for (std::size_t i = 0; i < n; ++i) ch[i] *= smooth[i];
    }
}

}  // namespace gr::sfx
