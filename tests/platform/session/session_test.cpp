#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "platform/session/session.h"

namespace gr {
namespace {

// Counts the touches of a part.
struct Part : Behaviour {
    GR_COMPONENT(Part)
    static void describe(ClassBuilder<Part>& c) {
        c.handler("TouchBegan", &Part::began).handler("TouchEnded", &Part::ended);
    }
    int begins = 0, ends = 0;
    void began() { ++begins; }
    void ended() { ++ends; }
};

struct SessionTest : ::testing::Test {
    App app;
    std::ostringstream out, err;
    Session s{app, out};
    Part* part = nullptr;
    void SetUp() override {
        Object* cam = app.scene().create("Main Camera");
        cam->set_local_position({0, 0, -10});
        cam->add<Camera>();
        Object* p = app.scene().create("Clip moon_0");
        p->add<TouchVolume>()->size = {2, 2};
        part = p->add<Part>();
        Object* label = app.scene().create("Label", app.scene().create("a"));
        label->add<UIText>()->text = "one";
        Object* label2 = app.scene().create("Label", app.scene().create("b"));
        label2->add<UIText>()->text = "two";
    }
    int run(const std::string& script) {
        std::istringstream in(script);
        return s.run(in, err);
    }
};

TEST_F(SessionTest, QuotedNamesCommentsAndTaps) {
    EXPECT_EQ(run("# a comment\ntap \"Clip moon_0\"   # tap the moon clip\nwait 0.5\n"), 0)
        << err.str();
    EXPECT_EQ(part->begins, 1);
    EXPECT_EQ(part->ends, 1);
    EXPECT_NEAR(app.time(), 2.0 / 60 + 0.5, 1e-9);
}

TEST_F(SessionTest, ABadLineStopsWithItsNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {{"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
                          {"wait -1\n", "line 1: usage: wait SECONDS"},
                          {"tap Nobody\n", "line 1: no active object 'Nobody'"},
                          {"frames 1.5\n", "line 1: usage: frames N"}};
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(SessionTest, DumpTellsSharedTextNamesApartByTheirParent) {
    EXPECT_EQ(run("dump\n"), 0);
    const auto d = nlohmann::json::parse(out.str());
    EXPECT_EQ(d["texts"]["a/Label"], "one");
    EXPECT_EQ(d["texts"]["b/Label"], "two");
    EXPECT_TRUE(d.contains("shared"));
}

}  // namespace
}  // namespace gr
