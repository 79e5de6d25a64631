#pragma once
// The asset fuzzer's target: a folder holding one real revolver rig, one real scene, a picture
// and a language file, each damaged at random, put through the asset check and then loaded as
// the game would. Shared by the libFuzzer program (asset_fuzz.cpp) and the bounded run of every
// build (runs/fuzz_runs_test.cpp).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "game/game_app.h"
#include "platform/core/app.h"
#include "platform/core/asset_check.h"
#include "platform/core/prefabs.h"

namespace gr::fuzz {

namespace fs = std::filesystem;

inline std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct AssetSet {
    std::string rig, scene, picture, language;
};

// The files the mutations start from.
inline const AssetSet& originals() {
    static const AssetSet set = [] {
        const fs::path src = GR_SOURCE_DIR;
        AssetSet s;
        s.rig = read_all(src / "assets/prefabs/rigs/row12.json");
        s.scene = read_all(src / "assets/scenes/intro.json");
        s.language = read_all(src / "assets/Languages/local_en.txt");
        // The smallest picture the build made.
        uintmax_t best = UINTMAX_MAX;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(fs::path(GR_BINARY_DIR) / "assets", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".png" && it->file_size(ec) < best) {
                best = it->file_size(ec);
                s.picture = read_all(it->path());
            }
        return s;
    }();
    return set;
}

class AssetHarness {
  public:
    AssetHarness()
        : dir_(fs::temp_directory_path() / ("gr-asset-fuzz-" + std::to_string(::getpid()))) {}
    ~AssetHarness() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes the set, checks it and loads it; aborts on a broken promise of the check.
    void run(const AssetSet& s) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "rigs");
        fs::create_directories(dir_ / "Languages");
        fs::create_directories(dir_ / "pics");
        std::ofstream(dir_ / "rigs/row12.json", std::ios::binary) << s.rig;
        std::ofstream(dir_ / "intro.json", std::ios::binary) << s.scene;
        std::ofstream(dir_ / "pics/p.png", std::ios::binary) << s.picture;
        std::ofstream(dir_ / "Languages/local_en.txt", std::ios::binary) << s.language;
        GameSetup setup;
        setup.config.asset_roots = {dir_};
        setup.open_settings = false;
        auto owner = make_game_app(std::move(setup));
        App& app = *owner;
        const std::set<const Object*> before(app.scene().roots().begin(),
                                             app.scene().roots().end());
        const auto problems = check_assets(app);
        for (const auto& p : problems) one_line(p.where + ": " + p.what);
        // Only the one text manager, made on first use, may stay.
        std::string left;
        for (const Object* o : app.scene().roots())
            if (!before.count(o) && o->name() != "_LNG") left += o->name() + " ";
        if (!left.empty()) finding("the check leaves nothing behind", left);
        // The game's own loading: problems are logged, one line each, never thrown.
        app.prefabs().instantiate("rigs/row12");
        app.prefabs().load_scene("intro");
        app.run_frames(2);
        for (const auto& l : app.log().lines()) one_line(l);
    }

  private:
    static void one_line(const std::string& m) {
        if (m.find('\n') != std::string::npos || m.find('\x1b') != std::string::npos ||
            m.size() > 6000)
            finding("a problem is one bounded line", m);
    }
    fs::path dir_;
};

// Damage that a careless editor or an attacker could do to a JSON document.
inline void mutate_json(nlohmann::json& doc, std::mt19937& rng) {
    // Every node of the document; gathered again before each edit, since an edit may free or
    // move the nodes below the one it changes.
    auto all_nodes = [&doc] {
        std::vector<nlohmann::json*> nodes;
        std::vector<nlohmann::json*> stack = {&doc};
        while (!stack.empty()) {
            nlohmann::json* n = stack.back();
            stack.pop_back();
            nodes.push_back(n);
            if (n->is_structured())
                for (auto& c : *n) stack.push_back(&c);
        }
        return nodes;
    };
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const nlohmann::json hostile[] = {"yes",
                                      nullptr,
                                      5,
                                      -1,
                                      1e300,
                                      -1e300,
                                      18446744073709551615ull,
                                      std::numeric_limits<int64_t>::min(),
                                      nlohmann::json::array(),
                                      nlohmann::json::object(),
                                      nlohmann::json::array({1, "0", 0, 0}),
                                      "\x1b[2J\nline",
                                      std::string(5000, 'z'),
                                      "#nothing",
                                      "rigs/row12",
                                      "intro",
                                      "/",
                                      "..",
                                      "#id:99:99",
                                      "#cid:1:1",
                                      "pics/p",
                                      "Frame/../..",
                                      0.5,
                                      true,
                                      false,
                                      "",
                                      nlohmann::json::array({1e300, 1, 1, 1})};
    const char* keys[] = {"prefab", "active",  "quat",        "position",    "scale",
                          "name",   "format",  "version",     "components",  "children",
                          "type",   "enabled", "clips",       "controllers", "sprite",
                          "color",  "postion", "\x1b]0;x\x07"};
    const int edits = rnd(1, 4);
    for (int e = 0; e < edits; ++e) {
        const auto nodes = all_nodes();
        nlohmann::json* n = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        const auto& v =
            hostile[std::uniform_int_distribution<size_t>(0, std::size(hostile) - 1)(rng)];
        switch (rnd(0, 3)) {
            case 0:
                *n = v;
                break;
            case 1:
                if (n->is_object()) (*n)[keys[rnd(0, static_cast<int>(std::size(keys)) - 1)]] = v;
                break;
            case 2:
                if (n->is_structured() && !n->empty()) n->erase(n->begin());
                break;
            default:
                // A placement of the rig inside itself, or of the scene inside the rig.
                if (n->is_object() && n->contains("children") && (*n)["children"].is_array())
                    (*n)["children"].push_back({{"prefab", rnd(0, 1) ? "rigs/row12" : "intro"}});
                break;
        }
    }
}

// Damage to raw bytes: cuts, flipped bits, bytes that are not UTF-8.
inline void mutate_bytes(std::string& s, std::mt19937& rng) {
    auto at = [&] {
        return s.empty() ? 0 : std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
    };
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
        case 0:
            s.resize(at());
            break;
        case 1:
            if (!s.empty())
                s[at()] ^= static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(rng));
            break;
        case 2:
            s.insert(at(), "\xff\xc0\x80");
            break;
        case 3:
            s.insert(at(), std::string(std::uniform_int_distribution<int>(1, 3000)(rng), '\n'));
            break;
        default:
            if (s.size() > 24) s.replace(16, 8, std::string("\x00\x00\x40\x00\x00\x00\x40\x00", 8));
            break;
    }
}

inline AssetSet random_set(std::mt19937& rng) {
    AssetSet s = originals();
    auto damage_json = [&](std::string& text) {
        const int how = std::uniform_int_distribution<int>(0, 5)(rng);
        if (how == 0) return;
        if (how == 1) return mutate_bytes(text, rng);
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) return;
        mutate_json(doc, rng);
        text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    damage_json(s.rig);
    damage_json(s.scene);
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) mutate_bytes(s.picture, rng);
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) mutate_bytes(s.language, rng);
    return s;
}

}  // namespace gr::fuzz
