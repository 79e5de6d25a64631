/*
 * Builds the pieces of the code-made panels: a canvas root, a card under it and text lines.
 * Callers create the root first, since the other two need a parent, and fill in the text
 * themselves.
 */
#include "app/overlay_ui.h"

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

Object* make_overlay(App& app, const std::string& name, int sort_order) {
    Object* root = app.scene().create(name);
    root->add<Canvas>()->sort_order = sort_order;
    auto* rt = root->add<RectTransform>();
    // Anchors at opposite corners with no extra size make the rectangle match its parent's.
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    rt->size_delta = {0, 0};
    return root;
}

Object* make_card(App& app, Object* parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                  float alpha) {
    Object* panel = app.scene().create("Panel", parent);
    auto* rt = panel->add<RectTransform>();
    // One value serves as both anchors and the pivot, so {1, 1} ties the card's upper right corner
    // to its parent's.
    rt->anchor_min = rt->anchor_max = rt->pivot = anchor;
    rt->anchored_position = at;
    rt->size_delta = size;
    auto* bg = panel->add<UIImage>();
    bg->color = Color(0.05f, 0.06f, 0.08f, alpha);
    bg->raycast_target = false;
    return panel;
}

UIText* make_corner_text(App& app, Object* parent, const std::string& name, glm::vec2 at,
                         glm::vec2 size, int font, bool bold) {
    Object* o = app.scene().create(name, parent);
    auto* rt = o->add<RectTransform>();
    rt->anchor_min = rt->anchor_max = {0.0f, 1.0f};
    rt->pivot = {0.0f, 1.0f};
    rt->anchored_position = at;
    rt->size_delta = size;
    auto* t = o->add<UIText>();
    t->font_size = font;
    t->bold = bold;
    t->align = "left";
    t->wrap = false;
    // Like the card, the text lets taps through to what lies beneath.
    t->raycast_target = false;
    return t;
}

}  // namespace gr
