/*
 * Writes small JSON files into a temporary directory, points an App at it and checks what the
 * prefab loader builds or reports. Files are named by their path below the asset root, without
 * ".json". The loader is entered in three ways: instantiate() builds one tree, load_scene()
 * returns a list of roots, and check() returns the errors and leaves no objects behind. Problems
 * come back as LoadError entries with file, object, field and message, or go to the App's log when
 * the caller passes no error list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/camera.h"
#include "platform/core/prefabs.h"
#include "platform/core/sprite.h"
#include "support/temp_dir.h"
#include "test_support.h"

namespace gr::test {
namespace {

namespace fs = std::filesystem;

// The directory becomes the App's one asset root. The tests declare the TempDir before the App, so
// the App is destroyed first.
AppConfig config_for(const TempDir& d) {
    AppConfig c = headless_config();
    c.asset_roots = {d.path};
    return c;
}

TEST(Prefabs, InstantiateBuildsTheTreeWithFieldsReferencesAndActivation) {
    TempDir d;
    // The root's target names an object further down the file, so it can't be found before the
    // children exist. Hammer's target "." stands for the root of the file, not for Hammer itself.
    d.write("rigs/test.json", R"({"format": "gunroom-prefab", "version": 1,
      "root": {"name": "Rig", "scale": [2, 2, 1], "components": [
          {"type": "Recorder", "label": "root", "target": "Frame/Hammer"}],
        "children": [{"name": "Frame", "children": [
          {"name": "Hammer", "position": [1, 0, 0], "rotation": [0, 0, 30], "active": false,
           "components": [{"type": "Recorder", "label": "hammer", "target": "."}]}]}]}})");
    App app(config_for(d));
    std::vector<LoadError> errors;
    Object* rig = app.prefabs().instantiate("rigs/test", nullptr, true, &errors);
    ASSERT_NE(rig, nullptr);
    // The message is built only when the check fails, so errors[0] is not read from an empty list.
    EXPECT_TRUE(errors.empty()) << errors[0].str();
    EXPECT_EQ(rig->name(), "Rig(Clone)");
    Object* hammer = rig->find_child("Frame/Hammer");
    ASSERT_NE(hammer, nullptr);
    // An inactive object is still built, found by its path and usable as a target.
    EXPECT_FALSE(hammer->active_self());
    EXPECT_EQ(rig->get<Recorder>()->target.get(), hammer);
    EXPECT_EQ(hammer->get<Recorder>()->target.get(), rig);
    EXPECT_NEAR(hammer->local_euler().z, 30, 1e-3);
    // The local x of 1 is doubled by the root's scale of 2; Frame between them adds nothing.
    EXPECT_NEAR(hammer->position().x, 2, 1e-5) << "world position through the scaled root";
}

// Unknown names, values of the wrong type or size anywhere in a file: each is one error naming
// file, object and field, nothing is thrown, and the rest of the file still loads.
TEST(Prefabs, ErrorsNameFileObjectAndFieldAndNeverStopTheLoad) {
    // The object is given as a path from the root, such as "R/K", and is empty for problems of the
    // file itself. The field is prefixed with its component type, or reads "components[0]" where
    // the type is unknown. The message need only be part of the reported text.
    struct Case {
        const char* doc;
        const char* object;
        const char* field;
        const char* message;
    };
    // The large numbers each pass a limit: 1e300 is beyond a float, 99999999999 beyond a 32-bit
    // int, and 18446744073709551615 is the largest unsigned 64-bit value, which must not wrap into
    // a valid version. A child whose name is not a text is reported under its parent, "R". The
    // last key holds a line break and an escape character, which must appear escaped in the field.
    const Case cases[] = {
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"Nope"}]}})",
         "R", "components[0]", "unknown component type 'Nope'"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"Recorder","label":5}]}})",
         "R", "Recorder.label", "expected a text"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"Recorder","lable":"x"}]}})",
         "R", "Recorder.lable", "unknown field"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","children":[{"name":"K","components":[{"type":"Recorder","target":"Missing"}]}]}})",
         "R/K", "Recorder.target", "no object 'Missing' in this file"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","position":[1,2]}})", "R",
         "position", "expected [x, y, z]"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"SpriteRenderer","sprite":"art/none"}]}})",
         "R", "SpriteRenderer.sprite", "missing picture 'art/none'"},
        {R"({"format":"gunroom-prefab","version":2,"root":{}})", "", "version",
         "unsupported version"},
        {R"({"format":"something","version":1})", "", "format", "expected \"gunroom-prefab\""},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","children":[7]}})", "R", "",
         "must be a JSON object"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","active":"yes"}})", "R",
         "active", "expected true or false"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","quat":[1,"0",0,0]}})", "R",
         "quat", "expected [w, x, y, z]"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","position":[1,2,1e300]}})",
         "R", "position", "out of range"},
        {R"({"format":5,"version":1,"root":{}})", "", "format", "found 5"},
        {R"({"format":null,"version":1,"root":{}})", "", "format", "found null"},
        {R"({"format":"gunroom-prefab","version":18446744073709551615,"root":{}})", "", "version",
         "unsupported version"},
        {R"({"format":"gunroom-prefab","version":"1","root":{}})", "", "version",
         "unsupported version"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"ParticleSystem","max_particles":99999999999}]}})",
         "R", "ParticleSystem.max_particles", "out of range"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","components":[{"type":"SpriteRenderer","color":[1e300,1,1,1]}]}})",
         "R", "SpriteRenderer.color", "out of range"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","postion":[1,2,3]}})", "R",
         "postion", "unknown key"},
        {R"({"format":"gunroom-prefab","version":1,"rot":{},"root":{"name":"R"}})", "", "rot",
         "unknown key"},
        {R"({"format":"gunroom-prefab","version":1,"root":{"name":"R","children":[{"name":7}]}})",
         "R", "name", "expected a text"},
        {"{\"format\":\"gunroom-prefab\",\"version\":1,\"root\":{\"name\":\"R\",\"components\":"
         "[{\"type\":\"Recorder\",\"la\\nbel\\u001b[31m\":1}]}}",
         "R", "Recorder.la\\nbel\\x1b[31m", "unknown field"},
    };
    for (const auto& c : cases) {
        // A fresh directory and App for each case, so that neither the log nor a file called "p"
        // carries over from the case before.
        TempDir d;
        d.write("p.json", c.doc);
        App app(config_for(d));
        std::vector<LoadError> errors;
        ASSERT_NO_THROW(errors = app.prefabs().check("p")) << c.doc;
        // Looks through the whole list, since the order of errors is not what is tested.
        bool found = false;
        for (const auto& e : errors)
            found = found || (e.file == "p" && e.object == c.object && e.field == c.field &&
                              e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.doc << "\n" << (errors.empty() ? "no error" : errors[0].str());
        // Each error must stay on one line, even for the key that holds a line break.
        for (const auto& e : errors) EXPECT_EQ(e.str().find('\n'), std::string::npos) << e.str();
        EXPECT_EQ(app.scene().object_count(), 0u) << "check leaves nothing behind";
        // At run time the same file logs its problems instead of vanishing silently.
        ASSERT_NO_THROW(app.prefabs().instantiate("p")) << c.doc;
        EXPECT_FALSE(app.log().lines().empty()) << c.doc;
    }
    TempDir d;
    d.write("broken.json", "{ not json");
    App app(config_for(d));
    auto errors = app.prefabs().check("broken");
    // Text that does not parse gives one error and no follow-ups about missing keys. The assertion
    // also guards the access to errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);
}

// A prefab that places itself, directly or through other files, is refused where the loop
// closes, naming the chain; the stack never overflows.
TEST(Prefabs, PlacementCyclesAcrossFilesAreRefused) {
    // "self" closes its loop directly, while a, b and c need three files to return to "a". The
    // files "leaf" and "twice" are the counterexample without a loop.
    TempDir d;
    d.write("self.json", R"({"format":"gunroom-prefab","version":1,
        "root":{"name":"S","children":[{"prefab":"self"}]}})");
    d.write("a.json", R"({"format":"gunroom-prefab","version":1,
        "root":{"name":"A","children":[{"prefab":"b"}]}})");
    d.write("b.json", R"({"format":"gunroom-prefab","version":1,
        "root":{"name":"B","children":[{"prefab":"c"}]}})");
    d.write("c.json", R"({"format":"gunroom-prefab","version":1,
        "root":{"name":"C","children":[{"prefab":"a"}]}})");
    d.write("leaf.json", R"({"format":"gunroom-prefab","version":1,"root":{"name":"L"}})");
    d.write("twice.json", R"({"format":"gunroom-prefab","version":1,
        "root":{"name":"T","children":[{"prefab":"leaf"},{"prefab":"leaf","name":"L2"}]}})");
    App app(config_for(d));
    struct Case {
        const char* file;
        const char* chain;
    };
    for (const Case& c :
         {Case{"self", "'self' -> 'self'"}, Case{"a", "'a' -> 'b' -> 'c' -> 'a'"}}) {
        const auto errors = app.prefabs().check(c.file);
        bool found = false;
        // The full chain is compared, from the file asked for to its second appearance, so the
        // message shows the way around the loop.
        for (const auto& e : errors)
            found = found ||
                    e.message.find("places itself: " + std::string(c.chain)) != std::string::npos;
        EXPECT_TRUE(found) << c.file << ": " << (errors.empty() ? "no error" : errors[0].str());
    }
    // The same prefab placed twice side by side is no cycle.
    EXPECT_TRUE(app.prefabs().check("twice").empty());
    // Refused loads must not leave the part of the tree that was built before the loop closed.
    EXPECT_EQ(app.scene().object_count(), 0u);
}

TEST(Prefabs, SceneFilesLoadManyRootsAndFindAcrossThem) {
    TempDir d;
    // A scene has a list "objects" where a prefab has one "root". The two Recorders name the
    // camera with and without a leading slash, and both forms must reach a root outside their own
    // tree.
    d.write("scenes/main.json", R"({"format":"gunroom-scene","version":1,"objects":[
        {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","size":4.1}]},
        {"name":"Holder","components":[{"type":"Recorder","target":"Main Camera"}]},
        {"name":"Later","components":[{"type":"Recorder","target":"/Main Camera"}]}]})");
    App app(config_for(d));
    std::vector<LoadError> errors;
    auto roots = app.prefabs().load_scene("scenes/main", &errors);
    // Roots come back in file order, so the camera is roots[0]. The assertion stops the test
    // before the indexing below if one is absent.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(roots[1]->get<Recorder>()->target.get(), roots[0]);
    EXPECT_EQ(roots[2]->get<Recorder>()->target.get(), roots[0]);
    ASSERT_NE(app.main_camera(), nullptr);
    // Shows that the camera from the file became the main camera, with its size read from there.
    EXPECT_FLOAT_EQ(app.main_camera()->size, 4.1f);
}

}  // namespace
}  // namespace gr::test
