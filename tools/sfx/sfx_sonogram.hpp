#pragma once
// A picture of a sound for people: its waveform over its spectrogram, as a PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sfx/sfx_render.hpp"

namespace gr::sfx {

// The waveform (each column's lowest and highest sample, 100 px) over the spectrogram (Hann
// windows of 1024 samples; 50 Hz to 20 kHz on a log scale, 320 px; dB against the loudest cell,
// 0 white, -30 yellow, -60 red, -90 and below black), both `width` px across the whole sound.
// Grid: a line at 100 Hz, 1 kHz and 10 kHz, a tick every 100 ms and a longer one every second.
// An empty picture for a sound without samples.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};
Picture spectrogram(const Audio& audio, int width = 900);

// The picture as a PNG: an empty string, or what went wrong.
std::string write_png(const Picture& picture, const std::filesystem::path& png);

}  // namespace gr::sfx
