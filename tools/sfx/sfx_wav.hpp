#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sfx/sfx_render.hpp"

namespace gr::sfx {

// A canonical 44-byte-header RIFF/WAVE file: PCM, 16 bits, kSampleRate.
std::vector<std::uint8_t> encode_wav(const Audio& audio);

// Writes beside the target and renames, so a failed run never leaves a truncated file that a
// build would take as up to date. Returns an empty string or the reason it failed.
std::string write_wav(const std::filesystem::path& file, const Audio& audio);

}  // namespace gr::sfx
