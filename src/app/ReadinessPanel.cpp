#include "app/ReadinessPanel.h"

#include "app/overlay_ui.h"
#include "platform/core/ui.h"
#include "rig/readiness.h"

namespace gr {

namespace {
constexpr const char* kObjectName = "ReadinessPanel";
}

std::string ReadinessPanel::text() const {
    auto r = rig::read_readiness(const_cast<App&>(app()));
    return r ? rig::readiness_text(*r) : "No readout for this weapon";
}

void ReadinessPanel::update() {
    if (Object* t = object()->find_child("Panel/Text"))
        if (auto* ui = t->get<UIText>()) ui->text = text();
}

ReadinessPanel* ReadinessPanel::find(App& app) {
    Object* o = app.scene().find(kObjectName);
    return o ? o->get<ReadinessPanel>() : nullptr;
}

ReadinessPanel& ReadinessPanel::show(App& app) {
    if (ReadinessPanel* p = find(app)) return *p;
    Object* root = make_overlay(app, kObjectName, 800);
    // Tall enough for every line a weapon reports, a malfunction's with its next step too.
    Object* panel = make_card(app, root, {0.0f, 0.0f}, {62.0f, 80.0f}, {290.0f, 132.0f}, 0.78f);
    Object* text = app.scene().create("Text", panel);
    auto* trt = text->add<RectTransform>();
    trt->anchor_min = {0, 0};
    trt->anchor_max = {1, 1};
    trt->size_delta = {-14.0f, -10.0f};
    auto* t = text->add<UIText>();
    t->font_size = 12;
    t->align = "left";
    t->valign = "top";
    auto* p = root->add<ReadinessPanel>();
    t->text = p->text();
    return *p;
}

void ReadinessPanel::hide(App& app) {
    if (Object* o = app.scene().find(kObjectName)) app.scene().destroy(o);
}

}  // namespace gr
