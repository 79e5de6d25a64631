// Gunroom: the program. Opens the window (or runs headless for scripted sessions) and hands
// the frames to the engine.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/app_module.h"
#include "game/game_app.h"
#include "host/desktop_host.h"
#include "host/host.h"
#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/asset_check.h"
#include "platform/core/prefabs.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/window.h"
#include "platform/session/listing.h"
#include "platform/session/session.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    bool headless = false;
    bool check_assets = false;
    std::optional<uint64_t> seed;  // headless runs default to 1, windowed runs to a fresh one
    int width = 1280, height = 720;
    fs::path data;
    std::string script;
    std::string screenshot_on_exit;
    double quit_after = 0;  // seconds; 0 = run until the user quits
    std::string scene = "intro";
};

void usage(std::FILE* f) {
    std::fprintf(f,
                 "usage: gunroom [--headless] [--seed N] [--size WxH] [--data DIR]\n"
                 "               [--script FILE|-] [--scene NAME] [--screenshot-on-exit PATH]\n"
                 "               [--quit-after SECONDS]\n"
                 "       gunroom --check-assets\n");
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gunroom: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--check-assets")
            o.check_assets = true;
        else if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.seed = std::strtoull(v, &end, 10);
            if (!end || *end)
                return std::fprintf(stderr, "gunroom: bad seed '%s'\n", v), std::nullopt;
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v) return std::nullopt;
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 ||
                o.height < 16 || o.width > 16384 || o.height > 16384)
                return std::fprintf(stderr, "gunroom: bad size '%s' (want e.g. 1280x720)\n", v),
                       std::nullopt;
        } else if (a == "--data") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.data = v;
        } else if (a == "--script") {
            const char* v = value("a file (or - for standard input)");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--quit-after") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.quit_after = std::strtod(v, &end);
            if (!end || *end || !(o.quit_after > 0))
                return std::fprintf(stderr, "gunroom: bad --quit-after '%s'\n", v), std::nullopt;
        } else if (a == "--screenshot-on-exit") {
            const char* v = value("a PNG path");
            if (!v) return std::nullopt;
            o.screenshot_on_exit = v;
        } else {
            std::fprintf(stderr, "gunroom: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return std::nullopt;
        }
    }
    return o;
}

fs::path default_data_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "gunroom";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/gunroom";
    return fs::temp_directory_path() / "gunroom";
}

int check() {
    gr::GameSetup setup;
    setup.open_settings = false;
    auto app = gr::make_game_app(std::move(setup));
    const auto problems = gr::check_assets(*app, fs::path(GR_SOURCE_DIR) / "assets/art",
                                           fs::path(GR_BINARY_DIR) / "assets", "mainScene");
    for (const auto& p : problems)
        std::fprintf(stderr, "%s: %s\n", p.where.c_str(), p.what.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "asset check: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("asset check: every prefab, scene, picture and sound loads\n");
    return 0;
}

// Screenshots draw the App's current frame through the software renderer; no display needed.
std::string save_screenshot(gr::App& app, const std::string& path) {
    std::string err;
    auto r = gr::SdlRenderer::offscreen(app.screen_width(), app.screen_height(), &err);
    if (!r) return "cannot draw a screenshot: " + err;
    r->draw(app);
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (!r->save_png(p, &err)) return "cannot write '" + path + "': " + err;
    return {};
}

// OpenAL Soft takes its mixing period from its configuration file only; ours asks for 10 ms
// updates unless the user points ALSOFT_CONF at a file of their own.
std::unique_ptr<gr::AudioBackend> open_sound(const fs::path& data_dir, gr::Log& log) {
    if (!std::getenv("ALSOFT_CONF")) {
        const fs::path conf = data_dir / "alsoft.conf";
        std::error_code ec;
        fs::create_directories(data_dir, ec);
        if (gr::write_openal_config(conf, {}).empty()) ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    auto audio = gr::OpenALAudio::open({}, [&log](const std::string& line) { log.info(line); });
    return audio;
}

// A person gets a new random weapon on the intro card each start; a script the same one.
uint64_t choose_seed(const Options& o) {
    if (o.seed) return *o.seed;
    if (o.headless) return 1;
    return static_cast<uint64_t>(std::random_device{}()) << 32 ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::unique_ptr<gr::App> build(const Options& o, const fs::path& data, gr::Window* window,
                               gr::Log& early) {
    gr::GameSetup setup;
    setup.config.seed = choose_seed(o);
    setup.config.width = o.width;
    setup.config.height = o.height;
    setup.config.data_dir = data;
    setup.config.echo_log = false;
    setup.config.record_events = o.headless;
    if (window) {
        setup.config.audio = open_sound(data, early);
        setup.host = [data, window](gr::App& app) -> std::unique_ptr<gr::Host> {
            gr::DesktopHost::Options ho;
            ho.data_dir = data;
            ho.links_file = data / "links.json";
            ho.flash = [window](float s) { window->flash(s); };
            ho.quit = [&app] { app.quit(); };
            return std::make_unique<gr::DesktopHost>(app, ho);
        };
    }
    // Problems always reach the terminal; ordinary progress only when a person is watching.
    setup.prepare = [quiet = o.headless, &early](gr::App& app) {
        app.log().set_sink([quiet](gr::LogLevel level, const std::string& line) {
            if (level != gr::LogLevel::info || !quiet)
                std::fprintf(stderr, "gunroom: %s\n", line.c_str());
        });
        for (const auto& line : early.lines()) app.log().info(line);
        // Named so that a run can be repeated exactly with --seed.
        app.log().info("random seed " + std::to_string(app.config().seed));
    };
    return gr::make_game_app(std::move(setup));
}

int run_window(gr::App& app, gr::Window& window, const Options& o,
               std::chrono::steady_clock::time_point started) {
    window.attach(app);
    app.open_scene(o.scene);
    app.add_pre_draw_hook([&app, started] {
        if (app.frame() != 1) return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        app.log().info("first frame drawn " + std::to_string(ms.count()) + " ms after start");
    });
    if (o.quit_after > 0)
        app.add_pre_draw_hook([&app, t = o.quit_after] {
            if (app.unscaled_time() >= t) app.quit();
        });
    window.run(app);
    return 0;
}

int run_script(gr::App& app, const Options& o) {
    if (o.script.empty()) {
        std::fprintf(stderr, "gunroom: --headless needs --script FILE (or - for standard input)\n");
        return 2;
    }
    app.open_scene(o.scene);
    gr::Session session(app, std::cout);
    gr::add_listing_commands(session);
    gr::add_app_commands(session);
    session.set_screenshot([&app](const std::string& path) { return save_screenshot(app, path); });
    if (o.script == "-") return session.run(std::cin, std::cerr);
    std::error_code ec;
    if (fs::is_directory(o.script, ec)) {
        std::fprintf(stderr, "gunroom: the script '%s' is a folder, not a file\n",
                     o.script.c_str());
        return 2;
    }
    std::ifstream in(o.script);
    if (!in) {
        std::fprintf(stderr, "gunroom: cannot read script '%s'\n", o.script.c_str());
        return 2;
    }
    return session.run(in, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const auto opt = parse(argc, argv);
    if (!opt) return 2;
    if (opt->check_assets) return check();

    const fs::path data = opt->data.empty() ? default_data_dir() : opt->data;
    gr::Log early;
    std::unique_ptr<gr::Window> window;
    if (!opt->headless) {
        window = gr::Window::open("Gunroom", opt->width, opt->height, early);
        if (!window) {
            std::fprintf(
                stderr, "gunroom: %s\n",
                early.lines().empty() ? "no window could be opened" : early.lines().back().c_str());
            return 3;
        }
    }
    auto app = build(*opt, data, window.get(), early);
    if (std::string err; !app->assets().prefab(opt->scene, &err)) {
        std::fprintf(stderr, "gunroom: there is no scene '%s' (%s)\n", opt->scene.c_str(),
                     err.c_str());
        return 2;
    }
    int rc = window ? run_window(*app, *window, *opt, started) : run_script(*app, *opt);
    if (!opt->screenshot_on_exit.empty()) {
        const std::string err = save_screenshot(*app, opt->screenshot_on_exit);
        if (!err.empty()) {
            std::fprintf(stderr, "gunroom: %s\n", err.c_str());
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}
