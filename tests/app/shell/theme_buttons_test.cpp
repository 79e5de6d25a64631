// The chosen shot-sound theme's button is lit and the others are not, whether the theme was
// chosen by its button or set otherwise.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_module.h"
#include "platform/core/ui.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

TEST(ThemeButtons, TheChosenThemeIsLit) {
    Shell s;
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream open("row 8\nwait 1\n");
    ASSERT_EQ(session.run(open, err), 0) << err.str();
    const char* names[] = {"SndDefault", "SndMetal", "SndZombie", "SndGlass"};
    // Returns the names in the order of the list and leaves out a button that is not in the scene.
    // A blue value below 0.9 counts as lit, so a button left white, with blue at 1, does not.
    auto lit = [&] {
        std::vector<std::string> on;
        for (const char* n : names) {
            Object* b = s.app->scene().find(n);
            if (!b) continue;
            const Color c = b->get<UIImage>()->color;
            if (c.b < 0.9f) on.push_back(n);
        }
        return on;
    };
    // Nothing in this test has chosen a theme yet, so the default must already be lit. Comparing
    // the whole list also proves that no second button is lit.
    EXPECT_EQ(lit(), std::vector<std::string>{"SndDefault"});
    ASSERT_EQ(session.execute("theme zombie"), "");
    s.frames(1);
    EXPECT_EQ(lit(), std::vector<std::string>{"SndZombie"});
    // The tap needs a button on screen, so its visibility is checked first.
    Object* glass = s.app->scene().find("SndGlass");
    ASSERT_TRUE(glass && glass->active_in_hierarchy()) << "the theme buttons show";
    ASSERT_EQ(session.execute("tap SndGlass"), "");
    s.frames(1);
    EXPECT_EQ(lit(), std::vector<std::string>{"SndGlass"});
}

}  // namespace
}  // namespace gr::test
