#include "sfx/sfx_dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gr::sfx {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::uint64_t mix_seed(std::uint64_t a, std::uint64_t b) {
    Rng r(a * 0x100000001B3ULL ^ (b + 0x632BE59BD9B4E019ULL));
    r.next();
    return r.next();
}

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
            const double out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
            b[6] = white * 0.115926;
            return out * 0.11;
        }
        case NoiseColor::Brown:
            // Leaky integration keeps the random walk from drifting away from zero.
            brown_ = (brown_ + 0.02 * white) / 1.02;
            return brown_ * 3.5;
    }
    return white;
}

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
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

FilterChain::FilterChain(const std::vector<Filter>& filters, double pitch) {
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

void FilterChain::process(std::vector<double>& samples) {
    // A swept cutoff is redesigned every few samples: smooth to the ear, cheap to compute.
    constexpr std::size_t kBlock = 16;
    for (Stage& st : stages_) {
        const Filter& f = st.spec;
        const std::size_t sweep_end =
            f.sweep_to ? static_cast<std::size_t>(f.sweep_time * kSampleRate) : 0;
        for (std::size_t i = 0; i < samples.size(); i += kBlock) {
            if (f.sweep_to && i <= sweep_end + kBlock) {
                const double u =
                    std::min(1.0, static_cast<double>(i) / std::max<double>(1, sweep_end));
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
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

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

void RoomReverb::process(std::vector<std::vector<double>>& channels) {
    if (channels.empty()) return;
    const std::size_t n = channels[0].size();
    const auto pre = static_cast<std::size_t>(params_.predelay * kSampleRate);
    // Freeverb's gains: a fixed input scale keeps the comb bank out of overflow, and the wet
    // level is scaled back up to be comparable with the dry signal.
    constexpr double kInputGain = 0.015;
    constexpr double kWetScale = 3.0;
    const double wet1 = params_.wet * kWetScale * (params_.width / 2 + 0.5);
    const double wet2 = params_.wet * kWetScale * ((1 - params_.width) / 2);
    const bool stereo = channels.size() > 1;
    std::vector<double> in(n + pre, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (const auto& ch : channels) sum += ch[i];
        in[i + pre] = sum * kInputGain * (stereo ? 1.0 : 2.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double l = tick(sides_[0], in[i]);
        if (stereo) {
            const double r = tick(sides_[1], in[i]);
            channels[0][i] = channels[0][i] * params_.dry + l * wet1 + r * wet2;
            channels[1][i] = channels[1][i] * params_.dry + r * wet1 + l * wet2;
        } else {
            channels[0][i] = channels[0][i] * params_.dry + l * (wet1 + wet2);
        }
    }
}

}  // namespace gr::sfx
