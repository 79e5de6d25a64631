// A player's first hour on every weapon, taken only from what the tips say: with tips on, each
// step the tips lead to (its short text on the tips line, the hand on its part) is taken as its
// lines say, until the weapon is ready; then it is fired, and once it runs dry the tips lead
// through the reload (unloading where the weapon holds spent cases) to the next shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <tuple>

#include "app/TipGuide.h"
#include "app/app_module.h"
#include "platform/core/scene.h"
#include "platform/session/session.h"
#include "rig/bulletsNo.h"
#include "rig/hint.h"
#include "rig/readiness.h"
#include "shell_support.h"

namespace gr::test {
namespace {

struct Hour {
    Shell s{{}, 1280, 720, true, Entry::intro};
    std::ostringstream out, err;
    Session session{*s.app, out};
    Hour(int row, bool mirrored) {
        s.identity_order();
        add_app_commands(session);
        run(std::string(mirrored ? "switch 3 on\n" : "") + "row " + std::to_string(row) +
            "\nwait 1\ntips on\nwait 0.3");
    }
    void run(const std::string& lines) {
        std::istringstream in(lines + "\n");
        ASSERT_EQ(session.run(in, err), 0) << err.str();
    }
    TipGuide* guide() {
        Object* init = s.app->scene().find("_init");
        return init ? init->get<TipGuide>() : nullptr;
    }
    std::string tips_line() {
        Object* t = s.app->scene().find("Tips");
        auto* ui = t && t->active_in_hierarchy() ? t->get<UIText>() : nullptr;
        return ui ? ui->text : std::string();
    }
    int shots() {
        int n = 0;
        for (const auto& e : s.app->events().peek())
            n += e.value("type", "") == "sound" && e.value("kind", "") != "stop" &&
                 e.value("clip", "").find("/shot") != std::string::npos;
        return n;
    }
};

struct Weapon {
    const char* name;
    int row;
    const char* fire;    // the session line that pulls the trigger
    const char* unload;  // the step that empties it before the reload, if it has one
};

// The steps that put a round, a charge, a magazine or a belt in.
bool loads(const std::string& text) {
    for (const char* t : {"TipLoadTube", "TipMagazine", "TipBelt", "TipLoadCylinder",
                          "TipLoadChamber", "TipPowder"})
        if (text == t) return true;
    return false;
}

// A weapon, in the plain or the mirrored (left-handed) layout.
class FirstHour : public ::testing::TestWithParam<std::tuple<Weapon, bool>> {};

TEST_P(FirstHour, TheTipsLeadFromEmptyToAShotAndThroughTheReload) {
    const auto [w, mirrored] = GetParam();
    Hour h(w.row, mirrored);
    ASSERT_TRUE(h.guide());
    h.s.app->events().clear();
    std::vector<std::string> seen;
    bool hand = false;
    // 0: loading until the first shot; 1: firing while loaded; 2: led through the reload.
    int phase = 0, shots = 0, reload_steps = 0;
    bool done = false;
    // Follows the tips; at a ready weapon pulls the trigger. Bounded: a weapon the tips cannot
    // lead to a shot fails here rather than looping.
    for (int i = 0; i < 200 && !done; ++i) {
        const auto step = h.guide()->step();
        if (!step) {
            EXPECT_EQ(h.tips_line(), "") << w.name << ": the tips are silent when ready";
            h.run(std::string(w.fire) + "\nwait 0.4");
            const int now = h.shots();
            if (now > shots && phase == 0) phase = 1;
            if (now > shots && phase == 2) done = true;
            shots = now;
            continue;
        }
        if (phase == 1 && loads(step->text)) phase = 2;
        if (phase == 2) ++reload_steps;
        seen.push_back(step->text);
        EXPECT_FALSE(h.tips_line().empty()) << w.name << ": " << step->text << " shows no text";
        EXPECT_NE(h.tips_line(), step->text) << w.name << ": " << step->text << " untranslated";
        // The hand comes to the step's part before the player does anything.
        h.run("wait 0.5");
        for (Object* m : h.s.app->scene().find_all(std::string(rig::kGestureMarker) + "(Clone)"))
            hand = hand || (m->parent() && m->parent()->name() == step->part);
        // The step is taken by touching the part the tip and the hand point at, never through
        // a tool button.
        std::string lines;
        for (const auto& l : step->lines) {
            lines += l + "\n";
            if (l == "release") continue;
            std::istringstream words(l);
            std::string command, part;
            words >> command >> part;
            EXPECT_EQ(part, step->part) << w.name << ": " << step->text << " takes \"" << l << "\"";
        }
        h.run(lines + "wait 1.2");
    }
    if (w.unload) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), w.unload), seen.end())
            << w.name << ": the tips never led to " << w.unload;
    }
    std::string steps;
    for (const auto& t : seen) steps += t + " ";
    EXPECT_TRUE(done) << w.name << ": phase " << phase << ", " << shots << " shots, "
                      << reload_steps << " reload steps; steps: " << steps;
    EXPECT_TRUE(hand) << w.name << ": the hand never showed on a step's part";
    std::cout << w.name << ": " << shots << " shots; steps: " << steps << "\n";
    for (const auto& l : h.s.app->log().lines())
        EXPECT_EQ(l.find("no clip"), std::string::npos) << w.name << ": " << l;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWeapon, FirstHour,
    ::testing::Combine(::testing::Values(Weapon{"Brask", 0, "tool 1 tap", nullptr},
                                         Weapon{"Velo", 1, "tool 1 tap", "TipMagazineOut"},
                                         Weapon{"Lumen", 2, "tool 1 hold 0.1", nullptr},
                                         Weapon{"Ostra", 3, "tool 1 tap", nullptr},
                                         Weapon{"Carvel", 4, "tool 1 tap", "TipMagazineOut"},
                                         Weapon{"Tessa", 5, "tool 1 tap", "TipMagazineOut"},
                                         Weapon{"Duelmark", 6, "tool 1 tap", nullptr},
                                         Weapon{"Brum", 7, "tool 1 tap", "TipMagazineOut"},
                                         Weapon{"Corvan", 8, "tool 1 tap", "TipEjector"},
                                         Weapon{"Serpa", 9, "tool 1 tap", "TipEjector"},
                                         Weapon{"Marlow", 10, "tool 1 tap", nullptr},
                                         Weapon{"Twin", 11, "tool 1 hold 0.1", "TipExtract"},
                                         Weapon{"Ranch", 12, "tool 1 tap", "TipEjector"},
                                         Weapon{"Harrow", 13, "tool 1 tap", nullptr}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Weapon, bool>>& i) {
        return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Mirrored" : "");
    });

}  // namespace
}  // namespace gr::test
