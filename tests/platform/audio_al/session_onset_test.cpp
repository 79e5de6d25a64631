// End to end: a press on the test scene's fire button, through the engine and OpenAL into the
// wave-file writer; the shot must start in the file within a frame and a mixing period of the
// frame that played it.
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

TEST(EndToEnd, ShotStartsInTheWrittenFileWithinAFrameOfTheStepThatPlayedIt) {
    const fs::path dir = fs::temp_directory_path() / ("gr-onset-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "out.wav";
    OpenALConfig cfg;
    cfg.drivers = "wave";
    cfg.wave_file = wav;
    ASSERT_EQ(write_openal_config(dir / "alsoft.conf", cfg), "");
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    // The test button plays on the release, a frame after the press: what is measured is the
    // step in which the sound was started.
    double play_at = -1, open_took = 0;
    const double frame = 1.0 / 60.0;
    const double period = 1.0 / OpenALConfig{}.refresh;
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
        auto one_shots = [&app] {
            int n = 0;
            for (auto& e : app.events().peek())
                n += e["type"] == "sound" && e["kind"] == "one_shot";
            return n;
        };
        // Frames paced in real time, as the window runs them.
        bool pressed = false, released = false;
        for (int i = 0; since(t0) < 1.6; ++i) {
            if (!pressed && since(t0) >= 0.6) {
                app.input().pointer_down(at);
                pressed = true;
            } else if (pressed && !released) {
                app.input().pointer_up(at);
                released = true;
            }
            const double step_at = since(t0);
            const int before = one_shots();
            app.step(frame);
            if (play_at < 0 && one_shots() > before) play_at = step_at;
            std::this_thread::sleep_until(t0 + std::chrono::duration<double>(frame * (i + 1)));
        }
        ASSERT_GE(play_at, 0) << "the button played the shot";
    }  // closing the device finishes the file

    auto rec = read_wav(wav);
    ASSERT_TRUE(rec.clip) << rec.error;
    const auto& s = rec.clip->samples();
    const int ch = rec.clip->channels;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    ASSERT_GT(peak, 3000) << "the shot is in the file";
    size_t first = 0;
    while (first < s.size() && std::abs(static_cast<int>(s[first])) < peak / 10) ++first;
    const double onset =
        static_cast<double>(first / static_cast<size_t>(ch)) / rec.clip->sample_rate;
    // The file's clock starts somewhere inside open(), and the writer may run up to its periods
    // ahead of the wall clock. A sound started during a frame is mixed at the device's next
    // update: at most a frame and a period after the frame began.
    EXPECT_GE(onset, play_at - open_took - OpenALConfig{}.periods * period)
        << "played at " << play_at;
    EXPECT_LE(onset, play_at + frame + period)
        << "played at " << play_at << ", open took " << open_took;
    RecordProperty("onset_delay_ms", static_cast<int>((onset - play_at) * 1000));
    std::printf("played in the frame at %.4f s, onset in the file at %.4f s (open took %.4f s)\n",
                play_at, onset, open_took);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gr
