#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../../app/shell/shell_support.h"
#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "platform/core/anim.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "rig/shakeRotate.h"
#include "weapons/magazine/clip_script.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/gunstock.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr::test {

// What the tests expect of a row. Only `row` reaches the weapon; the other fields are compared
// with its behaviour or choose a test's branch.
struct MagRow {
    int row;
    const char* name;
    int capacity;
    // `boltback` means zadnjiMetak should be set after the last round. `hammer` adds the "Oroz"
    // part to the random touches and a hammer line to the expected readout.
    bool pistol, boltback, hammer;
};

inline const std::vector<MagRow>& mag_rows() {
    static const std::vector<MagRow> rows = {{1, "Velo", 10, true, true, false},
                                             {7, "Brum", 30, true, true, true},
                                             {4, "Carvel", 10, false, false, false},
                                             {5, "Tessa", 28, false, true, false}};
    return rows;
}

// The gun view of one magazine-fed row after its set-up, with the moves a finger or a tool
// button makes.
struct Mag {
    Shell s;
    explicit Mag(int row, int w = 1280, int h = 720) : s({}, w, h) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(0.6);
        s.app->events().clear();
    }
    App& app() { return *s.app; }
    Object* find(const std::string& n) { return s.find(n); }
    int count() { return app().shared<bulletsNo>().Bullets; }
    void set_count(int n) { app().shared<bulletsNo>().Bullets = n; }
    gizmo::Shared& slide() { return app().shared<gizmo>(); }
    mguntrigger::Shared& trig() { return app().shared<mguntrigger>(); }
    swipeHoriz::Shared& lever() { return app().shared<swipeHoriz>(); }
    clip_script::Shared& mag() { return app().shared<clip_script>(); }
    mguntrigger* trigger() { return find("trigger")->get<mguntrigger>(); }
    gizmo* slide_part() { return find("rel_button")->get<gizmo>(); }
    void msg(const std::string& obj, const std::string& m) { s.msg(obj, m, false); }
    void wait(double t) { s.seconds(t); }
    // Tool buttons as the panel forwards them.
    void button(int b, int held_frames = 2) {
        Object* o = find("btn_gun_meny_" + std::to_string(b));
        ASSERT_NE(o, nullptr);
        auto* btn = o->get<_toolScript_ButtonsReflection>();
        btn->OnPress();
        s.frames(held_frames);
        btn->OnRelease();
        s.frames(1);
    }
    void magazine() {
        button(4);
        wait(0.7);
    }
    void charge() {
        button(2, 6);
        wait(0.3);
    }
    void safety_off() {
        button(3);
        wait(0.3);
    }
    // Loaded, charged, off safe.
    void ready() {
        magazine();
        charge();
        safety_off();
    }
    glm::vec2 screen_of(const std::string& name) { return s.screen_of(name); }
    // A finger on the trigger for a while.
    void hold_trigger(double seconds) { s.press("trigger", seconds); }
    void pull() {
        hold_trigger(0.05);
        wait(0.25);
    }
    // Drags the slide from its rest place by `dx` screen pixels and lets it go.
    void drag_slide(float dx, int steps = 12) {
        const glm::vec2 from = screen_of("rel_button");
        app().input().pointer_down(from);
        s.frames(1);
        for (int i = 1; i <= steps; ++i) {
            app().input().pointer_move(
                from + glm::vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            s.frames(1);
        }
        app().input().pointer_up(from + glm::vec2(dx, 0));
        s.frames(1);
    }
    // Screen pixels for one local unit of the slide's travel.
    float px_per_unit() {
        Object* rel = find("rel_button");
        Camera* cam = app().main_camera();
        const glm::vec3 a = cam->world_to_screen(rel->parent()->transform_point({0, 0, 0}));
        const glm::vec3 b = cam->world_to_screen(rel->parent()->transform_point({1, 0, 0}));
        return b.x - a.x;
    }
    // Sound events since the last call, by the name of the field that plays them (the clip's
    // name for a part's own sound source).
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : s.sounds()) out.push_back(e.sound);
        return out;
    }
    static int count_of(const std::vector<std::string>& v, const std::string& what) {
        int n = 0;
        for (const auto& x : v) n += x == what;
        return n;
    }
    void set_switch(int i, bool on) { s.set_switch(i, on); }
    std::string counter() { return text_of(find("txt_bullets_num")); }

    // Random presses on `parts` (held for up to 40 frames), drags from them across the screen
    // and tool buttons 1 to 4, for `seconds` of simulated time; `frames(n)` runs n frames with
    // the caller's checks after each. Stops at the first fatal failure.
    void random_touch(unsigned seed, const std::vector<std::string>& parts, double seconds,
                      const std::function<void(int)>& frames) {
        std::mt19937 rng(seed);
        // Both ends are included, hence size() - 1 below; `parts` must not be empty.
        auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const double end = app().time() + seconds;
        // A fatal failure inside `frames` only returns from the callback, so the loop has to look
        // for it here.
        while (app().time() < end && !::testing::Test::HasFatalFailure()) {
            const int kind = uni(0, 9);
            const std::string& p =
                parts[static_cast<size_t>(uni(0, static_cast<int>(parts.size()) - 1))];
            // Of ten equal chances, 0 to 3 press a part, 4 to 6 drag from it and 7 to 9 use a tool
            // button.
            if (kind < 4) {
                const glm::vec2 at = screen_of(p);
                app().input().pointer_down(at);
                frames(uni(1, 40));
                app().input().pointer_up(at);
            } else if (kind < 7) {
                const glm::vec2 from = screen_of(p);
                const glm::vec2 to = from + glm::vec2(uni(-300, 300), uni(-200, 200));
                app().input().pointer_down(from);
                const int steps = uni(2, 16);
                for (int i = 1; i <= steps; ++i) {
                    app().input().pointer_move(
                        from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
                    frames(1);
                }
                app().input().pointer_up(to);
            } else {
                Object* o = find("btn_gun_meny_" + std::to_string(uni(1, 4)));
                // Nothing was pressed, so another move is drawn without any time passing.
                if (!o || !o->active_in_hierarchy()) continue;
                auto* btn = o->get<_toolScript_ButtonsReflection>();
                btn->OnPress();
                frames(uni(1, 40));
                btn->OnRelease();
            }
            // As short as one frame, so the next move can begin while the last is still settling.
            frames(uni(1, 30));
        }
    }
};

}  // namespace gr::test
