#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../../app/shell/shell_support.h"
#include "platform/core/anim.h"
#include "platform/core/input.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/session/session.h"
#include "rig/bulletsNo.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/gizmoShotgunTest.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/swipeLockShotgun.h"

namespace gr::test {

constexpr int kBrask = 0;  // the pump shotgun's catalogue row
constexpr int kOstra = 3;  // the lever gun's catalogue row

// A recorded sound by the field that names it ("GunShot", "Locked", "cock").
struct Sound {
    std::string sound, object;
    float volume = 0;
};

// The gun view of one long gun after its set-up, worked through the scripted session's
// commands (touches go through the touch volumes, tool buttons through the panel's widgets).
struct LongGun {
    Shell s;
    std::ostringstream out;
    Session session{*s.app, out};
    int row;

    explicit LongGun(int r, int w = 1280, int h = 720) : s({}, w, h), row(r) {
        add_app_commands(session);
        run("row " + std::to_string(r));
        run("wait 0.6");
        app().events().clear();
    }
    App& app() { return *s.app; }
    // One session line; a line the session refuses fails the test.
    void run(const std::string& line) {
        const std::string err = session.execute(line);
        EXPECT_EQ(err, "") << line;
    }
    void wait(double t) { s.seconds(t); }
    Object* find(const std::string& n) { return app().scene().find(n); }
    gizmoShotgun::Shared& action() { return app().shared<gizmoShotgun>(); }
    shotguntrigger::Shared& trig() { return app().shared<shotguntrigger>(); }
    orozShotgun::Shared& hammer() { return app().shared<orozShotgun>(); }
    swipeLockShotgun::Shared& safety() { return app().shared<swipeLockShotgun>(); }
    int& bullets() { return app().shared<bulletsNo>().Bullets; }
    int capacity() { return app().shared<bulletsNo>().max_bullets; }
    std::string counter() { return text_of(find("txt_bullets_num")); }

    // Rounds into the tube by the add-round button, each left to go in.
    void load(int n) {
        for (int i = 0; i < n; ++i) {
            run("tool 5 tap");
            wait(1.4);
        }
    }
    // The action opened and closed by tool button 2.
    void cycle() {
        run("tool 2 press");
        wait(0.3);
        run("tool 2 release");
        wait(0.4);
    }
    void safety_off() {
        if (safety().locked) {
            run("tool 3 tap");
            wait(0.3);
        }
    }
    // The hammer to full cock by touches, from wherever it is.
    void cock() {
        for (int i = 0; i < 3 && !hammer().cocked; ++i) {
            run("tap oroz");
            wait(0.2);
        }
    }
    // A pull of the trigger held for `held` seconds.
    void pull(double held = 0.1) {
        run("press trigger");
        wait(held);
        run("release");
        wait(0.1);
    }

    // A drag of a part by `dx` along its parent's x axis (the pump's travel), in `secs`.
    void drag_along(const std::string& name, float dx, double secs, bool release_at_end) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        Object* p = o->parent();
        const glm::vec3 a = p->transform_point({0, 0, 0}), b = p->transform_point({dx, 0, 0});
        std::ostringstream line;
        line << "drag " << name << " " << (b.x - a.x) << " " << (b.y - a.y) << " " << secs;
        run(line.str());
        if (release_at_end) run("release");
    }
    // The events of one type ("sound", "clip", "state") with the given name, left recorded.
    int events(const std::string& type, const std::string& name) {
        const std::string key = type == "sound" ? "sound" : type;
        int n = 0;
        for (const auto& e : app().events().peek())
            n += e.value("type", "") == type && e.value(key, "") == name &&
                 e.value("kind", "") != "stop" && e.value("action", "") != "stop";
        return n;
    }
    std::vector<Sound> sounds() {
        std::vector<Sound> v;
        for (const auto& e : app().events().take())
            if (e.value("type", "") == "sound" && e.value("kind", "") != "stop")
                v.push_back({e.value("sound", ""), e.value("object", ""), e.value("volume", 0.0f)});
        return v;
    }
    static int count(const std::vector<Sound>& v, const std::string& sound) {
        int n = 0;
        for (const auto& e : v) n += e.sound == sound;
        return n;
    }
    // A sprite part is drawn (its renderer enabled in the active hierarchy).
    bool drawn(const std::string& n) {
        Object* o = find(n);
        auto* r = o ? o->get<SpriteRenderer>() : nullptr;
        return r && r->enabled() && o->active_in_hierarchy();
    }
    float lever_angle() { return find("rel_button")->get<gizmoShotgunTest>()->angle(); }
};

}  // namespace gr::test
