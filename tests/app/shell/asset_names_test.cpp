// The asset check knows the names the code looks up: a rig copied with one looked-up object
// renamed fails the check, naming the file, the object that carries the class and the name.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "game/game_app.h"
#include "platform/core/asset_check.h"
#include "support/temp_dir.h"

namespace gr {
namespace {

struct Rename {
    const char* from;     // the object's name in the rig
    const char* expect;   // what the report must say
    const char* carrier;  // the object whose class looks the name up
};

class AssetNames : public ::testing::TestWithParam<Rename> {};

// Writes the Corvan rig under rigs/row08.json of a folder searched before the real ones, with
// every object named `from` renamed, and checks every asset.
std::vector<AssetProblem> check_renamed(const test::TempDir& dir, const std::string& from) {
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/prefabs/rigs/row08.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!from.empty())
        text = std::regex_replace(text, std::regex("\"name\": \"" + from + "\""),
                                  "\"name\": \"" + from + "_renamed\"");
    std::filesystem::create_directories(dir.path / "rigs");
    std::ofstream(dir.path / "rigs/row08.json") << text;
    GameSetup setup;
    setup.config.asset_roots = game_asset_roots();
    setup.config.asset_roots.insert(setup.config.asset_roots.begin(), dir.path);
    setup.open_settings = false;
    auto app = make_game_app(std::move(setup));
    std::vector<AssetProblem> mine;
    for (auto& p : check_assets(*app, {}, {}, "mainScene"))
        if (p.where.find(dir.path.string()) != std::string::npos) mine.push_back(p);
    return mine;
}

TEST(AssetNames, TheRigAsCommittedPasses) {
    test::TempDir dir;
    const auto problems = check_renamed(dir, "");
    for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.what;
}

TEST_P(AssetNames, ARenamedLookedUpObjectFailsTheCheckNamingIt) {
    const Rename r = GetParam();
    test::TempDir dir(r.from);
    const auto problems = check_renamed(dir, r.from);
    bool named = false;
    for (const auto& p : problems)
        named = named || (p.what.find(r.expect) != std::string::npos &&
                          p.where.find(r.carrier) != std::string::npos &&
                          p.where.find("rigs/row08.json") != std::string::npos);
    std::string all;
    for (const auto& p : problems) all += p.where + ": " + p.what + "\n";
    EXPECT_TRUE(named) << "expected \"" << r.expect << "\" on " << r.carrier << ", got:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Rig, AssetNames,
    ::testing::Values(Rename{"txt_bullets_num", "bulletsNo looks up object \"txt_bullets_num\"",
                             "gui_bullets"},
                      Rename{"eff_pucaj", "trigerscript looks up object \"eff_pucaj\"", "trigger"},
                      Rename{"barel3d", "message \"ProveriMesto\" to \"barel3d\"", "/"},
                      Rename{"chamber", "state \"chamberBack\" on \"chamber\"", "barel3d"}),
    [](const ::testing::TestParamInfo<Rename>& i) { return std::string(i.param.from); });

// The recoil clips that the triggers play on the scene's anchor are looked-up names too: a main
// scene without one fails the check on the rig whose trigger plays it.
TEST(AssetNames, ASceneWithoutARecoilClipFailsTheCheckOnTheRigThatPlaysIt) {
    struct Case {
        const char* clip;
        const char* rig;
    };
    for (const Case c :
         {Case{"Braskrecoil", "rigs/row00.json"}, Case{"Ostra_recoil", "rigs/row03.json"},
          Case{"Brum recoil", "rigs/row07.json"}, Case{"recoil", "rigs/row13.json"}}) {
        test::TempDir dir(c.clip);
        std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/scenes/mainScene.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string gone = std::string(c.clip) + "_gone";
        text = std::regex_replace(text, std::regex("\"(#?)" + std::string(c.clip) + "\""),
                                  "\"$1" + gone + "\"");
        std::ofstream(dir.path / "mainScene.json") << text;
        GameSetup setup;
        setup.config.asset_roots = game_asset_roots();
        setup.config.asset_roots.insert(setup.config.asset_roots.begin(), dir.path);
        setup.open_settings = false;
        auto app = make_game_app(std::move(setup));
        const std::string want = std::string("clip \"") + c.clip + "\" on \"MasterParent\"";
        bool named = false;
        std::string all;
        for (const auto& p : check_assets(*app, {}, {}, "mainScene")) {
            all += p.where + ": " + p.what + "\n";
            named = named || (p.what.find(want) != std::string::npos &&
                              p.where.find(c.rig) != std::string::npos);
        }
        EXPECT_TRUE(named) << "expected " << want << " on " << c.rig << ", got:\n" << all;
    }
}

}  // namespace
}  // namespace gr
