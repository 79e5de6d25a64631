/*
 * Opens the gun view of one revolver row in a test shell and gives tests short calls to set the
 * cylinder, touch parts by name and read back chambers, sounds and the counter. Chambers and the
 * occupied count are read and written in guncontrol's class-wide state, while the live count sits
 * on the guncontrol object found at "skripta". Helpers that press parts also let simulated time
 * pass, so later times include those waits.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../app/shell/shell_support.h"
#include "app/PanelUp.h"
#include "app/SndChange.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "app/showTips.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "weapons/revolver/DragObjRev.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"
#include "weapons/revolver/trigerscript.h"

namespace gr::test {

// The gun view of one revolver row after its set-up, with helpers that work its parts the way
// a finger or a tool button does.
struct Rev {
    Shell s;
    // The view runs for 0.6 s after opening, and the event log is then cleared, so a test's first
    // sounds() holds nothing from the set-up.
    explicit Rev(int row, int w = 1280, int h = 720) : s({}, w, h) {
        s.st().set_string("PrviPut", "no");
        std::vector<int> id(13);
        for (int i = 0; i < 13; ++i) id[static_cast<size_t>(i)] = i;
        s.st().set_ints("vr_Oruzja", id);
        open_gun_view(*s.app, row);
        s.seconds(0.6);
        s.app->events().clear();
    }
    App& app() { return *s.app; }
    guncontrol::Shared& g() { return app().shared<guncontrol>(); }
    backtriger::Shared& bt() { return app().shared<backtriger>(); }
    lockSC::Shared& lock() { return app().shared<lockSC>(); }
    guncontrol* ctl() { return find("skripta")->get<guncontrol>(); }
    Object* find(const std::string& n) { return s.find(n); }
    void msg(const std::string& obj, const std::string& m) { s.msg(obj, m); }
    void wait(double t) { s.seconds(t); }
    void set_switch(int i, bool on) { s.set_switch(i, on); }
    // Puts the cylinder in a state: one entry per chamber (0 empty, 1 live, 2 spent).
    void load(const std::vector<int>& states) {
        // Both counts are rebuilt with the chambers, because the tests expect them to agree: {2,
        // 1, 1} gives metakint 3 and brojacmetkova 2. Chambers missing from the list become empty,
        // and entries past the sixth are ignored.
        int occ = 0, live = 0;
        for (int k = 1; k <= 6; ++k) {
            const int st =
                k <= static_cast<int>(states.size()) ? states[static_cast<size_t>(k - 1)] : 0;
            g().state(k) = st;
            occ += st != 0;
            live += st == 1;
        }
        g().metakint = occ;
        ctl()->brojacmetkova = live;
    }
    std::vector<int> states() {
        std::vector<int> v;
        for (int k = 1; k <= 6; ++k) v.push_back(g().state(k));
        return v;
    }
    // Takes 0.4 s of simulated time in all: 0.3 s held and 0.1 s after letting go.
    void pull() {
        msg("trigger", "TouchBegan");
        wait(0.3);
        msg("trigger", "TouchEnded");
        wait(0.1);
    }
    void open_latch() {
        msg("otvarac", "TouchBegan");
        msg("otvarac", "TouchEnded");
        wait(0.3);
    }
    std::vector<SoundEvent> sounds() { return s.sounds(); }
    static int count(const std::vector<SoundEvent>& v, const std::string& sound) {
        return Shell::count(v, sound);
    }
    std::string counter() { return text_of(find("txt_bullets_num")); }
    glm::vec2 screen_of(const std::string& name) { return s.screen_of(name); }
};

inline std::vector<int> rows() {
    return {8, 9, 12};
}

}  // namespace gr::test
