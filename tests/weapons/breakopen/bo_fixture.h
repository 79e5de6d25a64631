#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../app/shell/shell_support.h"
#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/extractorDerr.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/magazine/orozS.h"

namespace gr::test {

// One thing the rig did, as the event log tells it: a sound (by the field that holds it), a
// clip or a controller state (by name), a message.
struct Ev {
    std::string type, what, object;
    double time = 0;
};

// The gun view of a break-open row after its set-up, with the touches and tool buttons a user
// has.
struct Bo {
    Shell s;
    explicit Bo(int row, int w = 1280, int h = 720) : s({}, w, h) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(0.6);
        s.app->events().clear();
    }
    App& app() { return *s.app; }
    Object* find(const std::string& n) { return s.find(n); }
    template <class T>
    typename T::Shared& sh() {
        return app().template shared<T>();
    }
    void wait(double t) { s.seconds(t); }
    void msg(const std::string& obj, const std::string& m) { s.msg(obj, m, false); }
    void set_switch(int i, bool on) { s.set_switch(i, on); }
    glm::vec2 screen_of(const std::string& name) { return s.screen_of(name); }
    // A finger on a part for a while, without moving.
    void touch(const std::string& name, double held = 0.05) { s.press(name, held); }
    // A swipe across a part, in screen pixels (y up).
    void swipe(const std::string& name, glm::vec2 by) { s.drag(name, by, 6); }
    // Drags a part onto the centre of another part's volume and lets it go.
    void drop(const std::string& part, const std::string& onto) { s.drop(part, onto, 10); }
    // A tool button of the gun view, pressed for a while and let go.
    void tool(int b, double held = 0.05) {
        Object* o = find("btn_gun_meny_" + std::to_string(b));
        ASSERT_NE(o, nullptr);
        auto* btn = o->get<_toolScript_ButtonsReflection>();
        btn->OnEnter();
        btn->OnPress();
        s.seconds(held);
        btn->OnRelease();
        btn->OnLeave();
        s.frames(1);
    }
    std::vector<Ev> events() {
        std::vector<Ev> out;
        for (const auto& e : app().events().take()) {
            const std::string type = e.value("type", "");
            Ev v{type, "", e.value("object", ""), e.value("time", 0.0)};
            if (type == "sound") {
                if (e.value("kind", "") == "stop") continue;
                v.what = e.value("sound", "");
            } else if (type == "clip") {
                if (e.value("action", "") != "play") continue;
                v.what = e.value("clip", "");
                if (auto h = v.what.rfind('#'); h != std::string::npos)
                    v.what = v.what.substr(h + 1);
            } else if (type == "state") {
                v.what = e.value("state", "");
            } else if (type == "message") {
                v.what = e.value("name", "");
            } else {
                continue;
            }
            out.push_back(v);
        }
        return out;
    }
    static int count(const std::vector<Ev>& v, const std::string& what) {
        int n = 0;
        for (const auto& e : v) n += e.what == what;
        return n;
    }
    static std::vector<Ev> only(const std::vector<Ev>& v, const std::string& type) {
        std::vector<Ev> out;
        for (const auto& e : v)
            if (e.type == type) out.push_back(e);
        return out;
    }
    std::string counter() { return text_of(find("txt_bullets_num")); }
    bool drawn(const std::string& name) {
        Object* o = find(name);
        auto* sp = o ? o->get<SpriteRenderer>() : nullptr;
        return sp && sp->enabled();
    }
    int particles(const std::string& name) {
        Object* o = find(name);
        auto* ps = o ? o->get<ParticleSystem>() : nullptr;
        return ps ? ps->particle_count() : -1;
    }
};

}  // namespace gr::test
