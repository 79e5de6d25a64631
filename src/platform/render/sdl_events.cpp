/*
 * Translates SDL events into calls on the App's Input, and returns a request when the window
 * itself has to act. Positions pass through from_window() or from_finger(), which flip y and scale
 * to drawable pixels. PointerMapping carries the state between events: the sizes, the one finger
 * that acts as pointer, the open controllers and the pad names held down. Controller buttons and
 * triggers both go through pad_key(), so Input sees only changes.
 */
#include "platform/render/sdl_events.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/app.h"
#include "platform/core/input.h"

namespace gr {

namespace {

// With an 800 x 600 window on a 1600 x 1200 drawable, (100, 50) becomes (200, 1100). The divisor
// is at least 1, so an empty window size cannot divide by zero.
glm::vec2 from_window(const PointerMapping& m, int x, int y) {
    const float sx = static_cast<float>(m.drawable_w) / static_cast<float>(std::max(1, m.window_w));
    const float sy = static_cast<float>(m.drawable_h) / static_cast<float>(std::max(1, m.window_h));
    return {static_cast<float>(x) * sx,
            static_cast<float>(m.drawable_h) - static_cast<float>(y) * sy};
}

glm::vec2 from_finger(const PointerMapping& m, float x, float y) {
    // On a drawable 1200 pixels high, y = 0.25 from the top becomes 900 from the bottom.
    return {x * static_cast<float>(m.drawable_w), (1.0f - y) * static_cast<float>(m.drawable_h)};
}

// Finger ids are compared together with the touch device, as an id belongs to its device.
bool is_primary(const PointerMapping& m, const SDL_TouchFingerEvent& f) {
    return m.finger_down && f.touchId == m.touch && f.fingerId == m.finger;
}

void pad_key(Input& in, PointerMapping& m, const std::string& name, bool down) {
    // A trigger sends many motion events while it stays pressed; a state that is already recorded
    // is dropped here, so Input gets one down and one up.
    if (down == (m.pad_held.count(name) > 0)) return;
    if (down) {
        m.pad_held.insert(name);
        in.key_down(name);
    } else {
        m.pad_held.erase(name);
        in.key_up(name);
    }
}

}  // namespace

WindowRequest translate(const SDL_Event& e, App& app, PointerMapping& m) {
    Input& in = app.input();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            app.quit();
            break;
        // SDL mirrors each finger as a mouse too; the finger events below already carry it.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.pointer_down(from_window(m, e.button.x, e.button.y), false);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.pointer_up(from_window(m, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.pointer_move(from_window(m, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                const float dy = e.wheel.preciseY;
                // With a flipped (natural) scroll direction SDL reports the opposite sign, so it
                // is turned back.
                in.scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
            }
            break;
        case SDL_FINGERDOWN:
            // Only the first finger becomes the pointer. Others are ignored until it lifts, and a
            // finger already resting then does not take over: it takes a new touch.
            if (!m.finger_down) {
                m.finger_down = true;
                m.touch = e.tfinger.touchId;
                m.finger = e.tfinger.fingerId;
                in.pointer_down(from_finger(m, e.tfinger.x, e.tfinger.y), true);
            }
            break;
        case SDL_FINGERMOTION:
            if (is_primary(m, e.tfinger)) in.pointer_move(from_finger(m, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (is_primary(m, e.tfinger)) {
                m.finger_down = false;
                in.pointer_up(from_finger(m, e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key gives a single key_down.
            if (e.key.repeat) break;
            // No break here: Escape and the Back key act as back_key() and are then also reported
            // by name below.
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                in.back_key();
            // Returns before key_down(), so pressing F11 does not reach the App as a key.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) return WindowRequest::toggle_fullscreen;
            if (const char* n = SDL_GetScancodeName(e.key.keysym.scancode); n && *n) in.key_down(n);
            break;
        case SDL_KEYUP:
            if (const char* n = SDL_GetScancodeName(e.key.keysym.scancode); n && *n) in.key_up(n);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but in the removal event it is an instance
            // id, so the pad is stored under its instance id for the removal to find it.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                m.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m.pads.find(e.cdevice.which); it != m.pads.end()) {
                SDL_GameControllerClose(it->second);
                m.pads.erase(it);
                // Whatever the controller held is let go of.
                const auto held = m.pad_held;
                // Walks a copy because pad_key() erases from pad_held, which would invalidate the
                // iterator of a loop over the set itself.
                for (const auto& k : held) pad_key(in, m, k, false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                pad_key(in, m, std::string("pad_") + n, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const std::string n = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                          ? "pad_lefttrigger"
                                          : "pad_righttrigger";
                // The gap between the thresholds keeps a trigger near one of them from flickering:
                // 20000 presses it, 12000 then leaves it held, and 8000 releases it.
                if (e.caxis.value > 16384)
                    pad_key(in, m, n, true);
                else if (e.caxis.value < 8192)
                    pad_key(in, m, n, false);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                in.pointer_leave();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The drawable keeps its ratio to the window; the window checks the real size
                // when it handles the request.
                const float rx = static_cast<float>(m.drawable_w) / std::max(1, m.window_w);
                const float ry = static_cast<float>(m.drawable_h) / std::max(1, m.window_h);
                // The ratios above must be taken before the old sizes are overwritten. A window
                // 800 wide with a 1600 drawable has a ratio of 2, so at 1000 wide the drawable
                // becomes 2000.
                m.window_w = std::max(1, e.window.data1);
                m.window_h = std::max(1, e.window.data2);
                m.drawable_w = std::max(1, static_cast<int>(std::lround(m.window_w * rx)));
                m.drawable_h = std::max(1, static_cast<int>(std::lround(m.window_h * ry)));
                // The App gets its new size at once, so pointer events later in the same batch
                // already match it.
                app.set_screen_size(m.drawable_w, m.drawable_h);
                return WindowRequest::size_changed;
            }
            break;
        default:
            break;
    }
    return WindowRequest::none;
}

}  // namespace gr
