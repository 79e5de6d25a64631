/*
 * Places canvas widgets, turns pointer events into widget state and messages, and keeps the
 * drawing order that hit testing reads backwards. Rectangles are worked out on demand by walking
 * up the parents to a canvas, first in reference pixels, then multiplied by the canvas scale for
 * the screen. Widgets store their new state, then fire the bindings from the scene file, then call
 * the code-side listeners, checking in between that they still exist. Canvases join the index on
 * awake and leave it on destruction; the index re-sorts itself only when marked dirty, but
 * rebuilds the list of graphics on each request.
 */
#include "platform/core/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/sprite.h"

namespace gr {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    GR_FIELDS(c, sprite, color, flip_x, flip_y, order, pivot, size, texture_scale, texture_offset);
}

glm::vec2 SpriteRenderer::world_size() const {
    // Both sides must be positive: a size of (2, 0) falls back to the picture's own size, and
    // without a picture to zero.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->world_size() : glm::vec2(0.0f);
}

void TextMesh::describe(ClassBuilder<TextMesh>& c) {
    GR_FIELDS(c, text, char_size, color, anchor, bold, order, outline);
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
    GR_FIELDS(c, reference, match, sort_order);
}

float Canvas::scale_factor() const {
    const float w = static_cast<float>(app().screen_width());
    const float h = static_cast<float>(app().screen_height());
    // Keeps zero or negative sizes out of the logarithms, and out of the division in size().
    if (w <= 0 || h <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
    // Blending the logarithms gives a geometric mean of the two ratios. With reference 800x480, a
    // 1600x480 window and match 0.5: lw = 1, lh = 0, so the factor is 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * std::clamp(match, 0.0f, 1.0f));
}

glm::vec2 Canvas::size() const {
    const float s = scale_factor();
    return glm::vec2(app().screen_width(), app().screen_height()) / s;
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    GR_FIELDS(c, anchor_min, anchor_max, pivot, anchored_position, size_delta);
}

Canvas* RectTransform::canvas() const {
    // Starts at the object itself, so with nested canvases the innermost one is found.
    for (Object* o = object(); o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

namespace {
UIRect parent_rect(const Object* o) {
    // Ancestors with neither component are skipped. Through canvas_rect this recurses upwards
    // until a canvas ends it; with no canvas at all the parent is an empty rectangle at the
    // origin.
    for (Object* p = o->parent(); p; p = p->parent()) {
        if (auto* rt = p->get<RectTransform>()) return rt->canvas_rect();
        if (auto* c = p->get<Canvas>()) return {{0.0f, 0.0f}, c->size()};
    }
    return {};
}
}  // namespace

UIRect RectTransform::canvas_rect() const {
    // An object that carries a canvas fills it whole; its own anchors, pivot and size are ignored.
    if (auto* c = object()->get<Canvas>()) return {{0.0f, 0.0f}, c->size()};
    const UIRect pr = parent_rect(object());
    const glm::vec2 ps = pr.size();
    const glm::vec2 amin = pr.min + anchor_min * ps;
    const glm::vec2 amax = pr.min + anchor_max * ps;
    // size_delta is added to the span between the anchors. In an 800x480 parent, anchors 0 and 1
    // with a delta of -20 give 780x460, while equal anchors make the delta the whole size.
    const glm::vec2 size = (amax - amin) + size_delta;
    const glm::vec2 piv = amin + (amax - amin) * pivot + anchored_position;
    const glm::vec2 sc(object()->local_scale());
    // Scaling happens about the pivot, which stays put. Anchors and pivot at 0.5, position (10, 0)
    // and size 100 in an 800x480 parent put the pivot at (410, 240) and the rectangle at (360,
    // 190) to (460, 290); a local scale of 2 widens it to (310, 140) to (510, 340).
    UIRect r{piv - pivot * size * sc, piv + (glm::vec2(1.0f) - pivot) * size * sc};
    return r;
}

UIRect RectTransform::screen_rect() const {
    const UIRect r = canvas_rect();
    const Canvas* c = canvas();
    const float s = c ? c->scale_factor() : 1.0f;
    return {r.min * s, r.max * s};
}

// Only the handler is required. A missing or null target leaves b.target as it was, and a missing
// arg becomes null, which fire() replaces with the widget's own value.
bool Codec<Binding>::load(const json& j, Binding& b, FieldLoadCtx& ctx, std::string& err) {
    if (!j.is_object() || !j.contains("handler") || !j["handler"].is_string())
        return err = "expected {\"target\": path, \"handler\": name}", false;
    b.handler = j["handler"].get<std::string>();
    b.arg = j.value("arg", json());
    if (j.contains("target") && !j["target"].is_null()) {
        if (!Codec<Ref<Object>>::load(j["target"], b.target, ctx, err))
            return err = "target: " + err, false;
    }
    return true;
}

json Codec<Binding>::save(const Binding& b, FieldSaveCtx& ctx) {
    json j{{"handler", b.handler}, {"target", Codec<Ref<Object>>::save(b.target, ctx)}};
    // A null arg is left out because load() puts null back for a missing key.
    if (!b.arg.is_null()) j["arg"] = b.arg;
    return j;
}

namespace {
MsgArg to_arg(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    std::string why;
    int i = 0;
    float f = 0;
    // Must come before is_number(), which is true of integers too: otherwise 3 would arrive as a
    // float. A number that read_number refuses becomes an empty argument.
    if (j.is_number_integer()) return read_number(j, i, why) ? MsgArg(i) : MsgArg();
    if (j.is_number()) return read_number(j, f, why) ? MsgArg(f) : MsgArg();
    if (j.is_string()) return j.get<std::string>();
    return {};
}
}  // namespace

void Selectable::fire(const std::vector<Binding>& list, const json& own) {
    // Copy: a handler may change this widget (or destroy it).
    const auto bindings = list;
    // Fetched before the loop so that nothing of this widget is read once a handler has run.
    App& a = app();
    for (const auto& b : bindings) {
        Object* t = b.target.get();
        if (!t) continue;
        // The binding's own argument wins: a toggle switched on sends true where arg is null, but
        // 5 where arg is 5.
        a.send_message(t, b.handler, to_arg(b.arg.is_null() ? own : b.arg), true);
    }
}

void Selectable::pointer_enter() {
    hovered_ = true;
}
void Selectable::pointer_leave() {
    hovered_ = false;
}
void Selectable::pointer_down(glm::vec2) {
    pressed_ = true;
}
void Selectable::pointer_up(glm::vec2, bool) {
    pressed_ = false;
}

void UIButton::describe(ClassBuilder<UIButton>& c) {
    GR_FIELDS(c, interactable, on_press, on_release, on_enter, on_leave, on_click);
}

// The state changes before the handlers run, so they see the new hovered(). Firing comes last
// because a handler may destroy the button.
void UIButton::pointer_enter() {
    Selectable::pointer_enter();
    fire(on_enter, json());
}
void UIButton::pointer_leave() {
    Selectable::pointer_leave();
    fire(on_leave, json());
}
void UIButton::pointer_down(glm::vec2 p) {
    Selectable::pointer_down(p);
    fire(on_press, json());
}
void UIButton::pointer_up(glm::vec2 p, bool inside) {
    Selectable::pointer_up(p, inside);
    // Each round of handlers may destroy the button, so this reference is tested before its
    // members are used again. Release is reported wherever the pointer ends up, a click only when
    // it is still inside.
    Ref<Component> self(this);
    fire(on_release, json());
    if (!inside || !self) return;
    fire(on_click, json());
    if (!self) return;
    // Iterating over a copy lets a listener change the list or destroy the button without breaking
    // the loop.
    const auto listeners = clicked;
    for (auto& f : listeners) f();
}

void UIToggle::describe(ClassBuilder<UIToggle>& c) {
    GR_FIELDS(c, interactable, is_on, graphic, on_change);
}

// Brings the graphic in line with is_on without notifying anyone.
void UIToggle::on_enable() {
    if (auto* g = graphic.get()) g->set_active(is_on);
}

void UIToggle::set_is_on(bool v, bool notify) {
    // Setting the same value again does nothing, so a handler that repeats it does not set off
    // another round.
    if (v == is_on) return;
    is_on = v;
    if (auto* g = graphic.get()) g->set_active(v);
    if (!notify) return;
    Ref<Component> self(this);
    fire(on_change, json(v));
    if (!self) return;
    const auto listeners = changed;
    for (auto& f : listeners) f(v);
}

void UIToggle::pointer_up(glm::vec2 p, bool inside) {
    Selectable::pointer_up(p, inside);
    if (inside) set_is_on(!is_on);
}

void UISlider::describe(ClassBuilder<UISlider>& c) {
    GR_FIELDS(c, interactable);
    // Stored as "min" and "max", unlike the member names, so these are the keys that scene files
    // must use.
    c.field("min", &UISlider::min_value);
    c.field("max", &UISlider::max_value);
    GR_FIELDS(c, value, whole_numbers, fill, handle, on_change);
}

float UISlider::normalized() const {
    // An empty or reversed range gives 0 instead of a division by zero; 15 in a range of 10 to 20
    // gives 0.5.
    return max_value > min_value ? (value - min_value) / (max_value - min_value) : 0.0f;
}

void UISlider::on_enable() {
    layout();
}

void UISlider::layout() {
    if (auto* f = fill.get())
        if (auto* img = f->get<UIImage>()) img->fill = normalized();
    if (auto* h = handle.get())
        if (auto* rt = h->get<RectTransform>()) {
            // Equal anchors place the handle's pivot at that fraction of its parent's width: 0.25
            // in a parent 200 wide is 50 from the left. The offset is zeroed so that it does not
            // add to this.
            rt->anchor_min.x = rt->anchor_max.x = normalized();
            rt->anchored_position.x = 0;
        }
}

void UISlider::set_value(float v, bool notify) {
    // The bounds are put in order first, since std::clamp is undefined when the low one exceeds
    // the high one.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (whole_numbers) v = std::round(v);
    // Compared after clamping and rounding, so with whole_numbers a drag from 2.2 to 2.4 stays at
    // 2 and reports nothing.
    const bool changed_now = v != value;
    value = v;
    // Runs even for an unchanged value, so that a new min_value or max_value shows.
    layout();
    if (!changed_now || !notify) return;
    Ref<Component> self(this);
    fire(on_change, json(v));
    if (!self) return;
    const auto listeners = changed;
    for (auto& f : listeners) f(v);
}

void UISlider::from_screen(glm::vec2 p) {
    auto* rt = object()->get<RectTransform>();
    if (!rt) return;
    const UIRect r = rt->screen_rect();
    const float w = r.size().x;
    // Past either end the value stays at that end. With the slider from 100 to 300 on screen, a
    // pointer at 250 gives 0.75, or 7.5 in a range of 0 to 10.
    const float t = w > 0 ? std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f) : 0.0f;
    set_value(min_value + t * (max_value - min_value));
}

void UISlider::pointer_down(glm::vec2 p) {
    Selectable::pointer_down(p);
    from_screen(p);
}
void UISlider::pointer_drag(glm::vec2 p) {
    from_screen(p);
}

void UIImage::describe(ClassBuilder<UIImage>& c) {
    GR_FIELDS(c, sprite, color, raycast_target, preserve_aspect, fill, order);
}

void UIText::describe(ClassBuilder<UIText>& c) {
    GR_FIELDS(c, text, font_size, bold, color, align, valign, wrap, raycast_target, order);
}

std::string text_of(const Object* o) {
    if (!o) return {};
    if (auto* t = o->get<UIText>()) return t->text;
    if (auto* t = o->get<TextMesh>()) return t->text;
    return {};
}

// Looks for the components in the same order as text_of, so on an object with both the text
// written is the one read back.
bool set_text(Object* o, const std::string& text) {
    if (!o) return false;
    if (auto* t = o->get<UIText>()) return t->text = text, true;
    if (auto* t = o->get<TextMesh>()) return t->text = text, true;
    return false;
}

Canvas::~Canvas() {
    // The index holds plain pointers, so a canvas has to take itself out before it goes.
    if (object()) app().input().ui().remove(this);
}

void Canvas::awake() {
    app().input().ui().add(this);
}

void UiIndex::add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    canvases_.push_back(c);
    dirty_ = true;
}

void UiIndex::remove(Canvas* c) {
    auto it = std::find(canvases_.begin(), canvases_.end(), c);
    if (it == canvases_.end()) return;
    canvases_.erase(it);
    // Also stops draw_list from reading sorted_by_, which still holds the removed pointer until
    // order_canvases rebuilds it.
    dirty_ = true;
}

namespace {
// Whether `a` comes before `b` in the scene's tree order (roots in order, depth first).
bool tree_before(const Object* a, const Object* b) {
    constexpr int kMax = 64;
    const Object* pa[kMax];
    const Object* pb[kMax];
    int na = 0, nb = 0;
    for (const Object* o = a; o && na < kMax; o = o->parent()) pa[na++] = o;
    for (const Object* o = b; o && nb < kMax; o = o->parent()) pb[nb++] = o;
    // Walk down from the roots while the chains agree.
    int i = na - 1, j = nb - 1;
    while (i >= 0 && j >= 0 && pa[i] == pb[j]) --i, --j;
    // For a == b both indices run out and the result is false, as std::sort requires of its
    // comparison.
    if (i < 0) return j >= 0;  // a is an ancestor of b
    if (j < 0) return false;
    // The chains first differ here, below a shared parent or at the roots, so the order of these
    // two decides for everything beneath them.
    return pa[i]->sibling_index() < pb[j]->sibling_index();
}
}  // namespace

void UiIndex::order_canvases() {
    // Tree order first, then a stable sort by sort order: as a walk over the scene would give.
    std::sort(canvases_.begin(), canvases_.end(),
              [](Canvas* a, Canvas* b) { return tree_before(a->object(), b->object()); });
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    sorted_by_.clear();
    for (Canvas* c : canvases_) sorted_by_.emplace_back(c, c->sort_order);
    dirty_ = false;
}

const std::vector<Graphic*>& UiIndex::draw_list() {
    // sort_order is a plain field whose changes are not announced, so it is compared with the
    // value recorded at the last sort.
    if (!dirty_)
        for (const auto& [c, order] : sorted_by_)
            if (c->sort_order != order) dirty_ = true;
    if (dirty_) order_canvases();
    top_.clear();
    for (Canvas* c : canvases_) {
        if (!c->is_active_and_enabled()) continue;
        // A canvas inside another canvas is drawn as part of the outer one.
        bool nested = false;
        for (Object* p = c->object()->parent(); p && !nested; p = p->parent())
            nested = p->get<Canvas>() != nullptr;
        // The sort_order of a nested canvas therefore does not move it: its graphics come at its
        // place in the outer tree.
        if (!nested) top_.push_back(c);
    }
    list_.clear();
    for (Canvas* c : top_) {
        stack_.clear();
        stack_.push_back(c->object());
        while (!stack_.empty()) {
            Object* o = stack_.back();
            stack_.pop_back();
            // Skipping the object here drops its whole subtree, as its children are never pushed.
            if (!o->active_self() || o->destroying()) continue;
            for (const auto& comp : o->components())
                if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled())
                    list_.push_back(g);
            const auto& kids = o->children();
            // Pushed in reverse so that the first child is popped first: parents come before their
            // children, and later siblings are drawn over earlier ones.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack_.push_back(*it);
        }
    }
    return list_;
}

const std::vector<Graphic*>& ui_draw_list(App& app) {
    return app.input().ui().draw_list();
}

UIHit ui_hit(App& app, glm::vec2 screen) {
    UIHit hit;
    const auto& list = ui_draw_list(app);
    // The last graphic drawn lies on top, so the search runs from the end.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycast_target) continue;
        auto* rt = g->object()->get<RectTransform>();
        if (!rt || !rt->screen_rect().contains(screen)) continue;
        hit.graphic = g;
        for (Object* o = g->object(); o; o = o->parent()) {
            // A disabled selectable is passed over and the search goes on upwards, as far as the
            // nearest canvas object, which is itself still checked.
            if (auto* s = o->get<Selectable>(); s && s->is_active_and_enabled()) {
                hit.selectable = s;
                break;
            }
            if (o->get<Canvas>()) break;
        }
        // Only the topmost match counts: a graphic with no selectable still blocks the widgets
        // under it, giving a hit whose selectable is null.
        break;
    }
    return hit;
}

}  // namespace gr
