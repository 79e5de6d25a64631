// One action of a part sounds once: the single-action hammer's steps and the machine gun's
// selector, by touch and by tool button.
#include <gtest/gtest.h>

#include <sstream>

#include "app/shell/shell_support.h"
#include "platform/session/session.h"

namespace gr::test {
namespace {

struct Step {
    const char* line;   // the session lines that work the part, split by ';'
    const char* sound;  // the sound's clip, as the event names it
};

struct Case {
    const char* name;
    int row;
    std::vector<Step> steps;
};

class OneSound : public ::testing::TestWithParam<Case> {};

TEST_P(OneSound, EachStepPlaysItsSoundOnce) {
    const Case& c = GetParam();
    Shell s;
    s.st().set_string("PrviPut", "no");
    std::ostringstream out;
    Session session(*s.app, out);
    add_app_commands(session);
    ASSERT_EQ(session.execute("row " + std::to_string(c.row)), "");
    s.seconds(0.6);
    for (const Step& st : c.steps) {
        s.app->events().clear();
        std::istringstream lines(st.line);
        for (std::string l; std::getline(lines, l, ';');) ASSERT_EQ(session.execute(l), "") << l;
        s.seconds(0.5);
        int n = 0;
        for (const auto& e : s.app->events().peek())
            n += e.value("type", "") == "sound" && e.value("kind", "") != "stop" &&
                 e.value("clip", "") == st.sound;
        EXPECT_EQ(n, 1) << c.name << ": " << st.line << " played " << st.sound << " " << n
                        << " times";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, OneSound,
    ::testing::Values(
        // The Ranch: half cock, full cock, let down from full cock.
        Case{"RanchHammer",
             12,
             {{"tap Oroz", "sounds/rev/half_cock"},
              {"tap Oroz", "sounds/rev/cock"},
              {"tap Oroz", "sounds/rev/half_cock"}}},
        // The Harrow's selector: off safe by the tool button and back, then by swipes.
        Case{"HarrowSelector",
             13,
             {{"tool 3 tap", "sounds/mech/safety_on"},
              {"tool 3 tap", "sounds/mech/safety_on"},
              {"drag lock 0 -0.6 0.1;release", "sounds/mech/safety_on"},
              {"drag lock 0 0.6 0.1;release", "sounds/mech/safety_on"}}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gr::test
