// A rig file damaged by hand, loaded by the gun view as a person would meet it: each wrong
// value is logged naming the file, the object and the field, and the rest of the rig still
// appears; a file that is no rig at all leaves the view empty and says so.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/app_module.h"
#include "shell_support.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

using nlohmann::json;

struct Damage {
    const char* what;
    std::function<void(json&)> apply;
    const char* object;  // the object's path the log names ("" when the file is refused)
    const char* field;   // the field it names, with its component
    bool rig_appears;
};

TEST(DamagedRig, EveryWrongValueIsLoggedWithFileObjectAndField) {
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/prefabs/rigs/row08.json");
    const json original = json::parse(in);
    // root.children[0] is "gui_bullets", whose child carries a TextMesh; [1] is "GunPose".
    const Damage cases[] = {
        {"an active flag as a word", [](json& d) { d["root"]["children"][0]["active"] = "yes"; },
         "rig_row08_corvan/gui_bullets", "active", true},
        {"a position with a word in it",
         [](json& d) {
             d["root"]["children"][1]["position"] = {0, "up", 0};
         },
         "rig_row08_corvan/GunPose", "position", true},
        {"a count far out of range",
         [](json& d) { d["root"]["children"][0]["components"][0]["brojMetkova"] = 1e300; },
         "rig_row08_corvan/gui_bullets", "bulletsNo.brojMetkova", true},
        {"a colour of null",
         [](json& d) {
             d["root"]["children"][0]["children"][0]["components"][0]["color"] = nullptr;
         },
         "rig_row08_corvan/gui_bullets/txt_bullets_num", "TextMesh.color", true},
        {"a format of 5", [](json& d) { d["format"] = 5; }, "", "format", false},
    };
    for (const auto& c : cases) {
        TempDir dir(c.field);
        json doc = original;
        c.apply(doc);
        std::filesystem::create_directories(dir.path / "rigs");
        std::ofstream(dir.path / "rigs/row08.json") << doc.dump(1);
        Shell s({}, 1280, 720, true, Entry::scene_file, {dir.path});
        s.identity_order();
        open_gun_view(*s.app, 8);
        s.seconds(0.5);
        std::string said, all;
        for (const auto& line : s.app->log().lines()) {
            if (line.find("row08") != std::string::npos) all += line + "\n";
            if (line.find("rigs/row08") != std::string::npos &&
                line.find(std::string("field '") + c.field + "'") != std::string::npos &&
                (!*c.object ||
                 line.find(std::string("object '") + c.object + "'") != std::string::npos))
                said = line;
        }
        EXPECT_FALSE(said.empty()) << c.what << ": nothing logged names the file, '" << c.object
                                   << "' and '" << c.field << "':\n"
                                   << all;
        Object* mp = s.app->scene().find("MasterParent");
        ASSERT_NE(mp, nullptr) << c.what;
        EXPECT_EQ(mp->child_count() > 0, c.rig_appears) << c.what;
        if (!c.rig_appears) {
            EXPECT_TRUE(s.app->log().contains("could not be built")) << c.what;
        }
    }
}

// The rigs are read when their row opens, so a rig that is not JSON at all is met there: the
// log names the file, that row stays empty, and the other rows still open.
TEST(DamagedRig, AFileThatIsNoJsonLeavesOnlyItsOwnRowEmpty) {
    TempDir dir("nojson");
    std::filesystem::create_directories(dir.path / "rigs");
    std::ofstream(dir.path / "rigs/row08.json") << "{\"format\": \"gunroom-prefab\", \"root\": {";
    Shell s({}, 1280, 720, true, Entry::scene_file, {dir.path});
    s.identity_order();
    Object* mp = s.app->scene().find("MasterParent");
    ASSERT_NE(mp, nullptr);
    for (int pass = 0; pass < 2; ++pass) {  // a second visit meets the same file the same way
        open_gun_view(*s.app, 8);
        s.seconds(0.2);
        EXPECT_TRUE(s.app->log().contains("row08.json: not valid JSON")) << pass;
        EXPECT_TRUE(s.app->log().contains("could not be built")) << pass;
        EXPECT_EQ(mp->child_count(), 0u) << pass;
        open_gun_view(*s.app, 7);
        s.seconds(0.2);
        EXPECT_GT(mp->child_count(), 0u) << pass;
    }
}

}  // namespace
}  // namespace gr::test
