// Every magazine-fed weapon and the machine gun stay on screen with their counter at 16:9, 4:3
// and 2:1, clear of the buttons around the view (Back, Effects, Settings, the tool buttons, zoom,
// tips, themes): at rest with the magazine out, with it in, with the slide held back, and locked
// back after the last round. A part is on screen when the four corners of its picture are; the
// counter when its line (digits about 0.6 of the line height wide) is.
#include <algorithm>
#include <sstream>

#include "mag_fixture.h"

namespace gr::test {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(glm::vec3 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    bool overlaps(const UIRect& r) const {
        return x0 < r.max.x && r.min.x < x1 && y0 < r.max.y && r.min.y < y1;
    }
};

std::string describe(const Box& b) {
    std::ostringstream o;
    o << "[" << b.x0 << ", " << b.y0 << "] - [" << b.x1 << ", " << b.y1 << "]";
    return o.str();
}

// The buttons, switches and sliders shown now, by name, with their screen rectangles.
std::vector<std::pair<std::string, UIRect>> controls(Mag& m) {
    std::vector<std::pair<std::string, UIRect>> out;
    m.app().scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || !o.get<Selectable>()) return;
        if (auto* rt = o.get<RectTransform>()) out.emplace_back(o.name(), rt->screen_rect());
    });
    return out;
}

// The parts drawn now outside a w x h screen or over a control, by name, and the whole weapon's
// box.
std::vector<std::string> off_screen(Mag& m, float w, float h, Box& all) {
    const auto ui = controls(m);
    std::vector<std::string> out;
    Camera* cam = m.app().main_camera();
    Object* root = m.find("MasterParent");
    std::vector<Object*> todo{root};
    while (!todo.empty()) {
        Object* o = todo.back();
        todo.pop_back();
        if (!o->active_in_hierarchy()) continue;
        for (int i = 0; i < o->child_count(); ++i) todo.push_back(o->child(i));
        Box b;
        bool drawn = false;
        const glm::mat4 mw = o->world_matrix();
        if (auto* s = o->get<SpriteRenderer>(); s && s->enabled() && s->sprite) {
            const glm::vec2 sz = s->world_size();
            const float x0 = -s->pivot.x * sz.x, y0 = -s->pivot.y * sz.y;
            for (glm::vec2 c : {glm::vec2(x0, y0), glm::vec2(x0 + sz.x, y0),
                                glm::vec2(x0, y0 + sz.y), glm::vec2(x0 + sz.x, y0 + sz.y)})
                b.add(cam->world_to_screen(glm::vec3(mw * glm::vec4(c, 0, 1))));
            drawn = true;
        }
        if (auto* t = o->get<TextMesh>(); t && t->enabled() && !t->text.empty()) {
            const float tw = 0.6f * t->char_size * static_cast<float>(t->text.size());
            const float x0 = -t->anchor.x * tw, y0 = -t->anchor.y * t->char_size;
            for (glm::vec2 c : {glm::vec2(x0, y0), glm::vec2(x0 + tw, y0 + t->char_size)})
                b.add(cam->world_to_screen(glm::vec3(mw * glm::vec4(c, 0, 1))));
            drawn = true;
        }
        if (!drawn) continue;
        all.add({b.x0, b.y0, 0});
        all.add({b.x1, b.y1, 0});
        if (!b.inside(w, h)) out.push_back(o->name() + " " + describe(b));
        for (const auto& [name, r] : ui)
            if (b.overlaps(r)) out.push_back(o->name() + " " + describe(b) + " over " + name);
    }
    return out;
}

struct Aspect {
    int w, h;
    const char* name;
};

class MagFit : public ::testing::TestWithParam<int> {};

TEST_P(MagFit, WeaponAndCounterOnScreenAtEveryAspect) {
    const int row = GetParam();
    for (const Aspect a :
         {Aspect{1920, 1080, "16:9"}, Aspect{1024, 768, "4:3"}, Aspect{1600, 800, "2:1"}}) {
        Mag m(row, a.w, a.h);
        const auto fw = static_cast<float>(a.w), fh = static_cast<float>(a.h);
        auto check = [&](const char* state) {
            Box all;
            const auto off = off_screen(m, fw, fh, all);
            for (const auto& p : off) ADD_FAILURE() << a.name << " " << state << ": " << p;
            // Not lost in a corner either: the weapon spans at least a third of the width.
            EXPECT_GE(all.x1 - all.x0, fw / 3) << a.name << " " << state << " " << describe(all);
        };
        ASSERT_NE(m.find("txt_bullets_num")->get<TextMesh>(), nullptr);
        {
            std::vector<std::string> shown;
            for (const auto& c : controls(m)) shown.push_back(c.first);
            for (const char* want : {"btn_back", "btn_effects", "btn_settings", "btn_gun_meny_1"})
                EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end())
                    << a.name << ": " << want << " is not among the controls checked";
        }
        check("at rest, magazine out");
        m.magazine();
        check("magazine in");
        auto* charge = m.find("btn_gun_meny_2")->get<_toolScript_ButtonsReflection>();
        charge->OnPress();
        m.s.frames(10);
        check("slide held back");
        charge->OnRelease();
        m.wait(0.5);
        m.safety_off();
        m.set_count(1);
        m.pull();
        m.wait(1.0);
        check("after the last round");
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, MagFit, ::testing::Values(1, 7, 4, 5, 13),
                         [](const auto& info) { return "row" + std::to_string(info.param); });

}  // namespace
}  // namespace gr::test
