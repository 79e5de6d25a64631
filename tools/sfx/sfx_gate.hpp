#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace gr::sfx {

inline constexpr int kGatePass = 0;
inline constexpr int kGateFail = 1;
inline constexpr int kGateBadInput = 2;
inline constexpr int kGateUsage = 64;

// The whole of gr_sfx_gate (see README, "Sound gate"):
//   gr_sfx_gate RECIPES_DIR SOUNDS_DIR TABLE.md   every rendered sound of every recipe
//   gr_sfx_gate --measure [--kind K] FILE.wav...  any files, figures to out
//   gr_sfx_gate --spectrogram FILE.wav OUT.png     its waveform over its spectrogram
// Figures go to out, broken rules (one line each: file: rule: figure (bound)) to err.
int run_gate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace gr::sfx
