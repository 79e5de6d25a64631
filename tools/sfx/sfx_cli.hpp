#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace gr::sfx {

inline constexpr int kExitOk = 0;
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitBadRecipe = 2;
inline constexpr int kExitUsage = 64;

// The whole of `gr_sfx RECIPE.json OUT.wav`: returns the exit status, writes diagnostics to err.
int run_cli(const std::vector<std::string>& args, std::ostream& err);

}  // namespace gr::sfx
