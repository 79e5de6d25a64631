#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gr {

// The program's command line.
struct Options {
    bool help = false;
    bool headless = false;
    bool check_assets = false;
    bool verbose = false;  // host calls and the sound libraries' own messages reach the terminal
    std::optional<uint64_t> seed;  // headless runs default to 1, windowed runs to a fresh one
    int width = 1280, height = 720;
    std::filesystem::path data;  // empty: the user's data folder
    std::string script;
    std::string screenshot_on_exit;
    double quit_after = 0;  // seconds; 0 = run until the user quits
    std::string scene = "intro";
    std::string camera;  // "synthetic" or "v4l2"; empty: v4l2 in the window, synthetic headless
    std::string record;  // write the player's input as a scripted session here
};

extern const char* const kUsage;

// Reads the options after the program name. A bad or contradictory option gives nullopt and
// one line in `err` naming it; nothing is guessed.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& err);

// Reads a seed: decimal digits only, within 64 bits.
std::optional<uint64_t> parse_seed(const std::string& s);
// Reads WxH: two whole numbers from 16 to 16384 joined by an x, nothing else.
bool parse_size(const std::string& s, int& w, int& h);

// Where the program keeps its settings and logs: $XDG_DATA_HOME/gunroom when that is an absolute
// path (a relative one is ignored, as the XDG rules say), else $HOME/.local/share/gunroom when
// HOME is absolute, else a folder of this user's own under the temporary folder, created
// private (0700) and refused when it is a link, someone else's, or open to others. `env`
// reads a variable (std::getenv when none is given). Empty with a line in `err` when refused.
std::filesystem::path default_data_dir(std::string& err,
                                       const std::function<const char*(const char*)>& env = {},
                                       const std::filesystem::path& temp = {});

}  // namespace gr
