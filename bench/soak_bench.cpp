// A long headless run on one revolver: random touches, drags and tool buttons through the
// session language with events recorded (as a headless run keeps them) and listed every
// simulated minute. Reports the resident memory after the first simulated minute and the
// peak over the rest; a flat run keeps the peak within 10 % of the first minute's.
//   GR_SOAK_MINUTES (default 120) sets the simulated length. Two hours: the recorded sound and
// host calls, the slowest of the stores that used to grow, fill their rings only after tens of
// minutes of this touching (sound_calls_let_go shows they wrapped), and growth that slow was
// plain only by the second hour; any shorter run could pass while still growing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/app_module.h"
#include "app/main_init.h"
#include "game/game_app.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/session/session.h"

namespace {

namespace fs = std::filesystem;

double rss_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// A game with events recorded, its data in a fresh folder named for `what`, on mainScene.
struct SoakGame {
    fs::path data;
    std::unique_ptr<gr::App> owner;
    explicit SoakGame(const std::string& what)
        : data(fs::temp_directory_path() /
               ("gr-" + what + "-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(data);
        gr::GameSetup setup;
        setup.config.data_dir = data;
        setup.config.record_events = true;
        owner = gr::make_game_app(std::move(setup));
        owner->open_scene("mainScene");
    }
    ~SoakGame() {
        owner.reset();
        fs::remove_all(data);
    }
};

void BM_RevolverSoak(benchmark::State& state) {
    const char* env = std::getenv("GR_SOAK_MINUTES");
    const int minutes = env && std::atoi(env) > 0 ? std::atoi(env) : 120;
    for (auto _ : state) {
        SoakGame game("soak");
        gr::App& app = *game.owner;
        std::ostringstream out, err;
        gr::Session s(app, out);
        gr::add_app_commands(s);
        for (const char* setup_line : {"row 12", "wait 0.6"}) {
            const std::string e = s.execute(setup_line);
            if (!e.empty()) {
                state.SkipWithError((std::string(setup_line) + ": " + e).c_str());
                return;
            }
        }
        std::mt19937 rng(7);
        auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const char* parts[] = {"trigger",    "Oroz",    "otvarac",   "barel3d", "ejector",
                               "metakdummy", "CylView", "metakIcon", "moonIcon"};
        double first = 0, peak = 0;
        // What the touches did, so a run that quietly stopped touching anything shows.
        double refused = 0, commands = 0, events = 0;
        for (int m = 1; m <= minutes; ++m) {
            const double end = app.time() + 60.0;
            while (app.time() < end) {
                const std::string p = parts[rnd(0, 8)];
                std::string line;
                switch (rnd(0, 4)) {
                    case 0:
                        line = "tap " + p;
                        break;
                    case 1:
                        line = "drag " + p + " " + std::to_string(rnd(-3, 3)) + " " +
                               std::to_string(rnd(-3, 3)) + " 0.2";
                        break;
                    case 2:
                        line = "drop metakdummy barel3d 0.3";
                        break;
                    case 3:
                        line = "tool " + std::to_string(rnd(1, 6)) + " tap";
                        break;
                    default:
                        line = "press " + p;
                        break;
                }
                commands += 1;
                if (!s.execute(line).empty()) refused += 1;
                s.execute("release");
                s.execute("frames " + std::to_string(rnd(1, 40)));
            }
            s.execute("events");
            const std::string listed = out.str();
            events += static_cast<double>(std::count(listed.begin(), listed.end(), '\n'));
            out.str("");
            const double now = rss_mb();
            if (m == 1) first = now;
            if (m > 1 && now > peak) peak = now;
        }
        state.counters["simulated_minutes"] = minutes;
        state.counters["touch_commands"] = commands;
        state.counters["touch_refused"] = refused;
        state.counters["events_listed"] = events;
        // The rings kept their size and let the oldest calls go.
        if (auto* rec = dynamic_cast<gr::RecordingAudio*>(&app.audio().backend())) {
            state.counters["sound_calls_kept"] = static_cast<double>(rec->calls.size());
            state.counters["sound_calls_let_go"] = static_cast<double>(rec->calls.dropped());
        }
        if (auto* rec = dynamic_cast<gr::RecordingHost*>(gr::host(app).host())) {
            state.counters["host_calls_kept"] = static_cast<double>(rec->calls.size());
            state.counters["host_calls_let_go"] = static_cast<double>(rec->calls.dropped());
        }
        state.counters["rss_first_minute_mb"] = first;
        state.counters["rss_peak_after_mb"] = peak;
        state.counters["peak_over_first"] = first > 0 ? peak / first : 0;
    }
}
BENCHMARK(BM_RevolverSoak)->Iterations(1)->Unit(benchmark::kSecond);

// The machine gun firing without a pause for GR_BURST_SECONDS simulated seconds (default 2560)
// with unlimited ammunition and events recorded but never listed, as a headless run that
// never asks for them: the event ring fills within minutes and then only lets the oldest go.
// Reports the resident memory after the first simulated minute and the peak over the rest.
void BM_MachineGunBurst(benchmark::State& state) {
    const char* env = std::getenv("GR_BURST_SECONDS");
    const double seconds = env && std::atof(env) > 60 ? std::atof(env) : 2560.0;
    for (auto _ : state) {
        SoakGame game("burst");
        gr::App& app = *game.owner;
        std::ostringstream out;
        gr::Session s(app, out);
        gr::add_app_commands(s);
        for (const char* line : {"row 13", "wait 0.6", "tool 4 tap", "wait 0.5", "tool 2 tap",
                                 "wait 1", "tool 3 tap", "wait 1"}) {
            if (const std::string e = s.execute(line); !e.empty()) {
                state.SkipWithError((std::string(line) + ": " + e).c_str());
                return;
            }
        }
        app.shared<gr::main_init>()._unlimitAmmo = true;
        if (const std::string e = s.execute("press trigger"); !e.empty()) {
            state.SkipWithError(("press trigger: " + e).c_str());
            return;
        }
        const double start = app.time();
        double first = 0, peak = 0;
        for (int minute = 1; app.time() - start < seconds; ++minute) {
            app.run_seconds(std::min(60.0, seconds - (app.time() - start)));
            const double now = rss_mb();
            if (minute == 1) first = now;
            if (minute > 1 && now > peak) peak = now;
        }
        state.counters["simulated_seconds"] = app.time() - start;
        state.counters["events_kept"] = static_cast<double>(app.events().peek().size());
        state.counters["events_let_go"] = static_cast<double>(app.events().dropped());
        state.counters["rss_first_minute_mb"] = first;
        state.counters["rss_peak_after_mb"] = peak;
        state.counters["peak_over_first"] = first > 0 ? peak / first : 0;
    }
}
BENCHMARK(BM_MachineGunBurst)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
