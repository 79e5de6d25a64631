// The cost of an idle screen in the real window: the menu or a row's gun view is opened, left
// alone for a while, and the process's CPU time over the following seconds is reported with its
// peak memory. With "redraw" every frame is drawn and presented as if everything moved, the
// most a busy screen can cost. With "fire" the weapon is loaded (tools 4, 2 and 3) and its
// trigger held down with unlimited ammunition, so that the machine gun (row 13) fires without a
// pause. Run under a display (Xvfb will do):
//   bench_window_idle [menu | ROW] [SECONDS] [redraw | fire]
// Prints one line: "<what> cpu <percent of a core> % over <s> s, peak <MB> MB, frames <n>,
// drawn <frames drawn>, repainted <percent of the window's pixels drawn again, over the frames
// drawn> %".
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_module.h"
#include "app/main_init.h"
#include "game/game_app.h"
#include "gun_view.h"
#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/window.h"

namespace fs = std::filesystem;

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

long peak_kb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        std::getline(in, key);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "menu";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const bool redraw = argc > 3 && std::string(argv[3]) == "redraw";
    const bool fire = argc > 3 && std::string(argv[3]) == "fire";
    const double settle = 2.0;
    gr::Log early;
    auto window = gr::Window::open("Gunroom", 1280, 720, early);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n",
                     early.lines().empty() ? "?" : early.lines().back().c_str());
        return 3;
    }
    const fs::path data = fs::temp_directory_path() / "gr-window-idle";
    fs::remove_all(data);
    fs::create_directories(data);
    gr::GameSetup setup;
    setup.config.data_dir = data;
    setup.config.record_events = false;
    setup.config.audio = gr::OpenALAudio::open({}, [](const std::string&) {});
    auto made = gr::make_game_app(std::move(setup));
    gr::App& app = *made;
    window->attach(app);
    if (what == "menu") {
        gr::bench::open_menu(app);
    } else {
        gr::bench::open_menu_with_every_row(app);
        gr::open_gun_view(app, std::atoi(what.c_str()));
    }
    glm::vec2 press_at{-1.0f, -1.0f};
    bool pressed = false;
    if (fire) {
        app.run_seconds(1.0);
        gr::bench::load_with_tools(app);
        app.shared<gr::main_init>()._unlimitAmmo = true;
        const auto at = gr::bench::part_on_screen(app, "trigger");
        if (!at) {
            std::fprintf(stderr, "no trigger to hold\n");
            return 4;
        }
        press_at = *at;
    }
    long long repainted = 0, drawn = 0;
    double w0 = -1;
    gr::SdlRenderer& screen = window->renderer();
    double cpu0 = -1, t0 = 0;
    uint64_t f0 = 0;
    app.add_pre_draw_hook([&] {
        if (redraw && app.renderer()) app.renderer()->invalidate();
        // Pressed once the window runs (its first events would cancel an earlier press), and
        // held from then on.
        if (w0 < 0) w0 = app.unscaled_time();
        if (fire && !pressed && app.unscaled_time() - w0 >= 0.5) {
            app.input().pointer_down(press_at);
            pressed = true;
        }
        if (cpu0 >= 0 && screen.drew()) {
            ++drawn;
#if __has_include("platform/render/damage.h")
            repainted += screen.stats().repainted;
#else
            repainted += 1280LL * 720;
#endif
        }
        const double t = app.unscaled_time() - w0;  // since the window's first frame
        if (cpu0 < 0 && t >= settle) {
            cpu0 = cpu_seconds();
            t0 = t;
            f0 = app.frame();
        } else if (cpu0 >= 0 && t >= t0 + seconds) {
            const double used = cpu_seconds() - cpu0;
            std::printf(
                "%s cpu %.1f %% over %.1f s, peak %.1f MB, frames %llu, drawn %lld, repainted "
                "%.1f %%\n",
                what.c_str(), 100.0 * used / (t - t0), t - t0, peak_kb() / 1024.0,
                static_cast<unsigned long long>(app.frame() - f0), drawn,
                drawn ? 100.0 * static_cast<double>(repainted) / (1280.0 * 720.0 * drawn) : 0.0);
            app.quit();
        }
    });
    window->run(app);
    return 0;
}
