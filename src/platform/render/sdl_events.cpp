#include "platform/render/sdl_events.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/app.h"
#include "platform/core/input.h"

namespace gr {

namespace {

glm::vec2 from_window(const PointerMapping& m, int x, int y) {
    const float sx = static_cast<float>(m.drawable_w) / static_cast<float>(std::max(1, m.window_w));
    const float sy = static_cast<float>(m.drawable_h) / static_cast<float>(std::max(1, m.window_h));
    return {static_cast<float>(x) * sx,
            static_cast<float>(m.drawable_h) - static_cast<float>(y) * sy};
}

glm::vec2 from_finger(const PointerMapping& m, float x, float y) {
    return {x * static_cast<float>(m.drawable_w), (1.0f - y) * static_cast<float>(m.drawable_h)};
}

bool is_primary(const PointerMapping& m, const SDL_TouchFingerEvent& f) {
    return m.finger_down && f.touchId == m.touch && f.fingerId == m.finger;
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
                in.scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
            }
            break;
        case SDL_FINGERDOWN:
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
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                in.back_key();
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) return WindowRequest::toggle_fullscreen;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                in.pointer_leave();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The drawable keeps its ratio to the window; the window checks the real size
                // when it handles the request.
                const float rx = static_cast<float>(m.drawable_w) / std::max(1, m.window_w);
                const float ry = static_cast<float>(m.drawable_h) / std::max(1, m.window_h);
                m.window_w = std::max(1, e.window.data1);
                m.window_h = std::max(1, e.window.data2);
                m.drawable_w = std::max(1, static_cast<int>(std::lround(m.window_w * rx)));
                m.drawable_h = std::max(1, static_cast<int>(std::lround(m.window_h * ry)));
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
