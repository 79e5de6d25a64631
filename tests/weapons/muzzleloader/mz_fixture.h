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
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/orozFlint.h"
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/setTrigger.h"
#include "weapons/muzzleloader/sipkaFlint.h"
#include "weapons/muzzleloader/triggerFlint.h"

namespace gr::test {

using Snd = SoundEvent;

inline constexpr int kPistol = 6;
inline constexpr int kMusket = 10;

// The gun view of one muzzle-loader row after its set-up, with the steps of the loading order
// as a finger or a tool button takes them.
struct Mz {
    Shell s;
    int row;
    explicit Mz(int r, int w = 1280, int h = 720) : s({}, w, h), row(r) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(0.6);
        s.app->events().clear();
    }
    App& app() { return *s.app; }
    Object* find(const std::string& n) { return s.find(n); }
    bool pistol() const { return row == kPistol; }
    void msg(const std::string& obj, const std::string& m) { s.msg(obj, m); }
    void wait(double t) { s.seconds(t); }
    void tips(bool on) { app().shared<showTips>().tipsOn = on; }
    void set_switch(int i, bool on) { s.set_switch(i, on); }
    mz::Charge charge() { return mz::charge(app()); }
    orozFlint::Shared& hammer() { return app().shared<orozFlint>(); }

    // The steps, each waited out.
    void turn() { msg("Telo", "ReloadBack"), wait(0.5); }
    void powder() { msg("Barut", "DodajBarut"), wait(5.1); }
    void ball() {
        msg("MetakZrno", "DodajMetak");
        msg("MetakZrno", "PrstGore");
        wait(1.1);
    }
    void ram() {
        msg("Sipka", "TouchBegan");
        msg("Sipka", "TouchEnded");
        wait(2.3);
    }
    void cock() { msg("Oroz", "LockState"), wait(0.2); }
    void cap() { msg("Kapisla", "StaviKapislu"), wait(1.5); }
    void set() {
        msg("SetOkidac", "TouchBegan");
        msg("SetOkidac", "TouchEnded");
        wait(0.1);
    }
    // The whole charge and the weapon made ready: lying, full cock, cap on, set where it sets.
    void load_and_ready() {
        turn(), powder(), ball(), ram(), turn();
        cock(), cap(), cock();
        if (pistol()) set();
    }
    // The same state set directly, where only what follows the pull is under test.
    void ready_by_flags() {
        app().shared<DragBarut>().powdered = true;
        app().shared<DragBall>().zrnoIn = true;
        app().shared<sipkaFlint>().rodRammed = true;
        app().shared<DragCap>().capOn = true;
        app().shared<orozFlint>().cocked = true;
        app().shared<setTrigger>().isSet = true;
    }
    // A finger on the trigger for a few frames.
    void pull() {
        s.tap("trigger", 3);
        wait(0.9);
    }
    std::vector<Snd> sounds() { return s.sounds(); }
    static int count(const std::vector<SoundEvent>& v, const std::string& sound) {
        return Shell::count(v, sound);
    }
    std::string counter() { return text_of(find("txt_bullets_num")); }
    glm::vec2 screen_of(const std::string& name) { return s.screen_of(name); }
    // The hint marker on screen, if any, and its local place.
    Object* hint() { return find("HelpMe(Clone)"); }
    glm::vec2 hint_at() {
        Object* h = hint();
        return h ? glm::vec2(h->local_position()) : glm::vec2(-999.0f);
    }
};

inline std::vector<int> rows() {
    return {kPistol, kMusket};
}

}  // namespace gr::test
