#pragma once
#include <SDL.h>

namespace gr {

class App;

// What the window needs to turn SDL's events into the App's input: SDL reports the mouse in
// window coordinates, fingers in 0..1 of the window, and both with y down, while the App works
// in drawable pixels with y up.
struct PointerMapping {
    int window_w = 1, window_h = 1;      // window coordinates
    int drawable_w = 1, drawable_h = 1;  // pixels: the App's screen size
    // The finger that is the primary pointer, while one is down.
    bool finger_down = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
};

// What an event asks of the window itself.
enum class WindowRequest { none, toggle_fullscreen, size_changed };

// Feeds one SDL event to the App (pointer, wheel, Back key, resize, quit).
WindowRequest translate(const SDL_Event& e, App& app, PointerMapping& map);

}  // namespace gr
