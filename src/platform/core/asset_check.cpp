#include "platform/core/asset_check.h"

#include <fstream>

#include "platform/core/app.h"
#include "platform/core/name_check.h"
#include "platform/core/prefabs.h"

namespace gr {

namespace fs = std::filesystem;

std::vector<AssetProblem> check_assets(App& app, const fs::path& art_dir, const fs::path& built_dir,
                                       const std::string& names_scene) {
    std::vector<AssetProblem> out;
    auto& assets = app.assets();
    // The gun view's scene stays loaded while the rigs are checked, for the names a rig looks
    // up outside itself; its own problems are reported with the other files below.
    SceneNames scene;
    if (!names_scene.empty()) {
        std::vector<LoadError> ignored;
        scene.roots = app.prefabs().load_scene(names_scene, &ignored);
    }
    const bool names_known = !names_scene.empty();
    for (const auto& path : assets.list("prefab")) {
        auto file = assets.locate(path, {".json"});
        std::ifstream in(*file);
        auto doc = json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            out.push_back({file->string(), "not valid JSON"});
            continue;
        }
        // Sound recipes and other tool inputs share the folders; only our formats are checked.
        const auto format = doc.is_object() ? doc.value("format", std::string()) : std::string();
        if (format != "gunroom-prefab" && format != "gunroom-scene") continue;
        auto inspect = [&](const std::vector<Object*>& roots, std::vector<LoadError>& errs) {
            if (!names_known) return;
            for (auto& e : check_names(path, roots, scene)) errs.push_back(std::move(e));
        };
        for (const auto& e : app.prefabs().check(path, inspect))
            out.push_back({file->string() + (e.object.empty() ? "" : ": " + e.object) +
                               (e.field.empty() ? "" : ": " + e.field),
                           e.message});
    }
    for (const auto& path : assets.list("sprite")) {
        auto file = assets.locate(path, {".png"});
        std::string err;
        if (!png_size(*file, err)) out.push_back({file->string(), err});
    }
    for (const auto& path : assets.list("sound")) {
        auto file = assets.locate(path, {".wav"});
        auto r = read_wav(*file);
        if (!r.clip)
            out.push_back({file->string(), r.error});
        else if (r.clip->samples.empty())
            out.push_back({file->string(), "no samples"});
    }
    for (Object* o : scene.roots) app.scene().destroy_now(o);
    std::error_code ec;
    if (!art_dir.empty() && fs::is_directory(art_dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(art_dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".svg") continue;
            fs::path rel = fs::relative(it->path(), art_dir, ec);
            rel.replace_extension(".png");
            if (!built_dir.empty() && !fs::exists(built_dir / rel, ec))
                out.push_back(
                    {it->path().string(), "no picture was made from it (does the SVG parse?)"});
        }
    }
    return out;
}

}  // namespace gr
