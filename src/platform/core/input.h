#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/ui.h"

namespace gr {

class App;
class Object;
class Selectable;
class Component;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::stationary;
};

// One primary pointer (the mouse or the first finger). Events are queued by the window or by a
// script and handled at frame step 4: canvas widgets first, then the touch handlers of parts
// (TouchBegan when a press begins on a part, TouchDragged every later frame of that press,
// TouchEnded to the same part when it ends, TouchHeld every frame to the part under the
// pointer). Positions are screen pixels from the bottom-left, y up.
class Input {
  public:
    explicit Input(App& app) : app_(app) {}

    void pointer_down(glm::vec2 pos, bool touch = false);
    void pointer_move(glm::vec2 pos);
    void pointer_up(glm::vec2 pos);
    void pointer_cancel();
    // The mouse left the window: nothing is under the pointer any more.
    void pointer_leave();
    void scroll(float dy);
    void back_key();

    // State for behaviour code.
    glm::vec2 pointer_position() const { return pos_; }
    bool button_held() const { return held_; }
    bool button_went_down() const { return went_down_; }
    bool button_went_up() const { return went_up_; }
    int touch_count() const { return touch_active_ ? 1 : 0; }
    Touch touch(int i) const { return i == 0 ? touch_ : Touch{}; }
    float scroll_delta() const { return scroll_; }
    bool back_pressed() const { return back_; }
    Object* pressed_part() const;
    Object* hovered_part() const;
    bool pointer_over_ui() const { return over_ui_; }

    // Frame step 4.
    void process();

    // The canvases whose widgets take the pointer and are drawn.
    UiIndex& ui() { return ui_; }

  private:
    struct Event {
        enum Kind { down, move, up, cancel, leave, scroll, back } kind;
        glm::vec2 pos{0.0f};
        float value = 0;
        bool touch = false;
    };
    void handle(const Event& e);
    void update_hover();
    Object* part_at(glm::vec2 pos) const;

    App& app_;
    UiIndex ui_;
    std::vector<Event> queue_;
    std::vector<Event> handling_;
    glm::vec2 pos_{0.0f};
    glm::vec2 frame_start_pos_{0.0f};
    bool present_ = false;  // a mouse in the window, or a finger down
    bool held_ = false;
    bool touch_pointer_ = false;
    bool went_down_ = false, went_up_ = false;
    bool back_ = false;
    float scroll_ = 0;
    bool touch_active_ = false;
    Touch touch_;
    bool over_ui_ = false;
    Ref<Object> pressed_;
    bool began_this_frame_ = false;
    Ref<Component> ui_pressed_;
    Ref<Component> ui_hover_;
};

}  // namespace gr
