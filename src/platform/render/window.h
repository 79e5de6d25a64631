#pragma once
#include <SDL.h>

#include <chrono>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/sdl_events.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"

namespace gr {

class App;
class Log;

// The desktop window: resizable, high-DPI aware (the App's screen is the drawable in pixels),
// F11 for desktop full screen, vsync at the display's rate with a sleep cap when vsync is not
// granted. Everything that can be checked without a display lives in SdlRenderer and
// translate().
class Window {
    struct Key {};

  public:
    // Null, with a one-line reason in the log, when there is no display or no renderer.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, Log& log);

    Window(Key, sdl::Window window, std::unique_ptr<SdlRenderer> renderer, bool vsync,
           bool accelerated);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes this window the App's screen and drawing back-end.
    void attach(App& app);
    // Hands every waiting SDL event to the App.
    void pump(App& app);
    // The frame loop until the App asks to quit: pump, step with the real time (or with the
    // fixed step, when one is set), present. A
    // frame that would show what is already on screen is neither drawn nor presented, and the
    // loop sleeps out the frame's time unless an event comes first.
    void run(App& app);
    // The moment the program started: the first present is logged against it.
    void set_start_time(std::chrono::steady_clock::time_point t) { started_ = t; }
    // A fixed frame step in seconds (0: real time); a recorded session needs one to replay.
    void set_fixed_step(double seconds) { fixed_step_ = seconds; }
    void present() { renderer_->present(); }

    // The host's camera flash: white over everything, fading out.
    void flash(float seconds) { renderer_->flash(seconds); }
    void toggle_fullscreen();

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl_window() const { return window_.get(); }
    glm::ivec2 drawable_size() const;
    bool vsync() const { return vsync_; }
    bool accelerated() const { return accelerated_; }

  private:
    void refresh_sizes(App& app);

    // The renderer goes before the window it draws into.
    sdl::Window window_;
    std::unique_ptr<SdlRenderer> renderer_;
    PointerMapping map_;
    bool vsync_ = false;
    bool accelerated_ = false;
    bool fullscreen_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double fixed_step_ = 0;
};

}  // namespace gr
