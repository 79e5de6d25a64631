#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <set>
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
    // A key or a game controller button went down or up. Names are the layout-independent key
    // names ("1", "space", "f1", "left", "escape") and "pad_" + the controller's button name
    // ("pad_a", "pad_dpleft", "pad_righttrigger"), compared without regard to case.
    void key_down(const std::string& name);
    void key_up(const std::string& name);
    static std::string key_name(const std::string& name);
    bool key_held(const std::string& name) const { return keys_held_.count(key_name(name)) > 0; }
    bool key_went_down(const std::string& name) const {
        return keys_down_.count(key_name(name)) > 0;
    }
    // Called at frame step 4 for every key that goes down or up, in order, after the pointer
    // events queued before it. A key already held does not go down again.
    using KeyListener = std::function<void(const std::string& key, bool down)>;
    void add_key_listener(KeyListener fn) { key_listeners_.push_back(std::move(fn)); }

    // State for behaviour code.
    glm::vec2 pointer_position() const { return pos_; }
    // A press is held: the pointer's, or a key's that holds a widget down (a held key is a held
    // button). `pointer_held` is the pointer's alone.
    bool button_held() const { return held_ || key_holds_ > 0; }
    bool pointer_held() const { return held_; }
    void widget_held_by_key(bool held) { key_holds_ += held ? 1 : (key_holds_ > 0 ? -1 : 0); }
    bool button_went_down() const { return went_down_; }
    bool button_went_up() const { return went_up_; }
    int touch_count() const { return touch_active_ ? 1 : 0; }
    Touch touch(int i) const { return i == 0 ? touch_ : Touch{}; }
    float scroll_delta() const { return scroll_; }
    bool back_pressed() const { return back_; }
    // A modal question took this frame's Back: nothing else this frame sees it.
    void take_back() { back_ = false; }
    Object* pressed_part() const;
    Object* hovered_part() const;
    bool pointer_over_ui() const { return over_ui_; }

    // Frame step 4.
    void process();

    // The canvases whose widgets take the pointer and are drawn.
    UiIndex& ui() { return ui_; }

    // One queued event, as frame step 4 takes it.
    struct Event {
        enum Kind { down, move, up, cancel, leave, scroll, back, key_down, key_up } kind;
        glm::vec2 pos{0.0f};
        float value = 0;
        bool touch = false;
        std::string key;
    };
    // Queues an event as it stands (a recorded session plays its events back through this).
    void queue(Event e) { queue_.push_back(std::move(e)); }
    // Called at frame step 4 with every event, in order, before it is handled.
    void add_observer(std::function<void(const Event&)> fn) { observers_.push_back(std::move(fn)); }

  private:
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
    std::set<std::string> keys_held_, keys_down_;
    int key_holds_ = 0;
    std::vector<KeyListener> key_listeners_;
    std::vector<std::function<void(const Event&)>> observers_;
};

}  // namespace gr
