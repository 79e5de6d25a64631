/*
 * Turns rendered samples into an RGB picture and stores that picture as a PNG. spectrogram mixes
 * the channels to mono, draws the waveform strip, then goes over the columns twice: one pass
 * transforms a window per column and finds the loudest power, the next colours every cell against
 * that peak. The grid goes on last, over both strips. write_png takes the finished Picture and
 * reports an empty one as an error.
 */
#include "sfx/sfx_sonogram.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

#include "sfx/sfx_dsp.hpp"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gr::sfx {
namespace {

constexpr int kWaveHeight = 100;
constexpr int kSpecHeight = 320;
constexpr int kGap = 4;
constexpr std::size_t kWindow = 1024;
constexpr double kLowHz = 50.0, kHighHz = 20000.0;

using Rgb = std::array<std::uint8_t, 3>;

// -90 dB black, through red (-60) and yellow (-30), to white (0).
Rgb heat(double db) {
    // Worked example: -45 dB gives x = 0.5, so red is full, green is halfway up its ramp (127) and
    // blue is still 0: orange.
    const double x = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
    auto ramp = [&](double from, double to) {
        return static_cast<std::uint8_t>(255.0 * std::clamp((x - from) / (to - from), 0.0, 1.0));
    };
    return {ramp(0.0, 1.0 / 3.0), ramp(1.0 / 3.0, 2.0 / 3.0), ramp(2.0 / 3.0, 1.0)};
}

double row_hz(int row) {  // row 0 is the top
    // Equal steps in f are equal ratios in Hz: row 0 is 20 kHz, row 319 is 50 Hz, and neighbouring
    // rows lie about 1.9 % apart.
    const double f = 1.0 - static_cast<double>(row) / (kSpecHeight - 1);
    return kLowHz * std::pow(kHighHz / kLowHz, f);
}

}  // namespace

Picture spectrogram(const Audio& a, int width) {
    const std::size_t n = a.frames();
    // A sound without frames must stop here, since the tick positions below divide by its length
    // in seconds.
    if (n == 0 || width < 16) return {};
    std::vector<double> m(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < a.channels; ++c) m[i] += a.pcm[i * a.channels + c];
        m[i] /= a.channels * 32768.0;
    }
    const int height = kWaveHeight + kGap + kSpecHeight;
    std::vector<std::uint8_t> img(static_cast<std::size_t>(width * height) * 3, 0);
    // Pixels outside the picture are dropped, and the ticks rely on it: in a sound of exactly 1 s
    // the last tick lands on x == width.
    auto put = [&](int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::copy(c.begin(), c.end(),
                  img.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
    };
    const double per_column = static_cast<double>(n) / width;

    // The waveform: each column's lowest and highest sample.
    const int mid = kWaveHeight / 2;
    for (int x = 0; x < width; ++x) {
        const auto from = static_cast<std::size_t>(x * per_column);
        // At least one sample per column, even when the sound has fewer frames than the picture
        // has columns: with 450 frames over 900 px, columns 2 and 3 both show sample 1.
        const auto to = std::max(from + 1, static_cast<std::size_t>((x + 1) * per_column));
        double lo = 0.0, hi = 0.0;
        for (std::size_t i = from; i < to && i < n; ++i) {
            lo = std::min(lo, m[i]);
            hi = std::max(hi, m[i]);
        }
        put(x, mid, {60, 60, 60});
        // Rows grow downwards, so the highest sample gives the top end: hi = 0.5 and lo = -0.5
        // fill rows 26 to 74.
        for (int y = mid - static_cast<int>(hi * (mid - 1));
             y <= mid - static_cast<int>(lo * (mid - 1)); ++y)
            put(x, y, {150, 200, 255});
    }

    // The spectrogram: one Hann window centred on each column.
    std::vector<std::vector<double>> cols(static_cast<std::size_t>(width));
    std::vector<std::complex<double>> buf(kWindow);
    // The loudest power in the whole sound. No cell can be coloured before it is known, so the
    // powers of all columns are kept until the second pass.
    double top = 0.0;
    for (int x = 0; x < width; ++x) {
        const double centre = (x + 0.5) * per_column;
        // Signed, because the first windows begin before the sound: at 100 frames a column, column
        // 0 is centred on 50 and starts at -462. Places outside the sound are filled with zeros.
        const auto start =
            static_cast<std::ptrdiff_t>(centre) - static_cast<std::ptrdiff_t>(kWindow / 2);
        for (std::size_t i = 0; i < kWindow; ++i) {
            const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
            const double w = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (kWindow - 1));
            buf[i] = {at >= 0 && at < static_cast<std::ptrdiff_t>(n)
                          ? m[static_cast<std::size_t>(at)] * w
                          : 0.0,
                      0.0};
        }
        fft(buf, false);
        std::vector<double>& p = cols[static_cast<std::size_t>(x)];
        // The input is real, so the upper half of the spectrum mirrors the lower, and bins 0 to
        // 512 hold all of it.
        p.resize(kWindow / 2 + 1);
        for (std::size_t k = 0; k < p.size(); ++k) top = std::max(top, p[k] = std::norm(buf[k]));
    }
    const double bin_hz = kSampleRate / static_cast<double>(kWindow);
    for (int x = 0; x < width; ++x) {
        const std::vector<double>& p = cols[static_cast<std::size_t>(x)];
        for (int row = 0; row < kSpecHeight; ++row) {
            // The loudest bin the row covers (the low rows share a bin).
            const double f_hi = row_hz(row) * std::pow(kHighHz / kLowHz, 0.5 / (kSpecHeight - 1));
            // Each row reaches half a row step up and down, so its lower edge is the upper edge of
            // the row beneath and no bin between two rows is missed.
            const double f_lo = row_hz(row) / std::pow(kHighHz / kLowHz, 0.5 / (kSpecHeight - 1));
            auto k0 = static_cast<std::size_t>(std::lround(f_lo / bin_hz));
            auto k1 = std::max(k0, static_cast<std::size_t>(std::lround(f_hi / bin_hz)));
            double v = 0.0;
            for (std::size_t k = k0; k <= k1 && k < p.size(); ++k) v = std::max(v, p[k]);
            // norm gives squared magnitudes, hence 10 and not 20 times the logarithm: a thousandth
            // of the peak is -30 dB. Silence, or a row beyond the last bin, leaves v at 0, which
            // has no logarithm and is painted black.
            const double db = v > 0.0 && top > 0.0 ? 10.0 * std::log10(v / top) : -200.0;
            put(x, kWaveHeight + kGap + row, heat(db));
        }
    }

    // The grid.
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // The inverse of row_hz: 1 kHz is 20 times 50 Hz and the whole range is 400 times, so f is
        // 0.5, mid-height.
        const double f = std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
        const int y =
            kWaveHeight + kGap + static_cast<int>(std::lround((1.0 - f) * (kSpecHeight - 1)));
        for (int x = 0; x < width; x += 2) put(x, y, {90, 90, 90});
    }
    const double seconds = static_cast<double>(n) / kSampleRate;
    // Counting whole tenths keeps rounding errors from adding up and lets tenth % 10 pick out the
    // full seconds.
    for (int tenth = 0; tenth * 0.1 <= seconds; ++tenth) {
        const int x = static_cast<int>(std::lround(tenth * 0.1 / seconds * width));
        const int len = tenth % 10 == 0 ? 12 : 5;
        for (int y = 0; y < len; ++y) {
            put(x, height - 1 - y, {255, 255, 255});
            put(x, y, {200, 200, 200});
        }
    }

    return {width, height, std::move(img)};
}

std::string write_png(const Picture& p, const std::filesystem::path& png) {
    if (p.rgb.empty()) return png.string() + ": nothing to draw (no samples)";
    // Written under another name in the same directory and then renamed, so a failed write leaves
    // an earlier PNG as it was.
    const std::filesystem::path part = png.string() + ".part";
    if (stbi_write_png(part.string().c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) == 0)
        return part.string() + ": cannot be written";
    std::error_code ec;
    std::filesystem::rename(part, png, ec);
    return ec ? png.string() + ": " + ec.message() : std::string();
}

}  // namespace gr::sfx
