/*
 * Turns queued pointer, scroll, back and key events into per-frame input state, widget calls and
 * touch messages to parts of the scene. The pointer and key entry points only append to a queue;
 * process() clears the previous frame's edges, passes each queued event to the observers and then
 * to handle(), and last sends the messages that repeat from frame to frame. Widgets come before
 * parts: a press that lands on a canvas graphic does not become a press on the part behind it.
 */
#include "platform/core/input.h"

#include <cctype>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"

namespace gr {

void Input::pointer_down(glm::vec2 p, bool touch) {
    queue_.push_back({Event::down, p, 0, touch});
}
void Input::pointer_move(glm::vec2 p) {
    queue_.push_back({Event::move, p});
}
void Input::pointer_up(glm::vec2 p) {
    queue_.push_back({Event::up, p});
}
void Input::pointer_cancel() {
    // pos_ is the last handled position, so moves still waiting in the queue are not in it.
    // handle() does not read the position of a cancel and keeps its own.
    queue_.push_back({Event::cancel, pos_});
}
void Input::pointer_leave() {
    queue_.push_back({Event::leave, pos_});
}
void Input::scroll(float dy) {
    queue_.push_back({Event::scroll, pos_, dy});
}
void Input::back_key() {
    queue_.push_back({Event::back});
}
void Input::key_down(const std::string& name) {
    Event e{Event::key_down};
    e.key = key_name(name);
    queue_.push_back(std::move(e));
}
void Input::key_up(const std::string& name) {
    Event e{Event::key_up};
    e.key = key_name(name);
    queue_.push_back(std::move(e));
}
std::string Input::key_name(const std::string& name) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Object* Input::pressed_part() const {
    return pressed_.get();
}
Object* Input::hovered_part() const {
    // over_ui_ dates from the last hover update, while the part is picked afresh on each call, so
    // a part that moves under a resting pointer is found.
    return present_ && !over_ui_ ? part_at(pos_) : nullptr;
}

Object* Input::part_at(glm::vec2 p) const {
    Camera* cam = app_.main_camera();
    if (!cam) return nullptr;
    TouchVolume* v = app_.volumes().pick(*cam, p);
    return v ? v->object() : nullptr;
}

void Input::update_hover() {
    UIHit hit = present_ ? ui_hit(app_, pos_) : UIHit{};
    // Any graphic counts as UI, but only a selectable gets enter and leave calls. A plain panel
    // therefore hides the parts behind it without being hovered itself.
    over_ui_ = hit.graphic != nullptr;
    Selectable* now = hit.selectable;
    auto* before = static_cast<Selectable*>(ui_hover_.get());
    if (now == before) return;
    ui_hover_ = Ref<Component>(now);
    if (before) before->pointer_leave();
    if (now) now->pointer_enter();
}

void Input::handle(const Event& e) {
    switch (e.kind) {
        case Event::down: {
            if (held_) return;  // one primary pointer
            pos_ = e.pos;
            present_ = true;
            held_ = true;
            touch_pointer_ = e.touch;
            went_down_ = true;
            touch_active_ = true;
            touch_ = {pos_, {0, 0}, TouchPhase::began};
            // Runs before the press is delivered, so a widget newly under the pointer gets
            // pointer_enter before pointer_down.
            update_hover();
            UIHit hit = ui_hit(app_, pos_);
            if (hit.graphic) {
                if (hit.selectable && hit.selectable->interactable) {
                    ui_pressed_ = Ref<Component>(hit.selectable);
                    hit.selectable->pointer_down(pos_);
                }
                return;
            }
            if (Object* part = part_at(pos_)) {
                // Stored before the message goes out, so a TouchBegan handler that asks for
                // pressed_part() gets this part.
                pressed_ = Ref<Object>(part);
                began_this_frame_ = true;
                app_.send_message(part, "TouchBegan", {}, false);
            }
            return;
        }
        case Event::move:
            pos_ = e.pos;
            if (!held_ && !e.touch) present_ = true;
            // The pressed widget keeps receiving drags after the pointer has left its area.
            if (auto* s = static_cast<Selectable*>(ui_pressed_.get())) s->pointer_drag(pos_);
            update_hover();
            return;
        case Event::up:
        case Event::cancel: {
            if (!held_) return;
            if (e.kind == Event::up) pos_ = e.pos;
            held_ = false;
            went_up_ = true;
            touch_.phase = e.kind == Event::up ? TouchPhase::ended : TouchPhase::cancelled;
            touch_.position = pos_;
            if (auto* s = static_cast<Selectable*>(ui_pressed_.get())) {
                ui_pressed_.reset();
                UIHit hit = ui_hit(app_, pos_);
                // The flag tells the widget whether the release is over it: pressed on A and
                // released over B, A gets false.
                s->pointer_up(pos_, hit.selectable == s);
            }
            if (Object* part = pressed_.get()) {
                pressed_.reset();
                app_.send_message(part, "TouchEnded", {}, false);
            }
            pressed_.reset();
            // A lifted finger leaves nothing under the pointer; a mouse stays in the window.
            if (touch_pointer_) present_ = false;
            update_hover();
            return;
        }
        case Event::leave:
            present_ = held_;
            update_hover();
            return;
        case Event::scroll:
            scroll_ += e.value;
            return;
        case Event::back:
            back_ = true;
            return;
        case Event::key_down:
        case Event::key_up: {
            const bool down = e.kind == Event::key_down;
            // Repeats stop here: down, down, up for one key reaches the listeners as one down and
            // one up.
            if (down == (keys_held_.count(e.key) > 0)) return;  // no change
            if (down) {
                keys_held_.insert(e.key);
                keys_down_.insert(e.key);
            } else {
                // keys_down_ keeps the key, so one tapped within a single frame still reads as
                // gone down though it is no longer held.
                keys_held_.erase(e.key);
            }
            // A copy, so a listener may add another during the loop; the new one first hears the
            // next key change.
            const auto listeners = key_listeners_;
            for (const auto& fn : listeners) fn(e.key, down);
            return;
        }
    }
}

void Input::process() {
    // A widget hidden while it holds the pointer, or while the pointer is over it, lets go of
    // it: it does not stay pressed or "inside" for the next time it shows.
    if (auto* s = static_cast<Selectable*>(ui_pressed_.get()); s && !s->is_active_and_enabled()) {
        ui_pressed_.reset();
        s->let_go();
    }
    if (auto* s = static_cast<Selectable*>(ui_hover_.get()); s && !s->is_active_and_enabled()) {
        ui_hover_.reset();
        s->let_go();
    }
    went_down_ = went_up_ = back_ = false;
    keys_down_.clear();
    scroll_ = 0;
    began_this_frame_ = false;
    frame_start_pos_ = pos_;
    // An ended or cancelled touch stays readable until the next call. A tap whose down and up
    // arrive together thus shows a touch count of 1 with phase ended for that frame.
    if (touch_active_) {
        if (touch_.phase == TouchPhase::ended || touch_.phase == TouchPhase::cancelled)
            touch_active_ = false;
        else
            touch_.phase = TouchPhase::stationary;
    }
    // Swapped out, so that events queued while these are handled wait for the next frame; both
    // buffers keep their room.
    handling_.clear();
    handling_.swap(queue_);
    for (const auto& e : handling_) {
        for (const auto& fn : observers_) fn(e);
        handle(e);
    }
    if (touch_active_) {
        touch_.position = pos_;
        if (touch_.phase == TouchPhase::stationary) {
            // A touch at (100, 200) when the frame started and at (103, 204) now gets delta (3, 4)
            // and becomes moved. One that began in this frame keeps its phase.
            touch_.delta = pos_ - frame_start_pos_;
            if (glm::length(touch_.delta) > 0.0f) touch_.phase = TouchPhase::moved;
        }
    }
    // The frame that sent TouchBegan sends no drag; later ones do, even if the pointer rests.
    if (held_ && !began_this_frame_)
        if (Object* part = pressed_.get()) app_.send_message(part, "TouchDragged", {}, false);
    // This needs no press: a mouse resting over a part sends it too.
    if (present_ && !over_ui_)
        if (Object* part = part_at(pos_)) app_.send_message(part, "TouchHeld", {}, false);
}

}  // namespace gr
