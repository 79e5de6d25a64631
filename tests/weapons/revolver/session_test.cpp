// The scripted sessions of the three revolvers: each loads six chambers by dragging and by the
// add-round button, fires them, empties the cylinder and fires again; the dumps show the
// chambers and the counter at each step.
#include "rev_fixture.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

struct Step {
    std::vector<int> states;
    std::string counter;
};

// The chambers and the counter at each dump.
std::vector<Step> steps_of(const SessionOutput& r) {
    std::vector<Step> steps;
    for (const auto& j : r.dumps) {
        const auto& g = j["shared"]["guncontrol"];
        Step st;
        for (int k = 1; k <= 6; ++k)
            st.states.push_back(g["bullet" + std::to_string(k) + "State"].get<int>());
        st.counter = j["texts"].value("txt_bullets_num", "");
        steps.push_back(st);
    }
    return steps;
}

// The clip and version of every shot fired, in order.
std::vector<std::pair<std::string, int>> shots_of(const SessionOutput& r) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& j : r.events)
        if (j.value("type", "") == "sound" && j.value("sound", "") == "Pucanj" &&
            j.value("kind", "") == "play")
            out.emplace_back(j.value("clip", ""), j.value("variant", 0));
    return out;
}

TEST(RevolverSessions, DumpsFollowEveryStep) {
    const std::vector<int> none(6, 0), live(6, 1), spent(6, 2);
    const std::vector<Step> double_action = {{none, "0/6"}, {{0, 1, 1, 1, 0, 0}, "3/6"},
                                             {live, "6/6"}, {spent, "0/6"},
                                             {none, "0/6"}, {none, "0/6"},
                                             {live, "6/6"}, {{2, 1, 1, 1, 1, 2}, "4/6"}};
    const std::vector<Step> single_action = {
        {none, "0/6"}, {live, "6/6"}, {spent, "0/6"}, {none, "0/6"}, {none, "0/6"}};
    struct Case {
        const char* file;
        const std::vector<Step>* want;
        int shots, clicks_on_empty;
        const char* shot;  // each revolver fires its own calibre
    };
    const Case cases[] = {
        {"revolver_row08.session", &double_action, 8, 1, "sounds/shots/shot_357"},
        {"revolver_row09.session", &double_action, 8, 1, "sounds/shots/shot_380_snub"},
        {"revolver_row12.session", &single_action, 6, 1, "sounds/shots/shot_380"}};
    for (const auto& c : cases) {
        const SessionOutput r = run_session_file(c.file);
        const auto steps = steps_of(r);
        ASSERT_EQ(steps.size(), c.want->size()) << c.file;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].states, (*c.want)[i].states) << c.file << " dump " << i;
            EXPECT_EQ(steps[i].counter, (*c.want)[i].counter) << c.file << " dump " << i;
        }
        EXPECT_EQ(r.sound_count("Pucanj"), c.shots) << c.file;
        EXPECT_EQ(r.sound_count("CorakPrazni"), c.clicks_on_empty) << c.file;
        // Every shot is one of the rendered versions, never the same one twice in a row.
        const auto shots = shots_of(r);
        ASSERT_EQ(shots.size(), static_cast<size_t>(c.shots)) << c.file;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].first, c.shot) << c.file;
            EXPECT_GE(shots[i].second, 1) << c.file;
            if (i > 0) {
                EXPECT_NE(shots[i].second, shots[i - 1].second) << c.file << " shot " << i;
            }
        }
    }
}

}  // namespace
}  // namespace gr::test
