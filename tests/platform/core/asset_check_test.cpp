#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/asset_check.h"
#include "platform/core/assets.h"
#include "platform/core/sprite.h"
#include "support/temp_dir.h"
#include "test_support.h"

namespace gr::test {
namespace {

namespace fs = std::filesystem;

std::string wav_header(uint32_t data_len) {
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + data_len) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(88200) + u16(2) + u16(16) + "data" + u32(data_len);
}

TEST(AssetCheck, BadPicturesSoundsArtAndPrefabsAreReportedWithFileAndReason) {
    TempDir built("built"), art("art"), src("src");
    built.write("pics/broken.png", "this is no picture");
    built.write("sounds/cut.wav", wav_header(4000) + std::string(100, '\0'));  // truncated
    built.write("sounds/fine.wav", wav_header(4) + std::string(4, '\0'));
    art.write("pics/nomade.svg",
              "<svg xmlns='http://www.w3.org/2000/svg'><rect");  // no picture made
    src.write("rig.json", R"({"format":"gunroom-prefab","version":1,"root":{"name":"R",
        "components":[{"type":"SpriteRenderer","sprite":"pics/absent"}]}})");
    src.write("recipe.json", R"({"layers": []})");  // another tool's file: not ours to judge
    AppConfig cfg = headless_config();
    cfg.asset_roots = {src.path, built.path};
    App app(std::move(cfg));
    const auto problems = check_assets(app, art.path, built.path);
    auto has = [&](const std::string& where, const std::string& what) {
        for (const auto& p : problems)
            if (p.where.find(where) != std::string::npos && p.what.find(what) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("broken.png", "PNG"));
    EXPECT_TRUE(has("cut.wav", "truncated"));
    EXPECT_TRUE(has("nomade.svg", "no picture was made"));
    EXPECT_TRUE(has("rig.json: R: SpriteRenderer.sprite", "missing picture 'pics/absent'"));
    EXPECT_FALSE(has("fine.wav", ""));
    EXPECT_FALSE(has("recipe.json", ""));
    EXPECT_EQ(problems.size(), 4u);
}

TEST(AssetCheck, AMissingPictureDrawsAPlaceholderAndIsLoggedOnce) {
    App app(headless_config());
    auto a = app.assets().sprite("nowhere/picture");
    auto b = app.assets().sprite("nowhere/picture");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->missing);
    EXPECT_EQ(a, b);
    int lines = 0;
    for (const auto& l : app.log().lines()) lines += l.find("nowhere/picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace gr::test
