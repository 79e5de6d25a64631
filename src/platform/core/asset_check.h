#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace gr {

class App;

struct AssetProblem {
    std::string where;  // file, and inside it the object and field
    std::string what;
};

// Loads every prefab and scene, picture and sound the App's asset folders hold and reports
// each problem. `art_dir` (the SVG sources) is compared with the pictures made from them.
// Every name a class declares it looks up is verified in each file that carries the class;
// names outside a rig are looked for in the scene `names_scene` (none: not checked there).
std::vector<AssetProblem> check_assets(App& app, const std::filesystem::path& art_dir = {},
                                       const std::filesystem::path& built_dir = {},
                                       const std::string& names_scene = {});

}  // namespace gr
