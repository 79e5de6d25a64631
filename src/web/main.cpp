// Gunroom in the browser: the program as the page runs it. The page calls these exports
// (docs/web.md); they make the App as src/main.cpp does, run scripted sessions as
// `gunroom --headless --script` does, and step interactive frames at the page's pace.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_module.h"
#include "app/stored_settings.h"
#include "game/game_app.h"
#include "host/desktop_host.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/files.h"
#include "platform/core/prefabs.h"
#include "platform/core/quote.h"
#include "platform/render/cpu_renderer.h"
#include "platform/session/listing.h"
#include "platform/session/options.h"
#include "platform/session/session.h"
#include "platform/web/imports.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_camera.h"
#include "platform/web/web_http.h"
#include "platform/web/web_input.h"

namespace fs = std::filesystem;

namespace {

struct Program {
    gr::Options options;
    std::unique_ptr<gr::App> app;
    // The frames a person sees (drawn only where they change) and the script's screenshots.
    std::unique_ptr<gr::CpuRenderer> screen;
    std::unique_ptr<gr::CpuRenderer> shots;
    std::vector<uint8_t> rgba;  // the screen's last frame as the page takes it
    gr::WebInput input;
    double last_ms = -1;
    bool quit = false;
};

Program* program = nullptr;

void say(const std::string& line) {
    std::fprintf(stderr, "gunroom: %s\n", line.c_str());
}

std::unique_ptr<gr::App> build(const gr::Options& o, const fs::path& data) {
    gr::GameSetup setup;
    // A person gets a new random weapon on the intro card each start; a script the same one.
    setup.config.seed = o.seed ? *o.seed
                        : o.headless
                            ? 1
                            : static_cast<uint64_t>(std::random_device{}()) << 32 ^
                                  static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count());
    setup.config.width = o.width;
    setup.config.height = o.height;
    setup.config.data_dir = data;
    setup.config.echo_log = false;
    setup.config.record_events = o.headless;
    setup.camera = "synthetic";
    if (!o.headless) {
        setup.config.audio = std::make_unique<gr::WebAudio>();
        setup.host = [data](gr::App& app) -> std::unique_ptr<gr::Host> {
            gr::DesktopHost::Options ho;
            ho.data_dir = data;
            ho.links_file = data.empty() ? fs::path() : data / "links.json";
            ho.quit = [&app] {
                if (program) program->quit = true;
                app.quit();
            };
            return std::make_unique<gr::DesktopHost>(app, ho);
        };
    }
    // Problems always reach the page's console; ordinary progress only when a person plays.
    setup.prepare = [quiet = o.headless](gr::App& app) {
        app.log().set_sink([quiet](gr::LogLevel level, const std::string& line) {
            if (level != gr::LogLevel::info || !quiet) say(line);
        });
        app.log().info("random seed " + std::to_string(app.config().seed));
    };
    auto app = gr::make_game_app(std::move(setup));
    // A person's camera is the page's; a script's the synthetic pattern, as on the desktop.
    if (!o.headless) gr::install_web_camera(*app);
    return app;
}

// The fonts the page serves beside the assets (the desktop's are the system's).
gr::CpuRenderer::Options render_options(bool track_damage) {
    gr::CpuRenderer::Options o;
    o.fonts.regular = GR_FONT_DIR "/DejaVuSans.ttf";
    o.fonts.bold = GR_FONT_DIR "/DejaVuSans-Bold.ttf";
    o.track_damage = track_damage;
    return o;
}

// A script's screenshot: the App's current frame drawn whole, as the desktop's headless run
// draws it, through one renderer kept from shot to shot.
std::string screenshot(Program& p, const std::string& path) {
    gr::App& app = *p.app;
    if (!p.shots)
        p.shots = std::make_unique<gr::CpuRenderer>(app.screen_width(), app.screen_height(),
                                                    render_options(false));
    p.shots->resize(app.screen_width(), app.screen_height());
    p.shots->draw(app);
    const fs::path file(path);
    if (file.has_parent_path()) gr::files::make_folders(file.parent_path());
    return p.shots->save_png(file);
}

std::string text(const char* p, size_t len) {
    return p && len ? std::string(p, len) : std::string();
}

}  // namespace

GR_EXPORT(gr_alloc) void* gr_alloc(size_t n) {
    return std::malloc(n ? n : 1);
}

GR_EXPORT(gr_free) void gr_free(void* p) {
    std::free(p);
}

// The options, each word ended by a NUL byte.
GR_EXPORT(gr_start) int gr_start(const char* args, size_t len) {
    if (program) {
        say("gr_start was called twice; a page starts one program per module instance");
        return 2;
    }
    std::vector<std::string> words;
    const std::string all = text(args, len);
    for (size_t i = 0; i < all.size();) {
        size_t end = all.find('\0', i);
        if (end == std::string::npos) end = all.size();
        words.push_back(all.substr(i, end - i));
        i = end + 1;
    }
    // A headless start takes its script through gr_run_script, not from a file.
    const bool headless = std::find(words.begin(), words.end(), "--headless") != words.end();
    if (headless && std::find(words.begin(), words.end(), "--script") == words.end())
        words.insert(words.end(), {"--script", "-"});
    std::string err;
    auto o = gr::parse_options(words, err);
    if (!o) {
        say(err);
        return 2;
    }
    auto p = std::make_unique<Program>();
    p->options = *o;
    p->app = build(p->options, p->options.data);
    if (std::string why; !p->app->assets().prefab(p->options.scene, &why)) {
        say("there is no scene " + gr::quote(p->options.scene) + " (" + why + ")");
        return 2;
    }
    if (!p->options.headless) {
        p->screen = std::make_unique<gr::CpuRenderer>(
            p->app->screen_width(), p->app->screen_height(), render_options(true));
        p->app->set_renderer(p->screen.get());
    }
    program = p.release();
    program->app->open_scene(program->options.scene);
    return 0;
}

GR_EXPORT(gr_run_script) int gr_run_script(const char* script, size_t len) {
    if (!program) {
        say("gr_run_script before gr_start");
        return 2;
    }
    gr::App& app = *program->app;
    gr::Session session(app, std::cout);
    gr::add_listing_commands(session);
    gr::add_app_commands(session);
    session.set_screenshot([](const std::string& path) { return screenshot(*program, path); });
    std::istringstream in(text(script, len));
    const int rc = session.run(in, std::cerr);
    // The desktop's run ends here, and its settings are saved as its App goes.
    gr::settings(app).flush();
    std::cout.flush();
    std::cerr.flush();
    return rc;
}

GR_EXPORT(gr_frame) int gr_frame(double now_ms) {
    if (!program || program->quit) return 0;
    const double dt = program->last_ms < 0 ? 1.0 / 60.0 : (now_ms - program->last_ms) / 1000.0;
    program->last_ms = now_ms;
    gr::CpuRenderer* screen = program->screen.get();
    if (screen) screen->resize(program->app->screen_width(), program->app->screen_height());
    program->app->step(dt > 0 ? dt : 0.0);
    std::fflush(stderr);
    if (!screen || !screen->drew()) return 0;
    // Only what was drawn again changes in the page's copy.
    const gr::FrameImage& img = screen->image();
    const gr::raster::Damage& d = screen->damage();
    if (d.whole || program->rgba.size() != img.px.size() * 4)
        img.to_rgba(program->rgba);
    else
        for (const gr::raster::Rect& r : d.rects)
            img.to_rgba(program->rgba, r.x0, r.y0, r.x1, r.y1);
    return 1;
}

// The last frame drawn, as R G B A bytes (what gr_frame answered 1 for).
GR_EXPORT(gr_framebuffer) const uint8_t* gr_framebuffer() {
    return program && !program->rgba.empty() ? program->rgba.data() : nullptr;
}
GR_EXPORT(gr_width) int gr_width() {
    if (!program) return 0;
    return program->screen ? program->screen->image().w : program->app->screen_width();
}
GR_EXPORT(gr_height) int gr_height() {
    if (!program) return 0;
    return program->screen ? program->screen->image().h : program->app->screen_height();
}

GR_EXPORT(gr_resize) void gr_resize(int w, int h, float dpr) {
    if (!program || w < 1 || h < 1) return;
    const float r = dpr > 0 ? dpr : 1.0f;
    program->app->set_screen_size(std::max(1, static_cast<int>(std::lround(w * r))),
                                  std::max(1, static_cast<int>(std::lround(h * r))));
}

GR_EXPORT(gr_pointer) void gr_pointer(int finger, int phase, float x, float y) {
    if (!program || phase < 0 || phase > 3) return;
    program->input.pointer(*program->app, finger, static_cast<gr::PointerPhase>(phase), x, y);
}

GR_EXPORT(gr_key) void gr_key(const char* name, size_t len, int down) {
    if (program) program->input.key(*program->app, text(name, len), down != 0);
}

GR_EXPORT(gr_back) void gr_back() {
    if (program) program->input.back(*program->app);
}

GR_EXPORT(gr_http_done) void gr_http_done(int req, int status, char* body, size_t len) {
    std::string bytes = text(body, len);
    std::free(body);
    if (program) gr::web_http_done(*program->app, req, status, std::move(bytes));
}

GR_EXPORT(gr_camera_frame) void gr_camera_frame(uint8_t* rgba, int w, int h) {
    std::vector<uint8_t> pixels;
    if (rgba && w > 0 && h > 0)
        pixels.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::free(rgba);
    if (!program) return;
    if (auto* cam = dynamic_cast<gr::WebCamera*>(program->app->service<gr::CaptureBackend>()))
        cam->picture(w, h, pixels);
}

GR_EXPORT(gr_camera_failed) void gr_camera_failed(char* reason, size_t len) {
    const std::string why = text(reason, len);
    std::free(reason);
    if (!program) return;
    if (auto* cam = dynamic_cast<gr::WebCamera*>(program->app->service<gr::CaptureBackend>()))
        cam->failed(why);
}

// The page is being hidden or left (visibilitychange, pagehide): the settings are saved now.
GR_EXPORT(gr_suspend) void gr_suspend() {
    if (program) gr::settings(*program->app).flush();
}

GR_EXPORT(gr_quit_requested) int gr_quit_requested() {
    return program && program->quit ? 1 : 0;
}
