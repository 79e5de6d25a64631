// Where the muzzle-loaders lie on screen: at each screen shape the weapon, its flask, ball and
// cap tin and the counter stay on screen and clear of every button and text of the gun view,
// lying, turned upright, pouring, ramming and in the kick of a shot, mirrored or not.
#include <algorithm>
#include <sstream>

#include "mz_fixture.h"
#include "platform/core/sprite.h"

namespace gr::test {
namespace {

struct Box {
    std::string name;
    UIRect r;
};

std::string str(const UIRect& r) {
    std::ostringstream o;
    o << "[" << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "]";
    return o.str();
}

bool overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The widgets a finger or an eye goes to: buttons, toggles and sliders, and texts with words.
std::vector<Box> widgets(App& app) {
    std::vector<Box> out;
    app.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy()) return;
        auto* rt = o.get<RectTransform>();
        if (!rt) return;
        bool shown = false;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (dynamic_cast<Selectable*>(c.get())) shown = true;
            if (auto* t = dynamic_cast<UIText*>(c.get()); t && !t->text.empty() && t->color.a > 0)
                shown = true;
        }
        if (shown) out.push_back({o.name(), rt->screen_rect()});
    });
    return out;
}

// The screen box of a part's touch outline, which follows its drawn outline.
UIRect screen_box(Mz& m, Object& o, const TouchVolume& v) {
    UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2& c : v.corners()) {
        const glm::vec3 p = m.app().main_camera()->world_to_screen(glm::vec3(c, o.position().z));
        r.min = glm::min(r.min, glm::vec2(p));
        r.max = glm::max(r.max, glm::vec2(p));
    }
    return r;
}

std::vector<Box> weapon(Mz& m) {
    std::vector<Box> out;
    for (const char* n : {"Telo", "Barut", "MetakZrno", "Kapisla"}) {
        Object* o = m.find(n);
        if (!o || !o->active_in_hierarchy()) continue;
        if (auto* v = o->get<TouchVolume>()) out.push_back({n, screen_box(m, *o, *v)});
    }
    // The counter: its line height is char_size; a digit or the slash is at most 0.65 of it wide.
    Object* t = m.find("txt_bullets_num");
    auto* tm = t->get<TextMesh>();
    Camera* cam = m.app().main_camera();
    const glm::vec3 c = cam->world_to_screen(t->position());
    const float px_per_unit = cam->screen_size().y / (2.0f * cam->size);
    const float h = tm->char_size * px_per_unit * t->lossy_scale().y;
    const float w = 0.65f * h * static_cast<float>(tm->text.size());
    out.push_back({"counter", {{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}}});
    return out;
}

void clear_of_the_widgets(int row) {
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{1280, 720}, {1024, 768}, {1440, 720}};
    const float margin = 10.0f;
    for (const Shape& sh : shapes)
        for (bool mirrored : {false, true}) {
            Mz m(row, sh.w, sh.h);
            if (mirrored) m.set_switch(3, true), m.wait(0.1);
            std::ostringstream where;
            where << "row " << row << " at " << sh.w << "x" << sh.h
                  << (mirrored ? " mirrored" : "");
            auto check = [&](const char* pose) {
                const auto ui = widgets(m.app());
                ASSERT_GE(ui.size(), 10u) << where.str();
                const UIRect screen{{0, 0}, {float(sh.w), float(sh.h)}};
                for (const Box& b : weapon(m)) {
                    SCOPED_TRACE(where.str() + ", " + pose + ": " + b.name + " " + str(b.r));
                    EXPECT_TRUE(b.r.min.x >= margin && b.r.min.y >= margin &&
                                b.r.max.x <= screen.max.x - margin &&
                                b.r.max.y <= screen.max.y - margin)
                        << "off screen";
                    for (const Box& u : ui) {
                        UIRect grown{u.r.min - margin, u.r.max + margin};
                        EXPECT_FALSE(overlap(b.r, grown)) << "under " << u.name << " " << str(u.r);
                    }
                }
            };
            check("lying");
            m.turn();
            check("upright");
            m.msg("Barut", "DodajBarut");
            m.wait(1.15);
            check("pouring");
            m.wait(4.0);
            m.ball();
            m.msg("Sipka", "TouchBegan");
            m.msg("Sipka", "TouchEnded");
            m.wait(1.0);
            check("ramming");
            // The kick of the shot at its furthest back, 0.05 s into the recoil.
            m.wait(1.5);
            m.turn();
            m.ready_by_flags();
            const glm::vec2 at = m.screen_of("trigger");
            m.app().input().pointer_down(at);
            m.s.frames(2);
            m.app().input().pointer_up(at);
            m.wait(0.08);
            ASSERT_TRUE(m.app().shared<triggerFlint>().animRun) << where.str() << ": no shot";
            check("firing");
        }
}

TEST(MuzzleLoaderLayout, PistolClearOfTheWidgetsAtEveryScreenShape) {
    clear_of_the_widgets(kPistol);
}
TEST(MuzzleLoaderLayout, MusketClearOfTheWidgetsAtEveryScreenShape) {
    clear_of_the_widgets(kMusket);
}

}  // namespace
}  // namespace gr::test
