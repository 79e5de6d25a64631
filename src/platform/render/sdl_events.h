#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <string>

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
    // Game controllers in use, and their buttons (triggers included) held down, by key name.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::set<std::string> pad_held;
};

// What an event asks of the window itself.
enum class WindowRequest { none, toggle_fullscreen, size_changed };

// Feeds one SDL event to the App (pointer, wheel, keys, game controllers, Back key, resize,
// quit). Keys go to the App by their scancode's name, controller buttons as "pad_" + the
// button's name; a trigger counts as a button, down past half its travel and up below a quarter.
WindowRequest translate(const SDL_Event& e, App& app, PointerMapping& map);

}  // namespace gr
