#include "platform/core/asset_check.h"

#include <algorithm>
#include <set>
#include <thread>

#include "platform/core/app.h"
#include "platform/core/files.h"
#include "platform/core/name_check.h"
#include "platform/core/prefabs.h"
#include "platform/core/quote.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

// One key per file however many roots reach it (a root inside another lists its files twice).
std::string file_key(const fs::path& p) {
    // Different spellings of one file, such as art/../art/x.png and art/x.png, give the same key.
    // If the path cannot be resolved it serves as its own key, so the file is still checked.
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.string() : c.string();
}

// Decodes the pictures on a few threads: the check runs at every build.
std::vector<std::string> check_pictures(const std::vector<fs::path>& files) {
    std::vector<std::string> errors(files.size());
    run_side_by_side(files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u),
                     [&](size_t i) {
                         std::string err;
                         if (!check_png(files[i], err))
                             errors[i] = err.empty() ? "unreadable picture" : err;
                     });
    return errors;
}

}  // namespace

std::vector<AssetProblem> check_assets(App& app, const fs::path& art_dir, const fs::path& built_dir,
                                       const std::string& names_scene) {
    std::vector<AssetProblem> out;
    auto& assets = app.assets();
    std::error_code ec;
    // The gun view's scene stays loaded while the rigs are checked, for the names a rig looks
    // up outside itself; its own problems are reported with the other files below.
    SceneNames scene;
    if (!names_scene.empty()) {
        std::vector<LoadError> ignored;
        scene.roots = app.prefabs().load_scene(names_scene, &ignored);
    }
    const bool names_known = !names_scene.empty();
    // A folder that is not there would check nothing and pass.
    if (assets.roots().empty()) out.push_back({"asset folders", "none given"});
    for (const auto& root : assets.roots())
        if (!fs::is_directory(root, ec))
            out.push_back({escape_for_message(root.string(), 300),
                           "asset folder does not exist or is not a folder"});
    std::set<std::string> seen;
    auto first_time = [&](const fs::path& f) { return seen.insert(file_key(f)).second; };

    for (const auto& path : assets.list("prefab")) {
        auto file = assets.locate(path, {".json"});
        if (!file || !first_time(*file)) continue;
        const std::string where = escape_for_message(file->string(), 300);
        const auto text = files::read(*file);
        auto doc = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
        if (doc.is_discarded()) {
            out.push_back({where, "not valid JSON (or not UTF-8)"});
            continue;
        }
        // Sound recipes and other tool inputs share the folders; only our formats are checked.
        const bool ours = doc.is_object() && doc.contains("format") && doc["format"].is_string() &&
                          (doc["format"] == "gunroom-prefab" || doc["format"] == "gunroom-scene");
        if (!ours) {
            // A file that means to be ours but names its format wrongly is a problem too.
            if (doc.is_object() && doc.contains("format") && doc.contains("version") &&
                (doc.contains("root") || doc.contains("objects")))
                out.push_back({where + ": format",
                               "expected \"gunroom-prefab\" or \"gunroom-scene\", found " +
                                   escape_for_message(doc["format"].dump(), 60)});
            continue;
        }
        auto inspect = [&](const std::vector<Object*>& roots, std::vector<LoadError>& errs) {
            if (!names_known) return;
            for (auto& e : check_names(path, roots, scene)) errs.push_back(std::move(e));
        };
        for (const auto& e : app.prefabs().check(path, inspect))
            out.push_back({where +
                               (e.object.empty() ? "" : ": " + escape_for_message(e.object, 200)) +
                               (e.field.empty() ? "" : ": " + escape_for_message(e.field, 120)),
                           escape_for_message(e.message, 600)});
    }

    for (Object* o : scene.roots) app.scene().destroy_now(o);

    std::vector<fs::path> pictures;
    for (const auto& path : assets.list("sprite"))
        for (const char* ext : {".png", "@2x.png"})
            if (auto file = assets.locate(path, {ext}); file && first_time(*file))
                pictures.push_back(*file);
    const auto picture_errors = check_pictures(pictures);
    for (size_t i = 0; i < pictures.size(); ++i)
        if (!picture_errors[i].empty())
            out.push_back({escape_for_message(pictures[i].string(), 300),
                           escape_for_message(picture_errors[i], 600)});
    // Each trim file against the picture beside it (a picture that does not decode is named
    // above).
    for (const auto& path : assets.list("sprite"))
        for (const std::string ext : {"", "@2x"}) {
            auto trim = assets.locate(path, {ext + ".trim"});
            if (!trim || !first_time(*trim)) continue;
            auto pic = assets.locate(path, {ext + ".png"});
            std::string err;
            auto size = pic ? png_size(*pic, err) : std::nullopt;
            PictureArea area;
            if (!pic)
                out.push_back({escape_for_message(trim->string(), 300), "no picture beside it"});
            else if (size && !read_trim(*trim, size->first, size->second, area, err))
                out.push_back(
                    {escape_for_message(trim->string(), 300), escape_for_message(err, 600)});
        }

    for (const auto& path : assets.list("sound")) {
        auto file = assets.locate(path, {".wav"});
        if (!file || !first_time(*file)) continue;
        auto r = read_wav(*file);
        if (!r.clip)
            out.push_back(
                {escape_for_message(file->string(), 300), escape_for_message(r.error, 600)});
        else if (r.clip->samples().empty())
            out.push_back({escape_for_message(file->string(), 300), "no samples"});
    }

    // Texts (the language files) are UTF-8; the first bad byte is named by line and column.
    for (const auto& path : assets.list("text")) {
        auto file = assets.locate(path, {".txt"});
        if (!file || !first_time(*file)) continue;
        auto text = assets.text(path);
        if (!text) {
            out.push_back({escape_for_message(file->string(), 300), "cannot read"});
            continue;
        }
        if (const size_t bad = first_bad_utf8(*text); bad != std::string::npos) {
            const auto lc = line_column(*text, bad);
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>((*text)[bad]));
            out.push_back(
                {escape_for_message(file->string(), 300) + ": line " + std::to_string(lc.line),
                 "not valid UTF-8 (byte " + std::string(byte) + " at column " +
                     std::to_string(lc.column) + ")"});
        }
    }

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
