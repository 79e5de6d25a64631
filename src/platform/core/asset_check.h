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
std::vector<AssetProblem> check_assets(App& app, const std::filesystem::path& art_dir = {},
                                       const std::filesystem::path& built_dir = {});

}  // namespace gr
