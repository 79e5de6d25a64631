/*
 * Turns a 16-bit WAV into figures and the figures into broken rules. read_wav16 parses the file
 * into Audio, and measure derives levels, onset, band shares and ringing from the samples. It then
 * hands its mono mix to measure_voice, which adds the figures on timbre, tail and echoes. check
 * compares those figures with the limits for a SoundKind, which kind_of can work out from a recipe
 * and a name. The remaining functions compare sounds with each other, from their figures or sample
 * by sample. No state is kept between calls, and times and frequencies are reckoned at
 * kSampleRate.
 */
#include "sfx/sfx_measure.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "sfx/sfx_dsp.hpp"
#include "sfx/sfx_voices.hpp"

namespace gr::sfx {
namespace {

// Full scale for 16-bit samples. The most negative sample, -32768, lies just beyond it, so a level
// can come out a hair above 0 dBFS.
constexpr double kFull = 32767.0;

// Silence has no logarithm, so zero maps to -200 dB, a finite floor that can still be compared,
// passed to std::max and printed.
double to_db(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

// Little-endian read without a bounds check: the caller must know that at + 3 lies inside b. The
// top byte is widened to unsigned before the shift, because shifting it as an int could run into
// the sign bit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Averages the channels and scales to about -1..1. Parts in opposite phase cancel here, which is
// why measure takes peak, offset and loop join from the separate channels instead.
std::vector<double> mono(const Audio& a) {
    const std::size_t n = a.frames();
    std::vector<double> m(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < a.channels; ++c) m[i] += a.pcm[i * a.channels + c];
        m[i] /= a.channels * kFull;
    }
    return m;
}

std::vector<double> highpass400(std::vector<double> x) {
    // Fourth-order Butterworth: two sections with the poles' own Q.
    for (double q : {0.5412, 1.3066}) {
        Biquad b;
        b.design(FilterType::Highpass, 400.0, q, 0.0);
        for (double& v : x) v = b.process(v);
    }
    return x;
}

// Sum of squares, not a mean, so only spans of equal length compare directly. The end is clamped
// to the signal, and an empty or inverted span gives 0.
double energy(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double e = 0.0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) e += x[i] * x[i];
    return e;
}

// Welch-averaged power spectrum of x[from, to) with Hann windows of n samples, half overlap.
// Each frame is normalised to unit power before it is averaged, so that a decaying tail counts
// every frame alike (otherwise its first frames decide alone and the average stays as rough as
// one periodogram); frames more than 50 dB below the loudest are left out.
std::vector<double> welch(const std::vector<double>& x, std::size_t from, std::size_t to,
                          std::size_t n) {
    // If the span is shorter than n no frame fits and this comes back all zero. The sum is not
    // divided by the number of frames either, so only ratios between bins mean anything.
    std::vector<double> p(n / 2 + 1, 0.0);
    std::vector<std::complex<double>> buf(n);
    std::vector<std::vector<double>> frames;
    std::vector<double> powers;
    for (std::size_t at = from; at + n <= to; at += n / 2) {
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (n - 1));
            buf[i] = {x[at + i] * w, 0.0};
        }
        fft(buf, false);
        std::vector<double> f(p.size());
        double sum = 0.0;
        for (std::size_t k = 0; k < p.size(); ++k) sum += f[k] = std::norm(buf[k]);
        frames.push_back(std::move(f));
        powers.push_back(sum);
    }
    const double top = powers.empty() ? 0.0 : *std::max_element(powers.begin(), powers.end());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // 1e-5 in power is the 50 dB limit. The test for zero comes first because a silent frame
        // would otherwise be divided by its own zero power.
        if (powers[i] <= 0.0 || powers[i] < top * 1e-5) continue;
        for (std::size_t k = 0; k < p.size(); ++k) p[k] += frames[i][k] / powers[i];
    }
    return p;
}

// Runs the high-pass and low-pass pair twice for steeper skirts. The filters are declared inside
// the loop, so the second pass does not inherit state from the end of the first.
std::vector<double> band2to8k(std::vector<double> x) {
    for (int s = 0; s < 2; ++s) {
        Biquad hp, lp;
        hp.design(FilterType::Highpass, 2000.0, 0.7071, 0.0);
        lp.design(FilterType::Lowpass, 8000.0, 0.7071, 0.0);
        for (double& v : x) v = lp.process(hp.process(v));
    }
    return x;
}

// Power spectrum of x[from, to) through a Hann window over the whole span, zero-padded to a
// power of two; bin k is k * sr / size Hz.
std::vector<double> hann_power(const std::vector<double>& x, std::size_t from, std::size_t to,
                               std::size_t& size) {
    const std::size_t len = to > from ? to - from : 0;
    // At least twice the span, so that the bins lie closer together: 4800 samples need 9600 and
    // get 16384. An empty span still gives size 2, which keeps the caller's division by size
    // valid.
    size = 1;
    while (size < 2 * std::max<std::size_t>(len, 1)) size <<= 1;
    std::vector<std::complex<double>> buf(size);
    for (std::size_t i = 0; i < len; ++i) {
        const double w =
            len > 1 ? 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (len - 1)) : 1.0;
        // Reads x without a check, so to must not exceed x.size(). The entries after len stay zero
        // and form the padding.
        buf[i] = {x[from + i] * w, 0.0};
    }
    fft(buf, false);
    std::vector<double> p(size / 2 + 1);
    for (std::size_t k = 0; k < p.size(); ++k) p[k] = std::norm(buf[k]);
    return p;
}

// The voice figures of Figures (see there).
void measure_voice(const std::vector<double>& m, Figures& f) {
    const double sr = kSampleRate;
    const std::size_t n = m.size();
    double peak = 0.0;
    for (double v : m) peak = std::max(peak, std::abs(v));
    // The threshold is 1 % of the peak, 40 dB down, so this onset can fall earlier than the one in
    // measure, which waits for 10 %. In silence the comparison holds for every sample, the scan
    // reaches n, and the function returns with the voice figures untouched.
    std::size_t onset = 0;
    while (onset < n && std::abs(m[onset]) <= 0.01 * peak) ++onset;
    if (onset >= n) return;
    f.voice_onset_ms = 1000.0 * static_cast<double>(onset) / sr;
    const std::size_t end = std::min(n, onset + static_cast<std::size_t>(0.1 * sr));
    const double e = energy(m, onset, end);
    // Mean power over the samples actually present, so a sound shorter than 100 ms is not marked
    // down for the missing part.
    f.voice_rms_dbfs = e > 0.0 ? 10.0 * std::log10(e / static_cast<double>(end - onset)) : -200.0;
    std::size_t size = 0;
    const std::vector<double> p = hann_power(m, onset, end, size);
    const double hz_per_bin = sr / static_cast<double>(size);
    double total = 0.0, low = 0.0, weighted = 0.0;
    std::array<double, kThirdOctaves> bands{};
    // Lower edge of band 0, a sixth of an octave under its centre: 49.6 Hz becomes about 44.2 Hz.
    const double lo_edge = third_octave_hz(0) * std::pow(2.0, -1.0 / 6.0);
    // Starts at bin 1 so that a constant offset counts neither in the total nor in the centroid.
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double hz = static_cast<double>(k) * hz_per_bin;
        total += p[k];
        weighted += p[k] * hz;
        if (hz < 200.0) low += p[k];
        if (hz < lo_edge) continue;
        // Three bands to the octave, counted from the lower edge. For 1000 Hz, log2(1000 / 44.2)
        // is 4.5, times 3 is 13.5, so it lands in band 13, the one centred on 1000 Hz. Bins under
        // the edge were skipped above, as they would give a negative index.
        const int b = static_cast<int>(std::floor(3.0 * std::log2(hz / lo_edge)));
        if (b < kThirdOctaves) bands[static_cast<std::size_t>(b)] += p[k];
    }
    // The bands are related to their own sum rather than to total, which also holds power outside
    // them. third_db therefore describes the shape of the spectrum, whatever the loudness.
    double in_bands = 0.0;
    for (double b : bands) in_bands += b;
    if (total > 0.0) {
        f.low200 = low / total;
        f.voice_centroid_hz = weighted / total;
    }
    for (std::size_t b = 0; b < bands.size(); ++b)
        f.third_db[b] =
            in_bands > 0.0 && bands[b] > 0.0 ? 10.0 * std::log10(bands[b] / in_bands) : -200.0;

    // The hiss after the report: above 2 kHz, 150-650 ms after the onset.
    {
        // The whole signal is filtered, not just the window, so the filter's start-up falls at the
        // beginning of the file and not inside the stretch being measured.
        std::vector<double> hi = m;
        for (double q : {0.5412, 1.3066}) {
            Biquad b;
            b.design(FilterType::Highpass, 2000.0, q, 0.0);
            for (double& v : hi) v = b.process(v);
        }
        const std::size_t from = onset + static_cast<std::size_t>(0.15 * sr);
        const std::size_t to = std::min(n, onset + static_cast<std::size_t>(0.65 * sr));
        if (to > from && e > 0.0) {
            // Both sides are mean powers, since the windows differ in length: the hiss per sample
            // against the unfiltered first 100 ms per sample. If the sound ends within 150 ms of
            // its onset, hiss_db keeps its initial value.
            const double eh = energy(hi, from, to) / static_cast<double>(to - from);
            f.hiss_db =
                eh > 0.0 ? 10.0 * std::log10(eh * static_cast<double>(end - onset) / e) : -200.0;
        }
    }

    // The tail in 10 ms frames.
    const auto frame = static_cast<std::size_t>(0.01 * sr);
    // Energy per frame in dB, not divided by the frame length. That is enough because the code
    // below uses only differences between frames.
    std::vector<double> level;
    for (std::size_t at = onset; at + frame <= n; at += frame) {
        const double fe = energy(m, at, at + frame);
        level.push_back(fe > 0.0 ? 10.0 * std::log10(fe) : -200.0);
    }
    if (!level.empty()) {
        const double top = *std::max_element(level.begin(), level.end());
        std::size_t last = 0;
        for (std::size_t i = 0; i < level.size(); ++i)
            if (level[i] >= top - 40.0) last = i;
        // Counts up to the last frame within 40 dB of the loudest, quieter gaps included: if that
        // is frame 37, the reach is 380 ms.
        f.reach_ms = 10.0 * static_cast<double>(last + 1);
        // Echoes on the level smoothed over 50 ms, so that the grain of a noisy tail does not
        // count: each rises 6 dB over the lowest point since the one before.
        std::vector<double> smooth(level.size(), -200.0);
        for (std::size_t i = 0; i < level.size(); ++i) {
            double sum = 0.0;
            int count = 0;
            for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j < level.size(); ++j, ++count)
                sum += std::pow(10.0, level[j] / 10.0);
            // The mean is taken in power and then turned back into dB. At either end of the tail
            // fewer than five frames exist, hence the division by count.
            smooth[i] = sum > 0.0 ? 10.0 * std::log10(sum / count) : -200.0;
        }
        // Higher than any level that occurs, so the first frame examined becomes the trough.
        double trough = 200.0;
        bool rising = false;
        // Begins 250 ms after the onset, so the direct sound is not taken for an echo, and stops
        // at the last frame within 40 dB of the top. Starting at 25 also keeps smooth[i - 1] in
        // range.
        for (std::size_t i = 25; i <= last && i < smooth.size(); ++i) {
            trough = std::min(trough, smooth[i]);
            // With a trough of -50 dB, a frame at -43 dB counts as an echo, since it is above -44.
            // The rising flag then stops the following frames of the same swell from being counted
            // again.
            if (!rising && smooth[i] >= trough + 6.0) {
                ++f.echoes;
                rising = true;
            }
            // The echo has peaked once the level falls again; look for the next trough.
            if (rising && smooth[i] < smooth[i - 1] - 1.0) {
                rising = false;
                trough = smooth[i];
            }
        }
    }
    const std::size_t tail_from = onset + static_cast<std::size_t>(0.3 * sr);
    // Needs more than 1024 samples beyond the 300 ms mark; with less, tail_centroid_hz keeps its
    // initial value.
    if (tail_from + 1024 < n) {
        std::size_t tsize = 0;
        const std::vector<double> tp = hann_power(m, tail_from, n, tsize);
        double tt = 0.0, tw = 0.0;
        for (std::size_t k = 1; k < tp.size(); ++k) {
            tt += tp[k];
            tw += tp[k] * static_cast<double>(k) * sr / static_cast<double>(tsize);
        }
        f.tail_centroid_hz = tt > 0.0 ? tw / tt : 0.0;
    }

    // The ring of a struck part: 2-8 kHz in 1 ms frames, from the loudest to 30 dB below it.
    const std::vector<double> ring = band2to8k(m);
    const auto ms = static_cast<std::size_t>(0.001 * sr);
    std::vector<double> env;
    for (std::size_t at = 0; at + ms <= n; at += ms) env.push_back(energy(ring, at, at + ms));
    if (!env.empty()) {
        const auto top = std::max_element(env.begin(), env.end());
        // 1e-3 in energy is 30 dB. If the level never falls that far, the search returns the end,
        // and the ring is counted up to the last frame. One frame is 1 ms, so the distance is
        // already in milliseconds.
        auto below = std::find_if(top, env.end(), [&](double v) { return v < *top * 1e-3; });
        f.ring_ms = static_cast<double>(below - top);
    }
}

}  // namespace

// Band 13 is centred on 1000 Hz and three steps make an octave: band 10 is 500 Hz, band 16 is 2000
// Hz.
double third_octave_hz(int band) {
    return 1000.0 * std::pow(2.0, static_cast<double>(band - 13) / 3.0);
}

// RMS of the differences between bands, so a steady 3 dB in each band gives 3. Levels under -60 dB
// are raised to -60 first; otherwise an empty band at -200 would outweigh the others.
double voice_distance_db(const Figures& a, const Figures& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.third_db.size(); ++i) {
        const double d = std::max(a.third_db[i], -60.0) - std::max(b.third_db[i], -60.0);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(a.third_db.size()));
}

// Failure is reported through the error text, not by an exception from the parser. The file's rate
// is returned but not checked here. measure reckons with kSampleRate, so a caller has to compare
// the two for the times and frequencies to hold.
WavRead read_wav16(const std::filesystem::path& file) {
    WavRead out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot be read";
        return out;
    }
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        out.error = "not a RIFF/WAVE file";
        return out;
    }
    int channels = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        const std::size_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // Checked before the body is touched, because le16 and le32 do no checking of their own.
        if (body + size > b.size()) {
            out.error = "chunk '" + id + "' runs past the end of the file";
            return out;
        }
        if (id == "fmt " && size >= 16) {
            format = le16(b, body);
            channels = le16(b, body + 2);
            out.sample_rate = static_cast<int>(le32(b, body + 4));
            bits = le16(b, body + 14);
        } else if (id == "data") {
            // format is still 0 until a fmt chunk has been read, so a data chunk that comes before
            // it is refused here as well. Format 1 is plain PCM.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2) {
                out.error = "not 16-bit PCM mono or stereo";
                return out;
            }
            Audio a;
            a.channels = channels;
            // An odd byte at the end of the chunk is dropped by the division.
            a.pcm.resize(size / 2);
            for (std::size_t i = 0; i < a.pcm.size(); ++i)
                a.pcm[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
            out.audio = std::move(a);
            return out;
        }
        // RIFF chunks are padded to an even length, and the pad byte is not part of size. A 5-byte
        // body at 44 is followed by a chunk at 50; without the extra byte, every later id would be
        // read one byte off.
        at = body + size + (size & 1);
    }
    out.error = "no data chunk";
    return out;
}

// Works in two domains: levels, offset, ending and loop join come from the raw channels, the rest
// from the mono mix. An empty sound returns at once with only its length set, so the divisions by
// n below are sound.
Figures measure(const Audio& a) {
    Figures f;
    const std::size_t n = a.frames();
    const double sr = kSampleRate;
    f.length_ms = 1000.0 * static_cast<double>(n) / sr;
    if (n == 0) return f;

    double peak = 0.0, sum2 = 0.0;
    // 0.1 dB below full scale comes to 32391. Each channel's samples are counted separately, so
    // one loud stereo frame can add two.
    const int clip_level = static_cast<int>(std::floor(kFull * std::pow(10.0, -0.1 / 20.0)));
    for (std::int16_t s : a.pcm) {
        const int v = std::abs(static_cast<int>(s));
        peak = std::max(peak, static_cast<double>(v));
        sum2 += static_cast<double>(v) * v;
        if (v >= clip_level) ++f.clipped;
    }
    f.peak_dbfs = to_db(peak / kFull);
    f.rms_dbfs = to_db(std::sqrt(sum2 / static_cast<double>(a.pcm.size())) / kFull);
    // First frame in which any channel reaches 10 % of the peak, 20 dB down. For a silent file the
    // threshold is 0 and the onset is 0.
    std::size_t onset = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bool hit = false;
        for (int c = 0; c < a.channels; ++c)
            hit = hit || std::abs(a.pcm[i * a.channels + c]) >= peak * 0.1;
        if (hit) {
            onset = i;
            break;
        }
    }
    f.onset_ms = 1000.0 * static_cast<double>(onset) / sr;
    for (int c = 0; c < a.channels; ++c) {
        double mean = 0.0;
        for (std::size_t i = 0; i < n; ++i) mean += a.pcm[i * a.channels + c];
        mean /= static_cast<double>(n) * kFull;
        // The worst channel decides, as it does for last_dbfs and join_jump; averaging could hide
        // an offset on one side.
        f.dc_dbfs = std::max(f.dc_dbfs, to_db(std::abs(mean)));
        // The end: the RMS level of the last 10 ms (a tail cut while still audible clicks).
        const std::size_t end = std::min<std::size_t>(n, static_cast<std::size_t>(0.01 * sr) + 1);
        double e2 = 0.0;
        for (std::size_t i = n - end; i < n; ++i) {
            const double v = a.pcm[i * a.channels + c] / kFull;
            e2 += v * v;
        }
        f.last_dbfs = std::max(f.last_dbfs, to_db(std::sqrt(e2 / static_cast<double>(end))));
        // The join of a loop: the step from the last sample to the first against the RMS step
        // of the 50 ms either side of it.
        const std::size_t span = std::min<std::size_t>(n / 2, static_cast<std::size_t>(0.05 * sr));
        double d2 = 0.0;
        int count = 0;
        for (std::size_t i = 1; i < span; ++i) {
            const double head = a.pcm[i * a.channels + c] - a.pcm[(i - 1) * a.channels + c];
            const double tail =
                a.pcm[(n - i) * a.channels + c] - a.pcm[(n - i - 1) * a.channels + c];
            d2 += head * head + tail * tail;
            count += 2;
        }
        const double typical = count > 0 ? std::sqrt(d2 / count) : 0.0;
        const double jump =
            std::abs(static_cast<double>(a.pcm[c]) - a.pcm[(n - 1) * a.channels + c]);
        // A step of one unit or less counts as no jump, and the divisor is at least 1, so a silent
        // or very quiet loop neither divides by zero nor gets a huge ratio. A jump of 300 against
        // a typical step of 50 gives 6.
        f.join_jump = std::max(f.join_jump, jump <= 1.0 ? 0.0 : jump / std::max(typical, 1.0));
    }

    // The first 100 ms from the onset.
    const std::vector<double> m = mono(a);
    const auto win = static_cast<std::size_t>(0.1 * sr);
    const std::size_t end = std::min(n, onset + win);
    // The size follows from the 100 ms window and not from what is left of the sound, so bins have
    // the same spacing for short files; missing samples stay zero.
    std::size_t nfft = 1;
    while (nfft < win) nfft <<= 1;
    std::vector<std::complex<double>> spec(nfft);
    for (std::size_t i = onset; i < end; ++i) spec[i - onset] = {m[i], 0.0};
    fft(spec, false);
    double total = 0.0, weighted = 0.0, sub100 = 0.0, above2k = 0.0;
    double band[5] = {0, 0, 0, 0, 0};
    // Each edge belongs to the band above it: 1000 Hz passes 200 and 800 and lands in band 2, and
    // exactly 2000 Hz lands in band 3. From 6000 Hz up it is band 4.
    constexpr double kEdges[4] = {200, 800, 2000, 6000};
    for (std::size_t k = 1; k <= nfft / 2; ++k) {
        const double hz = static_cast<double>(k) * sr / static_cast<double>(nfft);
        const double p = std::norm(spec[k]);
        total += p;
        weighted += p * hz;
        if (hz < 100) sub100 += p;
        if (hz >= 2000) above2k += p;
        int b = 0;
        while (b < 4 && hz >= kEdges[b]) ++b;
        band[b] += p;
    }
    if (total > 0.0) {
        // Shares of the total, adding up to 1, so they do not depend on loudness.
        for (int b = 0; b < 5; ++b) f.band[b] = band[b] / total;
        f.sub100 = sub100 / total;
        f.above2k = above2k / total;
        f.centroid_hz = weighted / total;
    }
    const double e_all = energy(m, onset, end);
    // Filters the whole mix and then sums the same window as e_all, so the ratio compares like
    // with like. Losing half the energy reads as 3 dB.
    const double e_hp = energy(highpass400(m), onset, end);
    f.hp400_loss_db = e_all > 0.0 && e_hp > 0.0 ? 10.0 * std::log10(e_all / e_hp) : 0.0;

    // Blast: the 300 Hz-6 kHz band in 1 ms frames, first to last frame within 10 dB of the
    // loudest (the room's tail stays below that).
    std::vector<double> bp = m;
    for (int s = 0; s < 2; ++s) {
        Biquad hp, lp;
        hp.design(FilterType::Highpass, 300.0, 0.7071, 0.0);
        lp.design(FilterType::Lowpass, 6000.0, 0.7071, 0.0);
        for (double& v : bp) v = lp.process(hp.process(v));
    }
    const auto frame = static_cast<std::size_t>(0.001 * sr);
    std::vector<double> env;
    for (std::size_t at = 0; at + frame <= n; at += frame)
        env.push_back(energy(bp, at, at + frame));
    if (!env.empty()) {
        const double top = *std::max_element(env.begin(), env.end());
        if (top > 0.0) {
            std::size_t first = env.size(), last = 0;
            for (std::size_t i = 0; i < env.size(); ++i) {
                if (env[i] >= top * 0.1) {
                    first = std::min(first, i);
                    last = i;
                }
            }
            // Inclusive of both ends and of any dip between them: first frame 5 and last frame 12
            // give 8 ms.
            f.blast_ms = first < env.size() ? static_cast<double>(last - first + 1) : 0.0;
        }
    }

    // Ringing: a fixed tone of the room stands out of the tail's spectrum as a narrow peak.
    const std::size_t tail_from = onset + static_cast<std::size_t>(0.15 * sr);
    const std::size_t tail_to = std::min(n, tail_from + static_cast<std::size_t>(1.0 * sr));
    constexpr std::size_t kWelch = 8192;
    // Wants more than two full Welch frames of tail, and tail energy above -70 dB relative to the
    // first 100 ms. Otherwise tail_tone_db keeps its initial value. The length test also covers a
    // tail that would start beyond the end of the file.
    if (tail_to > tail_from + 2 * kWelch && energy(m, tail_from, tail_to) > 1e-7 * e_all) {
        const std::vector<double> p = welch(m, tail_from, tail_to, kWelch);
        const auto bin = [&](double hz) { return static_cast<std::size_t>(hz * kWelch / sr); };
        double worst = 0.0;
        constexpr std::size_t kSide = 64;
        // Starting no lower than kSide keeps k - kSide from wrapping below zero, and the second
        // condition keeps the upper neighbours inside p.
        for (std::size_t k = std::max(bin(400), kSide); k < bin(12000) && k + kSide < p.size();
             ++k) {
            std::vector<double> around(p.begin() + static_cast<long>(k - kSide),
                                       p.begin() + static_cast<long>(k + kSide + 1));
            std::nth_element(around.begin(), around.begin() + kSide, around.end());
            // Median of the 129 bins centred on k. A narrow peak hardly moves it, whereas it would
            // lift a mean; a bin with 100 times the median power stands out by 20 dB.
            const double med = around[kSide];
            if (med > 0.0) worst = std::max(worst, 10.0 * std::log10(p[k] / med));
        }
        f.tail_tone_db = worst;
    }
    measure_voice(m, f);
    return f;
}

// Returns one entry per broken rule, and an empty list when the sound passes. Clipping and DC
// offset apply to all kinds, the others depend on kind.
std::vector<Rule> check(const Figures& f, SoundKind kind) {
    std::vector<Rule> out;
    if (f.clipped > 0)
        out.push_back(
            {"clipping", std::to_string(f.clipped) + " samples at -0.1 dBFS or above", "none"});
    if (f.dc_dbfs > kMaxDcDbfs)
        out.push_back({"DC offset", fixed(f.dc_dbfs, 1) + " dBFS",
                       "at most " + fixed(kMaxDcDbfs, 0) + " dBFS"});
    // A loop is judged by its join and not by its ending, because it is meant to run on into its
    // own start and need not fade.
    if (kind == SoundKind::Loop) {
        if (f.join_jump > kMaxJoinJump)
            out.push_back({"loop join", "jump " + fixed(f.join_jump, 1) + "x the typical step",
                           "at most " + fixed(kMaxJoinJump, 0) + "x"});
    } else if (f.last_dbfs > kMaxLastDbfs) {
        out.push_back({"no fade", "last 10 ms at " + fixed(f.last_dbfs, 1) + " dBFS RMS",
                       "at most " + fixed(kMaxLastDbfs, 0) + " dBFS"});
    }
    if ((kind == SoundKind::Shot || kind == SoundKind::Mechanical || kind == SoundKind::Impact) &&
        f.onset_ms > kMaxOnsetMs)
        out.push_back({"late onset", fixed(f.onset_ms, 1) + " ms",
                       "at most " + fixed(kMaxOnsetMs, 0) + " ms"});
    if (kind == SoundKind::Shot) {
        if (f.above2k < kShotMinAbove2k || f.above2k > kShotMaxAbove2k)
            out.push_back({"shot energy above 2 kHz", fixed(100 * f.above2k, 1) + " %",
                           fixed(100 * kShotMinAbove2k, 0) + " to " +
                               fixed(100 * kShotMaxAbove2k, 0) + " %"});
        if (f.hp400_loss_db > kShotMaxHp400LossDb)
            out.push_back({"shot through a 400 Hz high-pass",
                           "loses " + fixed(f.hp400_loss_db, 1) + " dB",
                           "at most " + fixed(kShotMaxHp400LossDb, 0) + " dB"});
    }
    if (kind == SoundKind::Impact && (f.ring_ms < kImpactMinRingMs || f.ring_ms > kImpactMaxRingMs))
        out.push_back({"impact ring", "2-8 kHz falls 30 dB in " + fixed(f.ring_ms, 0) + " ms",
                       fixed(kImpactMinRingMs, 0) + " to " + fixed(kImpactMaxRingMs, 0) + " ms"});
    return out;
}

// An explicit kind wins, except that Mechanical may still become Impact. For Unset, the loop flag
// is tested before the name, so a looping recipe called shot_x is a Loop. The prefix must stand at
// the very start of stem.
SoundKind kind_of(const Recipe& r, const std::string& stem) {
    // A mechanism sound named after a steel part striking (slide, pump, lever, bolt, hammer) is
    // an impact, whether its recipe says mechanical or nothing.
    SoundKind k = r.kind;
    if (k == SoundKind::Unset) {
        if (r.loop) return SoundKind::Loop;
        if (stem.rfind("shot_", 0) == 0) return SoundKind::Shot;
        k = SoundKind::Mechanical;
    }
    return k == SoundKind::Mechanical && is_impact(stem) ? SoundKind::Impact : k;
}

const char* kind_name(SoundKind k) {
    switch (k) {
        case SoundKind::Shot:
            return "shot";
        case SoundKind::Mechanical:
            return "mechanical";
        case SoundKind::Impact:
            return "impact";
        case SoundKind::Loop:
            return "loop";
        case SoundKind::Other:
        case SoundKind::Unset:
            break;
    }
    return "other";
}

// Energy of a - b relative to a, so the order of arguments matters: b at half of a's amplitude
// gives -6 dB. The shorter one is padded with silence. Samples are paired by index, so both need
// the same channel layout.
double difference_db(const Audio& a, const Audio& b) {
    const std::size_t n = std::max(a.pcm.size(), b.pcm.size());
    double ea = 0.0, ed = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = i < a.pcm.size() ? a.pcm[i] : 0.0;
        const double y = i < b.pcm.size() ? b.pcm[i] : 0.0;
        ea += x * x;
        ed += (x - y) * (x - y);
    }
    // Identical sounds, two silent ones included, return here; the 200 below is left for a silent
    // a against a b that is not.
    if (ed == 0.0) return -200.0;
    return ea > 0.0 ? 10.0 * std::log10(ed / ea) : 200.0;
}

// Finds the band in which the two groups lie furthest apart without overlapping. If a spans -10 to
// -8 dB and b spans -5 to -3, the gap is 3 dB. With overlap in every band, or an empty group, the
// default result is returned.
BandSeparation band_separation(const std::vector<Figures>& a, const std::vector<Figures>& b) {
    BandSeparation best;
    if (a.empty() || b.empty()) return best;
    // Shares are floored at 1e-9, or -90 dB, so an empty band gives a finite level.
    auto db = [](double share) { return 10.0 * std::log10(std::max(share, 1e-9)); };
    for (int band = 0; band < 5; ++band) {
        double lo_a = 1e9, hi_a = -1e9, lo_b = 1e9, hi_b = -1e9;
        for (const Figures& f : a) {
            lo_a = std::min(lo_a, db(f.band[band]));
            hi_a = std::max(hi_a, db(f.band[band]));
        }
        for (const Figures& f : b) {
            lo_b = std::min(lo_b, db(f.band[band]));
            hi_b = std::max(hi_b, db(f.band[band]));
        }
        const double gap = std::max({0.0, lo_b - hi_a, lo_a - hi_b});
        // Strictly greater, so the lower band wins a tie.
        if (gap > best.db) best = {gap, band};
    }
    return best;
}

}  // namespace gr::sfx
