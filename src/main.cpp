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
#include <thread>
#include <vector>

#include "app/app_module.h"
#include "game/game_app.h"
#include "host/desktop_host.h"
#include "host/host.h"
#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/asset_check.h"
#include "platform/core/out_file.h"
#include "platform/core/prefabs.h"
#include "platform/core/quote.h"
#include "platform/render/screenshots.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/window.h"
#include "platform/session/listing.h"
#include "platform/session/options.h"
#include "platform/session/recorder.h"
#include "platform/session/session.h"

namespace fs = std::filesystem;

namespace {

using gr::Options;

std::optional<Options> parse(int argc, char** argv) {
    std::string err;
    auto o = gr::parse_options(std::vector<std::string>(argv + 1, argv + argc), err);
    if (!o) {
        std::fprintf(stderr, "gunroom: %s\n", err.c_str());
        std::fputs(gr::kUsage, stderr);
        return std::nullopt;
    }
    if (o->help) {
        std::fputs(gr::kUsage, stdout);
        std::exit(0);
    }
    return o;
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
// One renderer serves every screenshot of the run.
std::string save_screenshot(gr::App& app, const std::string& path) {
    static gr::Screenshots shots;
    return shots.save(app, path);
}

// OpenAL Soft takes its mixing period from its configuration file only; ours asks for 10 ms
// updates unless the user points ALSOFT_CONF at a file of their own. What OpenAL Soft reports
// while it runs (devices probed, the mixer's settings, a device lost) goes to openal.log in the
// data folder, or to the terminal with --verbose or the user's own ALSOFT_LOGFILE. Before any
// other thread runs: it changes the environment, which the library reads at its first call.
void configure_sound(const fs::path& data_dir, bool verbose) {
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (!std::getenv("ALSOFT_CONF")) {
        const fs::path conf = data_dir / "alsoft.conf";
        if (gr::write_openal_config(conf, {}).empty()) ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    if (!verbose && !std::getenv("ALSOFT_LOGFILE"))
        ::setenv("ALSOFT_LOGFILE", (data_dir / "openal.log").c_str(), 1);
}

// The sound libraries' own messages (ALSA's and OpenAL's) are kept for the log's debug lines
// unless --verbose lets them reach the terminal.
std::unique_ptr<gr::AudioBackend> open_sound(gr::Log& log, bool verbose,
                                             std::vector<std::string>& library) {
    gr::OpenALOptions opts;
    if (!verbose) opts.library_lines = [&library](const std::string& l) { library.push_back(l); };
    // Which device opened and how is for --verbose; that there is none, for everyone.
    auto audio = gr::OpenALAudio::open(opts, [&log](const std::string& line) {
        if (line.rfind("audio: OpenAL device ", 0) == 0)
            log.debug(line);
        else
            log.info(line);
    });
    return audio;
}

// The lines logged before the App's log was there, into it: debug lines stay debug lines, the
// rest is shown as the App's progress is (a warning's line already says it is one).
void replay(const gr::Log& early, gr::Log& to) {
    for (size_t i = 0; i < early.lines().size(); ++i) {
        if (early.levels()[i] == gr::LogLevel::debug)
            to.debug(early.lines()[i]);
        else
            to.info(early.lines()[i]);
    }
}

// What the sound libraries said while the device opened, for the log.
std::vector<std::string>& library_lines() {
    static std::vector<std::string> lines;
    return lines;
}

// A person gets a new random weapon on the intro card each start; a script the same one.
uint64_t choose_seed(const Options& o) {
    if (o.seed) return *o.seed;
    if (o.headless) return 1;
    return static_cast<uint64_t>(std::random_device{}()) << 32 ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// `window`: where the window will be (a windowed run); the host reaches it only once it is
// open.
std::unique_ptr<gr::App> build(const Options& o, const fs::path& data,
                               const std::unique_ptr<gr::Window>* window, gr::Log& early) {
    gr::GameSetup setup;
    setup.config.seed = choose_seed(o);
    setup.config.width = o.width;
    setup.config.height = o.height;
    setup.config.data_dir = data;
    setup.config.echo_log = false;
    setup.config.record_events = o.headless;
    setup.camera = !o.camera.empty() ? o.camera : window ? "v4l2" : "synthetic";
    if (window) {
        setup.config.audio = open_sound(early, o.verbose, library_lines());
        setup.host = [data, window](gr::App& app) -> std::unique_ptr<gr::Host> {
            gr::DesktopHost::Options ho;
            ho.data_dir = data;
            ho.links_file = data / "links.json";
            ho.flash = [window](float s) {
                if (*window) (*window)->flash(s);
            };
            ho.quit = [&app] { app.quit(); };
            return std::make_unique<gr::DesktopHost>(app, ho);
        };
    }
    // Problems always reach the terminal; ordinary progress only when a person is watching.
    // Debug lines (host calls) only with --verbose.
    setup.prepare = [quiet = o.headless, verbose = o.verbose, &early](gr::App& app) {
        app.log().set_sink([quiet, verbose](gr::LogLevel level, const std::string& line) {
            const bool show = level == gr::LogLevel::debug  ? verbose
                              : level == gr::LogLevel::info ? !quiet || verbose
                                                            : true;
            if (show) std::fprintf(stderr, "gunroom: %s\n", line.c_str());
        });
        replay(early, app.log());
        for (const auto& line : library_lines()) app.log().debug("sound library: " + line);
        // Named so that a run can be repeated exactly with --seed.
        app.log().debug("random seed " + std::to_string(app.config().seed));
    };
    return gr::make_game_app(std::move(setup));
}

// What a windowed run prepares while its window opens.
struct FirstFrame {
    std::unique_ptr<gr::App> app;
    std::vector<gr::DecodedPicture> pictures;
    std::string error;  // the run cannot go on
    // The renderer that listed the pictures. It goes on the main thread once the window is
    // open: destroying a renderer takes SDL's event-watch lock, which the window's SDL_Init
    // makes at the same time on the main thread (ThreadSanitizer found the race).
    std::unique_ptr<gr::SdlRenderer> lister;
};

// Makes the App, opens the first scene and runs its first frame, which notes the pictures it
// shows instead of drawing, and decodes them. Touches no display: it runs beside the thread
// that opens the window, which then only makes the pictures' textures.
FirstFrame prepare_first_frame(const Options& o, const fs::path& data,
                               const std::unique_ptr<gr::Window>* window) {
    FirstFrame f;
    gr::Log early;
    f.app = build(o, data, window, early);
    if (std::string err; !f.app->assets().prefab(o.scene, &err)) {
        f.error = "there is no scene " + gr::quote(o.scene) + " (" + err + ")";
        return f;
    }
    f.app->open_scene(o.scene);
    gr::RenderOptions ro;
    ro.cpu_raster = false;
    std::string err;
    auto lister = gr::SdlRenderer::offscreen(o.width, o.height, &err, std::move(ro));
    if (!lister) return f;  // the window's first frame decodes them itself
    lister->list_next_frame();
    f.app->set_renderer(lister.get());
    f.app->step(1.0 / 60.0);
    f.app->set_renderer(nullptr);
    f.pictures = gr::decode_pictures(lister->take_listed());
    f.lister = std::move(lister);
    return f;
}

int run_window(gr::App& app, gr::Window& window, const Options& o,
               std::chrono::steady_clock::time_point started) {
    window.attach(app);
    window.set_start_time(started);
    if (o.quit_after > 0)
        app.add_pre_draw_hook([&app, t = o.quit_after] {
            if (app.unscaled_time() >= t) app.quit();
        });
    window.run(app);
    return 0;
}

int run_script(gr::App& app, const Options& o) {
    app.open_scene(o.scene);
    gr::Session session(app, std::cout);
    gr::add_listing_commands(session);
    gr::add_app_commands(session);
    session.set_screenshot([&app](const std::string& path) { return save_screenshot(app, path); });
    if (o.script == "-") return session.run(std::cin, std::cerr);
    std::error_code ec;
    if (fs::is_directory(o.script, ec)) {
        std::fprintf(stderr, "gunroom: the script %s is a folder, not a file\n",
                     gr::quote(o.script).c_str());
        return 2;
    }
    std::ifstream in(o.script);
    if (!in) {
        std::fprintf(stderr, "gunroom: cannot read script %s\n", gr::quote(o.script).c_str());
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
    if (const std::string err = gr::check_option_paths(*opt); !err.empty()) {
        std::fprintf(stderr, "gunroom: %s\n", err.c_str());
        return 2;
    }
    // The recording is opened before anything starts, without waiting on what the path names;
    // an existing file is replaced only when it is an earlier recording.
    std::unique_ptr<gr::OutFile> record_file;
    if (!opt->record.empty()) {
        std::string err;
        record_file = gr::OutFile::replace(opt->record, err, [](std::string_view head) {
            return gr::is_recording(head) ? std::string()
                                          : std::string("it is not a session gunroom recorded");
        });
        if (!record_file) {
            std::fprintf(stderr, "gunroom: --record: %s\n", err.c_str());
            return 2;
        }
    }

    fs::path data = opt->data;
    if (data.empty()) {
        std::string err;
        data = gr::default_data_dir(err);
        if (data.empty()) {
            std::fprintf(stderr, "gunroom: %s\n", err.c_str());
            return 2;
        }
    }
    std::unique_ptr<gr::Window> window;
    std::unique_ptr<gr::App> app;
    int rc = 0;
    if (!opt->headless) {
        // The App and the first frame's pictures are made while the window opens.
        FirstFrame first;
        configure_sound(data, opt->verbose);
        std::thread helper([&] { first = prepare_first_frame(*opt, data, &window); });
        gr::Log early;
        auto opened = gr::Window::open("Gunroom", opt->width, opt->height, early);
        helper.join();
        first.lister.reset();
        if (!opened) {
            std::fprintf(
                stderr, "gunroom: %s\n",
                early.lines().empty() ? "no window could be opened" : early.lines().back().c_str());
            return 3;
        }
        window = std::move(opened);
        if (!first.error.empty()) {
            std::fprintf(stderr, "gunroom: %s\n", first.error.c_str());
            return 2;
        }
        app = std::move(first.app);
        replay(early, app->log());
        window->renderer().adopt_pictures(std::move(first.pictures));
    } else {
        gr::Log early;
        app = build(*opt, data, nullptr, early);
        if (std::string err; !app->assets().prefab(opt->scene, &err)) {
            std::fprintf(stderr, "gunroom: there is no scene %s (%s)\n",
                         gr::quote(opt->scene).c_str(), err.c_str());
            return 2;
        }
    }
    // A recording replays with `--headless --script FILE` at the same size, seed, scene and
    // stored settings; the window steps fixed 1/60 s frames while it records, as scripts do.
    std::unique_ptr<gr::SessionRecorder> recorder;
    bool recording_failed = false;
    if (record_file) {
        if (window) window->attach(*app);  // the screen is the window's drawable from here
        const std::string header =
            std::string(gr::kRecordingMark) + "; replay it with\n" + "gunroom --headless --size " +
            std::to_string(app->screen_width()) + "x" + std::to_string(app->screen_height()) +
            " --seed " + std::to_string(app->config().seed) + " --scene " + opt->scene +
            " --script FILE\nand the stored settings the recording started from (--data)";
        recorder = std::make_unique<gr::SessionRecorder>(
            *app, record_file->stream(), header, [&record_file, &recording_failed] {
                recording_failed = true;
                std::fprintf(stderr, "gunroom: the recording stops here, incomplete: %s\n",
                             record_file->error().c_str());
            });
        if (window) window->set_fixed_step(1.0 / 60.0);
    }
    rc = window ? run_window(*app, *window, *opt, started) : run_script(*app, *opt);
    if (recorder) {
        recorder->finish();
        if (!recording_failed && !record_file->close()) {
            recording_failed = true;
            std::fprintf(stderr, "gunroom: the recording is incomplete: %s\n",
                         record_file->error().c_str());
        }
        if (recording_failed && rc == 0) rc = 1;
    }
    if (!opt->screenshot_on_exit.empty()) {
        const std::string err = save_screenshot(*app, opt->screenshot_on_exit);
        if (!err.empty()) {
            std::fprintf(stderr, "gunroom: %s\n", err.c_str());
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}
