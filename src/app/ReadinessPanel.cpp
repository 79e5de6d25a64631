#include "app/ReadinessPanel.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "app/localisation/TextManager.h"
#include "app/overlay_ui.h"

#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/readiness.h"

namespace gr {

namespace {
constexpr const char* kObjectName = "ReadinessPanel";
// The card's width and its text's font (reference pixels); the height follows the lines.
constexpr float kWidth = 178.0f;
constexpr int kFont = 11;
constexpr float kLine = 13.5f;
// About how many characters of the font fill a line of the card before the text wraps (the
// text has 14 pixels of margin; a character is about 6.3 pixels wide on average).
constexpr size_t kLineChars = static_cast<size_t>((kWidth - 14.0f) / 6.3f);

// The language key of one of the readout's English phrases: "Readout" and its words
// capitalised, without spaces and marks ("half cock" is "ReadoutHalfCock").
std::string readout_key(const std::string& english) {
    std::string key = "Readout";
    bool up = true;
    for (unsigned char c : english) {
        if (!std::isalnum(c)) {
            up = true;
            continue;
        }
        key += static_cast<char>(up ? std::toupper(c) : c);
        up = false;
    }
    return key;
}

// The card's height for a text: its lines, and the lines a long one wraps onto.
float card_height(const std::string& text) {
    size_t lines = 0, start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines += 1 + (end - start) / kLineChars;
        if (end >= text.size()) break;
        start = end + 1;
    }
    return 12.0f + kLine * static_cast<float>(lines);
}
}  // namespace

std::string ReadinessPanel::text() const {
    App& a = const_cast<App&>(app());
    auto r = rig::read_readiness(a);
    if (!r) return TextManager::GetText(a, "ReadoutNone");
    return rig::readiness_text(*r, [&a](const std::string& english) {
        const std::string key = readout_key(english);
        const std::string t = TextManager::GetText(a, key);
        return t == key ? english : t;
    });
}

namespace {
struct Place {
    glm::vec2 anchor, at;
};
// Top right under the tips switch, top left beside the tool buttons, under the title, bottom
// left above the camera buttons.
constexpr Place kPlaces[] = {{{1.0f, 1.0f}, {-6.0f, -124.0f}},
                             {{0.0f, 1.0f}, {62.0f, -40.0f}},
                             {{0.5f, 1.0f}, {-60.0f, -40.0f}},
                             {{0.0f, 0.0f}, {62.0f, 112.0f}}};
constexpr int kPlaceCount = static_cast<int>(sizeof kPlaces / sizeof kPlaces[0]);

bool overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What the panel must leave in sight, in screen pixels: the gun view's buttons, the parts a
// finger works and the counter.
std::vector<UIRect> keep_clear(App& app) {
    std::vector<UIRect> out;
    if (Object* canvas = app.scene().find("GunCanvas")) {
        std::function<void(Object*)> walk = [&](Object* o) {
            if (!o->active_in_hierarchy()) return;
            if (auto* rt = o->get<RectTransform>(); rt && o->get<Selectable>())
                out.push_back(rt->screen_rect());
            for (Object* c : o->children()) walk(c);
        };
        walk(canvas);
    }
    const Camera* cam = app.main_camera();
    if (!cam) return out;
    for (TouchVolume* v : app.volumes().all()) {
        Object* o = v->object();
        if (!v->pickable || !v->enabled() || !o->active_in_hierarchy() ||
            o->name() == "MasterParent_drag")
            continue;
        UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& c : v->corners()) {
            const glm::vec3 s = cam->world_to_screen({c.x, c.y, v->world_z()});
            r.min = glm::min(r.min, glm::vec2(s));
            r.max = glm::max(r.max, glm::vec2(s));
        }
        out.push_back(r);
    }
    if (Object* counter = app.scene().find("txt_bullets_num")) {
        const glm::vec2 at(cam->world_to_screen(counter->position()));
        out.push_back({at - glm::vec2(40.0f, 20.0f), at + glm::vec2(40.0f, 20.0f)});
    }
    return out;
}
}  // namespace

void ReadinessPanel::move_to(int place) {
    place_ = place;
    if (Object* p = object()->find_child("Panel"))
        if (auto* rt = p->get<RectTransform>()) {
            const Place& pl = kPlaces[place];
            rt->anchor_min = rt->anchor_max = rt->pivot = pl.anchor;
            rt->anchored_position = pl.at;
        }
}

bool ReadinessPanel::clear_at(int place) const {
    Object* p = object()->find_child("Panel");
    auto* rt = p ? p->get<RectTransform>() : nullptr;
    if (!rt) return true;
    const_cast<ReadinessPanel*>(this)->move_to(place);
    const UIRect me = rt->screen_rect();
    for (const UIRect& r : keep_clear(const_cast<App&>(app())))
        if (overlap(me, r)) return false;
    return true;
}

void ReadinessPanel::update() {
    if (Object* t = object()->find_child("Panel/Text"))
        if (auto* ui = t->get<UIText>()) {
            ui->text = text();
            if (auto* rt = object()->find_child("Panel")->get<RectTransform>())
                rt->size_delta = {kWidth, card_height(ui->text)};
        }
    // Parts move (a musket turned up, a cylinder swung out): the panel keeps its place while
    // that stays clear, else takes the first clear one, else the first.
    const int was = place_;
    if (was >= 0 && clear_at(was)) return;
    for (int i = 0; i < kPlaceCount; ++i)
        if (i != was && clear_at(i)) return;
    move_to(was >= 0 ? was : 0);
}

ReadinessPanel* ReadinessPanel::find(App& app) {
    Object* o = app.scene().find(kObjectName);
    return o ? o->get<ReadinessPanel>() : nullptr;
}

ReadinessPanel& ReadinessPanel::show(App& app) {
    if (ReadinessPanel* p = find(app)) return *p;
    Object* root = make_overlay(app, kObjectName, 800);
    Object* panel = make_card(app, root, {1.0f, 1.0f}, {-6.0f, -124.0f}, {kWidth, 104.0f}, 0.78f);
    Object* text = app.scene().create("Text", panel);
    auto* trt = text->add<RectTransform>();
    trt->anchor_min = {0, 0};
    trt->anchor_max = {1, 1};
    trt->size_delta = {-14.0f, -10.0f};
    auto* t = text->add<UIText>();
    t->font_size = kFont;
    t->align = "left";
    t->valign = "top";
    auto* p = root->add<ReadinessPanel>();
    t->text = p->text();
    p->update();
    return *p;
}

void ReadinessPanel::hide(App& app) {
    if (Object* o = app.scene().find(kObjectName)) app.scene().destroy(o);
}

}  // namespace gr
