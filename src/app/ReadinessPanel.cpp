#include "app/ReadinessPanel.h"

#include <functional>
#include <vector>
#include "app/overlay_ui.h"

#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/readiness.h"

namespace gr {

namespace {
constexpr const char* kObjectName = "ReadinessPanel";
}

std::string ReadinessPanel::text() const {
    auto r = rig::read_readiness(const_cast<App&>(app()));
    return r ? rig::readiness_text(*r) : "No readout for this weapon";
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
        if (auto* ui = t->get<UIText>()) ui->text = text();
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
    Object* panel = make_card(app, root, {1.0f, 1.0f}, {-6.0f, -124.0f}, {178.0f, 104.0f}, 0.78f);
    Object* text = app.scene().create("Text", panel);
    auto* trt = text->add<RectTransform>();
    trt->anchor_min = {0, 0};
    trt->anchor_max = {1, 1};
    trt->size_delta = {-14.0f, -10.0f};
    auto* t = text->add<UIText>();
    t->font_size = 11;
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
