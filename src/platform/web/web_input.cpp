/*
 * Turns the page's mouse, touch and key events into calls on the App's single-pointer Input. A
 * negative finger number means the mouse. Whichever presses first, mouse or finger, holds the
 * pointer until its up or cancel, and presses by the other are ignored meanwhile.
 */
#include "platform/web/web_input.h"

#include <glm/glm.hpp>

#include "platform/core/app.h"
#include "platform/core/input.h"

namespace gr {

void WebInput::pointer(App& app, int32_t finger, PointerPhase phase, float x, float y) {
    Input& in = app.input();
    // The App's screen is in device pixels with y up.
    const glm::vec2 p{x, static_cast<float>(app.screen_height()) - y};
    if (finger < 0) {
        if (finger_down_) return;  // a finger holds the pointer
        switch (phase) {
            case PointerPhase::down:
                mouse_down_ = true;
                in.pointer_down(p, false);
                break;
            case PointerPhase::move:
                // Passed on without a button held, so hovering reaches Input too.
                in.pointer_move(p);
                break;
            case PointerPhase::up:
                // A release counts only if its press was taken; one ignored while a finger was
                // down has no matching up.
                if (mouse_down_) in.pointer_up(p);
                mouse_down_ = false;
                break;
            case PointerPhase::cancel:
                if (mouse_down_) in.pointer_cancel();
                mouse_down_ = false;
                break;
        }
        return;
    }
    switch (phase) {
        case PointerPhase::down:
            // A second finger is never recorded, so its later moves and release fail the finger_
            // comparison below.
            if (finger_down_ || mouse_down_) return;
            finger_down_ = true;
            finger_ = finger;
            in.pointer_down(p, true);
            break;
        case PointerPhase::move:
            if (finger_down_ && finger == finger_) in.pointer_move(p);
            break;
        case PointerPhase::up:
            if (finger_down_ && finger == finger_) {
                finger_down_ = false;
                in.pointer_up(p);
            }
            break;
        case PointerPhase::cancel:
            if (finger_down_ && finger == finger_) {
                finger_down_ = false;
                in.pointer_cancel();
            }
            break;
    }
}

void WebInput::key(App& app, const std::string& name, bool down) {
    if (name.empty()) return;
    if (down) {
        // These keys send both a Back and an ordinary key press; their release sends only key_up.
        if (name == "Escape" || name == "AC Back") app.input().back_key();
        app.input().key_down(name);
    } else {
        app.input().key_up(name);
    }
}

void WebInput::back(App& app) {
    app.input().back_key();
}

}  // namespace gr
