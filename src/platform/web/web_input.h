#pragma once
// The page's pointer and key events as the App's input, by the rules the desktop window applies
// to SDL's events: the mouse's left button and the first finger down are the pointer; while a
// finger is the pointer the other fingers and the mouse are ignored; Escape is also the Back key.
#include <cstdint>
#include <string>

namespace gr {

class App;

enum class PointerPhase : int32_t { down = 0, move = 1, up = 2, cancel = 3 };

class WebInput {
  public:
    // `finger`: -1 the mouse, else the touch's identifier. x, y: device pixels from the top left.
    void pointer(App& app, int32_t finger, PointerPhase phase, float x, float y);
    void key(App& app, const std::string& name, bool down);
    void back(App& app);

  private:
    bool finger_down_ = false;
    int32_t finger_ = 0;
    bool mouse_down_ = false;
};

}  // namespace gr
