#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/visual.h"

namespace gr {

class App;
class Object;

// A screen-space canvas: its children are laid out in reference pixels that are scaled to the
// window as Unity's "scale with screen size" does (match 0 = width, 1 = height, log blend).
class Canvas : public Component {
  public:
    GR_COMPONENT(Canvas)
    static void describe(ClassBuilder<Canvas>& c);

    glm::vec2 reference{800.0f, 480.0f};
    float match = 0.5f;
    int sort_order = 0;

    float scale_factor() const;
    glm::vec2 size() const;  // in reference pixels

    ~Canvas() override;
    void awake() override;
};

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Placement of a widget inside its parent's rectangle (units: reference pixels, y up).
class RectTransform : public Component {
  public:
    GR_COMPONENT(RectTransform)
    static void describe(ClassBuilder<RectTransform>& c);

    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f, 100.0f};

    // The rectangle in canvas units, and in screen pixels (y up from the bottom-left).
    UIRect canvas_rect() const;
    UIRect screen_rect() const;
    Canvas* canvas() const;
};

// A handler bound in a scene file: a named message to an object, with an optional argument.
struct Binding {
    Ref<Object> target;
    std::string handler;
    json arg;  // null: the widget's own value (toggle state, slider value) or none
};
template <>
struct Codec<Binding> {
    static bool load(const json& j, Binding& b, FieldLoadCtx& ctx, std::string& err);
    static json save(const Binding& b, FieldSaveCtx& ctx);
};

// Common part of everything drawn on a canvas.
class Graphic : public Component, public Visual {
  public:
    Color color{1.0f};
    void set_visible(bool v) override { set_enabled(v); }
    void set_color(Color c) override { color = c; }
    Color tint() const override { return color; }
    void set_sprite(std::shared_ptr<const Sprite>) override {}
    bool raycast_target = true;
    int order = 0;
};

class UIImage : public Graphic {
  public:
    GR_COMPONENT(UIImage)
    static void describe(ClassBuilder<UIImage>& c);
    std::shared_ptr<const Sprite> sprite;
    bool preserve_aspect = false;
    // Partial fill from the left (sliders, progress): 1 = whole picture.
    float fill = 1.0f;
    void set_sprite(std::shared_ptr<const Sprite> s) override { sprite = std::move(s); }
};

class UIText : public Graphic {
  public:
    GR_COMPONENT(UIText)
    static void describe(ClassBuilder<UIText>& c);
    UIText() { raycast_target = false; }
    std::string text;
    int font_size = 18;
    bool bold = false;
    // "left", "center", "right" and "top", "middle", "bottom".
    std::string align = "center";
    std::string valign = "middle";
    bool wrap = true;
};

// Something that answers the pointer: buttons, toggles, sliders.
class Selectable : public Component {
  public:
    bool interactable = true;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }

    virtual void pointer_enter();
    virtual void pointer_leave();
    // Drops hover and press without telling anyone: the widget was hidden under the pointer.
    void let_go() { hovered_ = pressed_ = false; }
    virtual void pointer_down(glm::vec2 screen);
    virtual void pointer_drag(glm::vec2 /*screen*/) {}
    virtual void pointer_up(glm::vec2 screen, bool inside);

  protected:
    void fire(const std::vector<Binding>& list, const json& own_value);
    bool hovered_ = false;
    bool pressed_ = false;
};

class UIButton : public Selectable {
  public:
    GR_COMPONENT(UIButton)
    static void describe(ClassBuilder<UIButton>& c);
    std::vector<Binding> on_press, on_release, on_enter, on_leave, on_click;
    // Code-side listeners (not stored in files).
    std::vector<std::function<void()>> clicked;

    void pointer_enter() override;
    void pointer_leave() override;
    void pointer_down(glm::vec2 screen) override;
    void pointer_up(glm::vec2 screen, bool inside) override;
};

class UIToggle : public Selectable {
  public:
    GR_COMPONENT(UIToggle)
    static void describe(ClassBuilder<UIToggle>& c);
    bool is_on = false;
    Ref<Object> graphic;  // shown while on
    std::vector<Binding> on_change;
    std::vector<std::function<void(bool)>> changed;

    void set_is_on(bool v, bool notify = true);
    void on_enable() override;
    void pointer_up(glm::vec2 screen, bool inside) override;
};

class UISlider : public Selectable {
  public:
    GR_COMPONENT(UISlider)
    static void describe(ClassBuilder<UISlider>& c);
    float min_value = 0.0f;
    float max_value = 1.0f;
    float value = 0.0f;
    bool whole_numbers = false;
    Ref<Object> fill;    // a UIImage whose fill follows the value
    Ref<Object> handle;  // moved along the slider's width
    std::vector<Binding> on_change;
    std::vector<std::function<void(float)>> changed;

    void set_value(float v, bool notify = true);
    float normalized() const;
    void on_enable() override;
    void pointer_down(glm::vec2 screen) override;
    void pointer_drag(glm::vec2 screen) override;

  private:
    void from_screen(glm::vec2 screen);
    void layout();
};

// Text of an object whatever carries it (UI text or world text); empty when none.
std::string text_of(const Object* o);
// Sets it; returns false when the object carries no text.
bool set_text(Object* o, const std::string& text);

// The topmost canvas widget under a screen point that takes the pointer, and the selectable
// that answers for it (itself or its nearest ancestor), if any.
struct UIHit {
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
};
UIHit ui_hit(App& app, glm::vec2 screen);
// Every canvas graphic in drawing order (canvases by sort order, then tree order). Only the
// canvases' own trees are walked; the list stays valid until the next call.
const std::vector<Graphic*>& ui_draw_list(App& app);

// The canvases of one App, kept as they come and go so that neither drawing nor the pointer
// has to look through the whole scene for them.
class UiIndex {
  public:
    void add(Canvas* c);
    void remove(Canvas* c);
    const std::vector<Graphic*>& draw_list();

  private:
    void order_canvases();
    std::vector<Canvas*> canvases_;  // top-level ones in drawing order once ordered
    std::vector<std::pair<Canvas*, int>> sorted_by_;  // the sort order each was placed by
    bool dirty_ = true;
    std::vector<Graphic*> list_;
    std::vector<Object*> stack_;
    std::vector<Canvas*> top_;
};

}  // namespace gr
