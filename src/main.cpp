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
#include "app/stored_settings.h"
#include "game/game_module.h"
#include "host/desktop_host.h"
#include "host/host.h"
#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/asset_check.h"
#include "platform/core/prefabs.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/window.h"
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

// Source assets first (prefabs, scenes, languages), then what the build made (pictures,
// sounds). GUNROOM_ASSETS names other folders, separated by ':'.
std::vector<fs::path> asset_roots() {
    std::vector<fs::path> roots;
    if (const char* env = std::getenv("GUNROOM_ASSETS"); env && *env) {
        std::string s = env;
        size_t start = 0;
        while (start <= s.size()) {
            const size_t colon = s.find(':', start);
            const std::string part = s.substr(start, colon - start);
            if (!part.empty()) roots.emplace_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    const fs::path src = GR_SOURCE_DIR;
    const fs::path bin = GR_BINARY_DIR;
    return {src / "assets/prefabs", src / "assets/scenes", src / "assets", bin / "assets"};
}

int check(const Options& o) {
    gr::AppConfig cfg;
    cfg.asset_roots = asset_roots();
    cfg.modules.push_back(gr::register_game_classes);
    gr::App app(std::move(cfg));
    const auto problems = gr::check_assets(app, fs::path(GR_SOURCE_DIR) / "assets/art",
                                           fs::path(GR_BINARY_DIR) / "assets");
    for (const auto& p : problems)
        std::fprintf(stderr, "%s: %s\n", p.where.c_str(), p.what.c_str());
    (void)o;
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

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    auto opt = parse(argc, argv);
    if (!opt) return 2;
    if (opt->check_assets) return check(*opt);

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

    gr::AppConfig cfg;
    // A person gets a new random weapon on the intro card each start; a script the same one.
    cfg.seed = opt->seed ? *opt->seed
               : opt->headless
                   ? 1
                   : static_cast<uint64_t>(std::random_device{}()) << 32 ^
                         static_cast<uint64_t>(
                             std::chrono::steady_clock::now().time_since_epoch().count());
    cfg.width = opt->width;
    cfg.height = opt->height;
    cfg.asset_roots = asset_roots();
    cfg.data_dir = data;
    cfg.echo_log = false;
    cfg.record_events = opt->headless;
    cfg.modules.push_back(gr::register_game_classes);
    if (window) cfg.audio = open_sound(data, early);
    gr::App app(std::move(cfg));
    // Problems always reach the terminal; ordinary progress only when a person is watching.
    const bool quiet = opt->headless;
    app.log().set_sink([quiet](gr::LogLevel level, const std::string& line) {
        if (level != gr::LogLevel::info || !quiet)
            std::fprintf(stderr, "gunroom: %s\n", line.c_str());
    });
    for (const auto& line : early.lines()) app.log().info(line);
    // Named so that a run can be repeated exactly with --seed.
    app.log().info("random seed " + std::to_string(app.config().seed));
    gr::open_settings(app);

    int rc = 0;
    if (window) {
        gr::DesktopHost::Options ho;
        ho.data_dir = data;
        ho.links_file = data / "links.json";
        ho.flash = [w = window.get()](float s) { w->flash(s); };
        ho.quit = [&app] { app.quit(); };
        app.set_service(std::make_shared<gr::HostBridge>(
            app, std::make_unique<gr::DesktopHost>(app, ho), false));
        window->attach(app);
        app.open_scene(opt->scene);
        app.add_pre_draw_hook([&app, started] {
            if (app.frame() != 1) return;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            app.log().info("first frame drawn " + std::to_string(ms.count()) + " ms after start");
        });
        if (opt->quit_after > 0)
            app.add_pre_draw_hook([&app, t = opt->quit_after] {
                if (app.unscaled_time() >= t) app.quit();
            });
        window->run(app);
    } else {
        app.set_service(
            std::make_shared<gr::HostBridge>(app, std::make_unique<gr::RecordingHost>(), false));
        app.open_scene(opt->scene);
        if (opt->script.empty()) {
            std::fprintf(stderr,
                         "gunroom: --headless needs --script FILE (or - for standard input)\n");
            return 2;
        }
        gr::Session session(app, std::cout);
        gr::add_app_commands(session);
        session.set_screenshot(
            [&app](const std::string& path) { return save_screenshot(app, path); });
        if (opt->script == "-") {
            rc = session.run(std::cin, std::cerr);
        } else {
            std::ifstream in(opt->script);
            if (!in) {
                std::fprintf(stderr, "gunroom: cannot read script '%s'\n", opt->script.c_str());
                return 2;
            }
            rc = session.run(in, std::cerr);
        }
    }
    if (!opt->screenshot_on_exit.empty()) {
        const std::string err = save_screenshot(app, opt->screenshot_on_exit);
        if (!err.empty()) {
            std::fprintf(stderr, "gunroom: %s\n", err.c_str());
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}
