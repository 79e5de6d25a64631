#include "platform/render/window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/app.h"
#include "platform/core/log.h"

namespace gr {

namespace {

// Why frames should be drawn by the engine's own rasterizer rather than through OpenGL, or ""
// when OpenGL should be used. GUNROOM_RENDERER=gl or =cpu decides; otherwise a machine with no
// graphics device at all (no DRM render node, no NVIDIA device) would run Mesa's software
// OpenGL, which maps some 70 MB of libraries and compiles shaders to draw what the rasterizer
// draws itself on the same cores.
std::string why_cpu_drawing() {
    const char* choice = std::getenv("GUNROOM_RENDERER");
    if (choice && std::strcmp(choice, "cpu") == 0) return "GUNROOM_RENDERER=cpu";
    if (choice && std::strcmp(choice, "gl") == 0) return "";
#ifdef __linux__
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        soft && *soft && std::strcmp(soft, "0") != 0)
        return "LIBGL_ALWAYS_SOFTWARE is set";
    // A device this user may not open (not in its group) leaves Mesa in software too.
    auto usable = [](const std::filesystem::path& p) {
        return ::access(p.c_str(), R_OK | W_OK) == 0;
    };
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0 && usable(e.path())) return "";
    if (usable("/dev/nvidia0")) return "";
    return "no graphics device this user may use";
#else
    return "";
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("no window: no display available (") + SDL_GetError() + ")");
        return nullptr;
    }
    // With no display SDL falls back to drivers that draw where nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        log.error("no window: no display available (only SDL's '" + name + "' video driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // A finger already comes as finger events; no made-up touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl::Window win(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, width), std::max(1, height),
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!win) {
        log.error(std::string("no window: cannot create one (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (const std::string why = why_cpu_drawing(); !why.empty()) {
        std::string err;
        if (auto cpu = SdlRenderer::for_window_surface(win.get(), &err)) {
            log.debug("window: drawn by the engine's rasterizer (" + why +
                      "), no vsync (frames capped by sleeping)");
            return std::make_unique<Window>(Key{}, std::move(win), std::move(cpu), false, false);
        }
        log.warn("window: the rasterizer cannot draw into the window (" + err + "); trying OpenGL");
    }
    bool accelerated = true;
    sdl::Renderer r(
        SDL_CreateRenderer(win.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!r) {
        log.warn(std::string("no accelerated renderer (") + SDL_GetError() +
                 "); drawing in software");
        accelerated = false;
        r.reset(SDL_CreateRenderer(win.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!r) {
        log.error(std::string("no window: cannot create a renderer (") + SDL_GetError() + ")");
        win.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r.get(), &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log.debug(std::string("window: ") + (info.name ? info.name : "?") + " renderer" +
              (vsync ? ", vsync" : ", no vsync (frames capped by sleeping)"));
    auto renderer = SdlRenderer::adopt(std::move(r));
    return std::make_unique<Window>(Key{}, std::move(win), std::move(renderer), vsync, accelerated);
}

Window::Window(Key, sdl::Window window, std::unique_ptr<SdlRenderer> renderer, bool vsync,
               bool accelerated)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      vsync_(vsync),
      accelerated_(accelerated) {}

Window::~Window() {
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawable_size() const {
    return renderer_->output_size();
}

void Window::refresh_sizes(App& app) {
    SDL_GetWindowSize(window_.get(), &map_.window_w, &map_.window_h);
    if (renderer_->draws_window_surface()) {
        // The rasterizer's surface has the window's size: a new size needs a new renderer.
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
        if (glm::ivec2(w, h) != renderer_->output_size()) {
            if (auto fresh = SdlRenderer::for_window_surface(window_.get())) {
                const bool was_attached = app.renderer() == renderer_.get();
                renderer_ = std::move(fresh);
                if (was_attached) app.set_renderer(renderer_.get());
            }
        }
    }
    const glm::ivec2 d = drawable_size();
    map_.drawable_w = std::max(1, d.x);
    map_.drawable_h = std::max(1, d.y);
    app.set_screen_size(map_.drawable_w, map_.drawable_h);
}

void Window::attach(App& app) {
    refresh_sizes(app);
    app.set_renderer(renderer_.get());
}

void Window::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::pump(App& app) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Uncovered, moved between screens, resized: what the window shows may be gone.
        if (e.type == SDL_WINDOWEVENT) renderer_->invalidate();
        switch (translate(e, app, map_)) {
            case WindowRequest::toggle_fullscreen:
                toggle_fullscreen();
                break;
            case WindowRequest::size_changed:
                refresh_sizes(app);
                break;
            case WindowRequest::none:
                break;
        }
    }
}

void Window::run(App& app) {
    attach(app);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (!app.quit_requested()) {
        const Uint64 frame_start = SDL_GetPerformanceCounter();
        pump(app);
        if (app.quit_requested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        app.step(fixed_step_ > 0 ? fixed_step_ : static_cast<double>(now - last) / freq);
        last = now;
        const bool drew = renderer_->drew();
        present();
        if (drew && first) {
            first = false;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started_);
            app.log().debug("first frame presented " + std::to_string(ms.count()) +
                            " ms after start");
        }
        // A presented frame waits for the display when vsync is granted; otherwise the rest of
        // the frame's time is slept, and an event ends the sleep at once.
        if ((!drew || !vsync_) && app.target_frame_rate > 0) {
            const double budget = 1.0 / app.target_frame_rate;
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frame_start) / freq;
            if (spent < budget)
                SDL_WaitEventTimeout(nullptr, static_cast<int>((budget - spent) * 1000.0));
        }
    }
    if (app.renderer() == renderer_.get()) app.set_renderer(nullptr);
}

}  // namespace gr
