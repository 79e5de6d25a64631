// End to end: a press on the test scene's fire button, through the engine and OpenAL into the
// wave-file writer; the shot must start in the file when the press was made.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/audio_al/openal_audio.h"
#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

TEST(EndToEnd, ShotStartsInTheWrittenFileAtThePressThatFiredIt) {
    const fs::path dir = fs::temp_directory_path() / ("gr-onset-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "out.wav";
    OpenALConfig cfg;
    cfg.drivers = "wave";
    cfg.wave_file = wav;
    ASSERT_EQ(write_openal_config(dir / "alsoft.conf", cfg), "");
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    double press_at = 0, open_took = 0;
    {
        const auto t0 = Clock::now();
        auto audio = OpenALAudio::open({}, [](const std::string&) {});
        open_took = since(t0);
        ASSERT_TRUE(audio->available());
        AppConfig ac;
        ac.audio = std::move(audio);
        ac.asset_roots = {fs::path(GR_SOURCE_DIR) / "assets/scenes",
                          fs::path(GR_SOURCE_DIR) / "assets", fs::path(GR_BINARY_DIR) / "assets"};
        App app(std::move(ac));
        app.open_scene("test_scene");
        Object* button = app.scene().find("FireButton");
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = button->get<RectTransform>()->screen_rect().center();
        app.input().pointer_move(at);
        // Frames paced in real time, as the window runs them.
        const double frame = 1.0 / 60.0;
        bool pressed = false, released = false;
        for (int i = 0; since(t0) < 1.6; ++i) {
            if (!pressed && since(t0) >= 0.6) {
                app.input().pointer_down(at);
                pressed = true;
            } else if (pressed && !released) {
                app.input().pointer_up(at);
                released = true;
            }
            const bool this_press = pressed && press_at == 0;
            if (this_press) press_at = since(t0);
            app.step(frame);
            std::this_thread::sleep_until(t0 + std::chrono::duration<double>(frame * (i + 1)));
        }
        bool fired = false;
        for (auto& e : app.events().peek())
            fired |= e["type"] == "sound" && e["kind"] == "one_shot";
        ASSERT_TRUE(fired) << "the press played the shot";
    }  // closing the device finishes the file

    auto rec = read_wav(wav);
    ASSERT_TRUE(rec.clip) << rec.error;
    const auto& s = rec.clip->samples;
    const int ch = rec.clip->channels;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    ASSERT_GT(peak, 3000) << "the shot is in the file";
    size_t first = 0;
    while (first < s.size() && std::abs(static_cast<int>(s[first])) < peak / 10) ++first;
    const double onset =
        static_cast<double>(first / static_cast<size_t>(ch)) / rec.clip->sample_rate;
    // The file's clock starts somewhere inside open(); the mixer adds up to an update period.
    EXPECT_GE(onset, press_at - open_took - 0.045) << "press at " << press_at;
    EXPECT_LE(onset, press_at + 0.045) << "press at " << press_at << ", open took " << open_took;
    RecordProperty("onset_error_ms", static_cast<int>((onset - press_at) * 1000));
    std::printf("press at %.3f s, onset in the file at %.3f s (open took %.3f s)\n", press_at,
                onset, open_took);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gr
