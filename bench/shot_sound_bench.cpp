// From a touch to its shot sound: a loaded pistol (row 1) in the real game, its trigger pressed
// through the input queue as a touch arrives, frames paced in real time as the window paces
// them, the sound through OpenAL into its wave-file writer (the mixer's output where there is no
// sound card). For each shot: the time from the touch to the shot's first loud sample in the
// file. The file's clock starts somewhere inside the device's opening, so each figure is given
// as an upper bound (the opening's length added); the goal is one frame plus one mixing period.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/_toolScript_ButtonsReflection.h"
#include "game/game_app.h"
#include "gun_view.h"
#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_TouchToShotSound(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("gr-shot-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "out.wav";
    gr::OpenALConfig cfg;
    cfg.drivers = "wave";
    cfg.wave_file = wav;
    if (const std::string e = gr::write_openal_config(dir / "alsoft.conf", cfg); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    const double frame = 1.0 / 60.0;
    const double period = 1.0 / cfg.refresh;
    std::vector<double> touches;
    double open_took = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            gr::GameSetup setup;
            setup.config.data_dir = dir / "data";
            setup.config.record_events = false;
            setup.config.audio = gr::OpenALAudio::open({}, [](const std::string&) {});
            open_took = since(t0);
            auto app = gr::make_game_app(std::move(setup));
            gr::bench::open_row(*app, 1);
            app->run_seconds(1.0);
            for (int b : {4, 2, 3}) {
                gr::Object* o = app->scene().find("btn_gun_meny_" + std::to_string(b));
                auto* btn = o ? o->get<gr::_toolScript_ButtonsReflection>() : nullptr;
                if (!btn) continue;
                btn->OnPress();
                app->run_frames(3);
                btn->OnRelease();
                app->run_seconds(0.6);
            }
            gr::Object* trigger = app->scene().find("trigger");
            auto* vol = trigger ? trigger->get<gr::TouchVolume>() : nullptr;
            if (!vol) {
                state.SkipWithError("no trigger");
                return;
            }
            const glm::vec3 p = app->main_camera()->world_to_screen(
                trigger->transform_point(glm::vec3(vol->center, 0.0f)));
            const glm::vec2 at{p.x, p.y};
            // Quiet first, then a touch every 0.8 s, held for 0.2 s: each shot and what follows
            // it (the slide, the case) is over before the next.
            const double begin = since(t0) + 1.0;
            int i = 0;
            bool down = false;
            while (touches.size() < 8 || down) {
                const double now = since(t0);
                const double phase = now - begin - 0.8 * static_cast<double>(touches.size());
                if (!down && now >= begin && phase >= 0) {
                    touches.push_back(now);
                    app->input().pointer_down(at);
                    down = true;
                } else if (down && now - touches.back() >= 0.2) {
                    app->input().pointer_up(at);
                    down = false;
                }
                app->step(frame);
                ++i;
                std::this_thread::sleep_until(
                    t0 + std::chrono::duration<double>(frame * static_cast<double>(i)));
            }
            app->run_seconds(0.5);
        }  // the device closes and finishes the file
    }
    auto rec = gr::read_wav(wav);
    if (!rec.clip) {
        state.SkipWithError(rec.error.c_str());
        return;
    }
    const auto& s = rec.clip->samples();
    const size_t ch = static_cast<size_t>(rec.clip->channels);
    const double rate = rec.clip->sample_rate;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    std::vector<double> delays;
    for (double t : touches) {
        // From a little before the touch as the file's clock may have it.
        size_t k = static_cast<size_t>(std::max(0.0, (t - open_took - 0.05) * rate)) * ch;
        while (k < s.size() && std::abs(static_cast<int>(s[k])) < peak / 10) ++k;
        if (k >= s.size()) continue;
        delays.push_back(static_cast<double>(k / ch) / rate + open_took - t);
    }
    std::sort(delays.begin(), delays.end());
    state.counters["shots_heard"] = static_cast<double>(delays.size());
    state.counters["touches"] = static_cast<double>(touches.size());
    if (!delays.empty()) {
        state.counters["delay_median_ms"] = 1000.0 * delays[delays.size() / 2];
        state.counters["delay_worst_ms"] = 1000.0 * delays.back();
    }
    state.counters["open_ms"] = 1000.0 * open_took;
    state.counters["goal_ms"] = 1000.0 * (frame + period);
    fs::remove_all(dir);
}
BENCHMARK(BM_TouchToShotSound)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
