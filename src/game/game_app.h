#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

class Host;

// How to make the game's App: the program, the tests and the benchmarks all make it here.
struct GameSetup {
    // Screen size, seed, data folder, sound back-end, event recording. The asset folders are
    // the game's own when left empty; the game's classes are always registered.
    AppConfig config;
    // Makes the host the bridge talks to; none means the recording host (scripts, tests).
    std::function<std::unique_ptr<Host>(App&)> host;
    // Runs on the new App before its stored settings open (a test's fixed date, say).
    std::function<void(App&)> prepare;
    // Opens the stored settings in `config.data_dir` (in memory when that is empty).
    bool open_settings = true;
    // The camera back-end: "synthetic" (a moving test pattern) or "v4l2" (the machine's).
    std::string camera = "synthetic";
};

// The asset folders: GUNROOM_ASSETS (folders separated by ':') when set, otherwise the source
// assets (prefabs, scenes, languages) and then what the build made (pictures, sounds).
std::vector<std::filesystem::path> game_asset_roots();

// An App with every game class registered, the shell's view for the rig layer, the stored
// settings and the host bridge. No scene is loaded yet.
std::unique_ptr<App> make_game_app(GameSetup setup);

}  // namespace gr
