// The OpenAL back-end played into OpenAL Soft's wave-file writer: what the file holds is what a
// speaker would have played. The writer mixes in real time, so each test schedules its calls on
// the clock started when the device opened and then looks for them in the file.

#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/audio_al/openal_audio.h"

namespace gr {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 48000;

// Generous for a loaded two-core machine: the writer catches up after a late wake, so a sound
// can land up to a period plus that delay early, and the test thread can be descheduled.
constexpr double kLate = 0.030;
constexpr double kEarlySlack = 0.040;

AudioClip tone(const std::string& path, double hz, double seconds, double amp, int rate = 44100,
               int channels = 1) {
    AudioClip c;
    c.path = path;
    c.name = path;
    c.sample_rate = rate;
    c.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = amp * std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
        for (int ch = 0; ch < channels; ++ch)
            samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
    }
    c.set_samples(std::move(samples));
    return c;
}

// A stretch of the written file where something sounds, in seconds from the device's start.
struct Segment {
    double begin = 0, end = 0;
    double length() const { return end - begin; }
};

// The recorded output, reduced to the loudest channel of each frame.
struct Recording {
    int rate = 0;
    std::vector<float> x;

    double seconds() const { return rate ? static_cast<double>(x.size()) / rate : 0.0; }
    std::size_t at(double t) const {
        return std::min(x.size(), static_cast<std::size_t>(std::max(0.0, t) * rate));
    }
    float peak(double from, double to) const {
        float p = 0;
        for (std::size_t i = at(from); i < at(to); ++i) p = std::max(p, std::fabs(x[i]));
        return p;
    }
    // Upward zero crossings per second: the pitch of a single tone.
    double frequency(double from, double to) const {
        int n = 0;
        for (std::size_t i = at(from) + 1; i < at(to); ++i)
            if (x[i - 1] < 0 && x[i] >= 0) ++n;
        return n / (to - from);
    }
    // Runs of sound separated by more than `gap` seconds of quiet.
    std::vector<Segment> segments(float threshold = 0.02f, double gap = 0.02) const {
        std::vector<Segment> out;
        double last = -1;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (std::fabs(x[i]) < threshold) continue;
            const double t = static_cast<double>(i) / rate;
            if (out.empty() || t - last > gap) out.push_back({t, t});
            out.back().end = last = t;
        }
        return out;
    }
};

class WaveDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gr_audio_al_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        wav_ = dir_ / "out.wav";
        OpenALConfig cfg;
        cfg.frequency = kRate;
        cfg.drivers = "wave";
        cfg.wave_file = wav_;
        const fs::path conf = dir_ / "alsoft.conf";
        ASSERT_EQ(write_openal_config(conf, cfg), "");
        // OpenAL Soft reads these once per process, when it first starts; every test writes the
        // same values so that the order the tests run in does not matter.
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    void TearDown() override {
        audio_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    OpenALAudio& open(int voices = 32) {
        OpenALOptions o;
        o.frequency = kRate;
        o.voices = voices;
        const auto before = Clock::now();
        audio_ = OpenALAudio::open(o, [this](const std::string& l) { log_.push_back(l); });
        start_ = Clock::now();
        open_time_ = std::chrono::duration<double>(start_ - before).count();
        EXPECT_TRUE(audio_->available()) << (log_.empty() ? "" : log_.front());
        return *audio_;
    }
    double now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    // Waits for a moment on the device's clock and returns when it really woke.
    double at(double t) const {
        std::this_thread::sleep_until(
            start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t)));
        return now();
    }
    Recording finish() {
        audio_.reset();
        Recording r;
        auto w = read_wav(wav_);
        EXPECT_TRUE(w.clip) << w.error;
        if (!w.clip) return r;
        EXPECT_EQ(w.clip->sample_rate, kRate);
        r.rate = w.clip->sample_rate;
        const auto ch = static_cast<std::size_t>(w.clip->channels);
        const auto& samples = w.clip->samples();
        for (std::size_t i = 0; i + ch <= samples.size(); i += ch) {
            float v = 0;
            for (std::size_t c = 0; c < ch; ++c) {
                const float s = samples[i + c] / 32768.0f;
                if (std::fabs(s) > std::fabs(v)) v = s;
            }
            r.x.push_back(v);
        }
        return r;
    }
    // The writer's clock starts somewhere inside open(), so a sound may land as much later
    // than planned as open() took.
    double late() const { return open_time_ + kLate; }
    // One update period: how early a sound may land, since the writer mixes a whole period that
    // began before the call.
    double period() const { return refresh_ ? 1.0 / refresh_ : 0.03; }
    void keep_refresh() { refresh_ = audio_ ? audio_->refresh() : 0; }

    fs::path dir_, wav_;
    std::unique_ptr<OpenALAudio> audio_;
    std::vector<std::string> log_;
    Clock::time_point start_;
    double open_time_ = 0;
    int refresh_ = 0;
};

TEST_F(WaveDevice, OneShotsSoundWhenTheyAreFired) {
    auto& a = open();
    keep_refresh();
    EXPECT_GE(a.refresh(), 100) << "period_size from the config was not applied";
    EXPECT_EQ(a.frequency(), kRate);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("updates/s"), std::string::npos) << log_[0];

    const AudioClip click = tone("click", 1000, 0.005, 0.8);
    const uint32_t src = a.create_source();
    std::vector<double> fired;
    for (int i = 0; i < 5; ++i) {
        fired.push_back(at(0.3 + 0.2 * i));
        a.one_shot(src, click, 1.0f, 1.0f);
    }
    at(fired.back() + 0.3);
    const Recording r = finish();

    const auto segs = r.segments(0.05f);
    ASSERT_EQ(segs.size(), fired.size());
    double worst = 0, sum = 0, lo = 1e9, hi = -1e9;
    for (std::size_t i = 0; i < fired.size(); ++i) {
        const double err = segs[i].begin - fired[i];
        EXPECT_LE(err, late()) << "click " << i;
        EXPECT_GE(err, -(period() + kEarlySlack)) << "click " << i;
        sum += err;
        lo = std::min(lo, err);
        hi = std::max(hi, err);
        if (std::fabs(err) > std::fabs(worst)) worst = err;
    }
    // The spread between clicks is the real scheduling jitter; the mean also holds the offset
    // of the writer's start inside open().
    std::printf(
        "[ measured ] %d updates/s (%.1f ms); open() took %.1f ms; onset error mean "
        "%+.1f ms, worst %+.1f ms, spread %.1f ms\n",
        refresh_, 1000.0 * period(), 1000.0 * open_time_,
        1000.0 * sum / static_cast<double>(fired.size()), 1000.0 * worst, 1000.0 * (hi - lo));
}

TEST_F(WaveDevice, PitchStretchesTheClip) {
    struct Case {
        bool as_one_shot;
        float pitch;
        double stretch;  // length in the file over the clip's own length
    };
    const Case cases[] = {
        {true, 1.0f, 1.0}, {true, 0.5f, 2.0},   {false, 0.5f, 2.0},
        {true, 2.0f, 0.5}, {true, 100.0f, 0.1},  // beyond the range: clamped to 10
    };
    auto& a = open();
    const AudioClip clip = tone("tone", 600, 0.15, 0.5);
    double t = 0.1;
    for (const auto& c : cases) {
        at(t);
        const uint32_t src = a.create_source();
        if (c.as_one_shot)
            a.one_shot(src, clip, 1.0f, c.pitch);
        else
            a.play(src, clip, 1.0f, c.pitch, false);
        t += clip.length() * c.stretch + 0.15;
    }
    at(t + 0.1);
    const Recording r = finish();

    const auto segs = r.segments();
    ASSERT_EQ(segs.size(), std::size(cases));
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const auto& c = cases[i];
        const double want = clip.length() * c.stretch;
        EXPECT_NEAR(segs[i].length(), want, 0.004 + 0.02 * want) << "case " << i;
        if (want > 0.05) {
            EXPECT_NEAR(r.frequency(segs[i].begin + 0.01, segs[i].end - 0.01), 600 / c.stretch,
                        0.03 * 600 / c.stretch)
                << "case " << i;
        }
    }
    EXPECT_EQ(log_.size(), 1u) << log_.back();
}

TEST_F(WaveDevice, LoopingSourceSoundsUntilStopped) {
    auto& a = open();
    keep_refresh();
    const AudioClip loop = tone("loop", 500, 0.04, 0.4);
    const AudioClip long_shot = tone("long", 900, 3.0, 0.3);
    const uint32_t src = a.create_source();
    const double began = at(0.1);
    a.play(src, loop, 1.0f, 1.0f, true);
    a.one_shot(src, long_shot, 1.0f, 1.0f);
    at(0.6);
    EXPECT_TRUE(a.source_playing(src)) << "a 40 ms loop stopped on its own";
    EXPECT_EQ(a.playing_voices(src), 1);
    const double stopped = at(0.7);
    a.stop(src);
    EXPECT_FALSE(a.source_playing(src));
    EXPECT_EQ(a.playing_voices(src), 0);
    at(stopped + 0.4);
    const Recording r = finish();

    ASSERT_GE(r.seconds(), stopped + 0.3);
    const auto segs = r.segments(0.02f, 0.005);
    ASSERT_EQ(segs.size(), 1u) << "the loop broke off or something sounded after stop";
    EXPECT_GE(segs[0].begin, began - period() - kEarlySlack);
    EXPECT_LE(segs[0].begin, began + late());
    EXPECT_GE(segs[0].end, stopped - period() - kEarlySlack);
    EXPECT_LE(segs[0].end, stopped + late());
    EXPECT_LT(r.peak(stopped + late(), r.seconds()), 0.002f);
}

TEST_F(WaveDevice, SourceParamsReachItsOneShots) {
    auto& a = open();
    keep_refresh();
    const AudioClip clip = tone("tone", 500, 1.0, 0.5);
    const uint32_t src = a.create_source();
    a.set_params(src, 0.8f, 1.0f, false);
    at(0.1);
    a.one_shot(src, clip, 0.4f, 1.0f);  // half the source's volume
    const double changed = at(0.5);
    a.set_params(src, 0.2f, 2.0f, false);
    at(1.2);
    const Recording r = finish();

    const auto segs = r.segments();
    ASSERT_EQ(segs.size(), 1u);
    const double before0 = segs[0].begin + 0.05, before1 = changed - period() - kEarlySlack;
    const double after0 = changed + late() + 0.01, after1 = segs[0].end - 0.01;
    ASSERT_GT(after1 - after0, 0.1);
    const float loud = r.peak(before0, before1), quiet = r.peak(after0, after1);
    ASSERT_GT(loud, 0.05f);
    EXPECT_NEAR(quiet / loud, 0.25, 0.03);  // still half of the source's new volume
    EXPECT_NEAR(r.frequency(after0, after1) / r.frequency(before0, before1), 2.0, 0.1);
    // 0.4 s at pitch 1, then the remaining 0.6 s of the clip at pitch 2.
    EXPECT_NEAR(segs[0].length(), 0.7, period() + kEarlySlack + late());
}

TEST_F(WaveDevice, FullPoolStealsTheOldestVoiceAndReusesFinishedOnes) {
    auto& a = open(2);
    const AudioClip long_tone = tone("long", 400, 3.0, 0.3);
    const AudioClip blip = tone("blip", 400, 0.02, 0.3);
    const uint32_t s1 = a.create_source(), s2 = a.create_source(), s3 = a.create_source();
    a.one_shot(s1, long_tone, 1.0f, 1.0f);
    a.one_shot(s2, long_tone, 1.0f, 1.0f);
    a.one_shot(s3, long_tone, 1.0f, 1.0f);
    EXPECT_EQ(a.playing_voices(s1), 0);
    EXPECT_EQ(a.playing_voices(s2), 1);
    EXPECT_EQ(a.playing_voices(s3), 1);

    a.stop(s2);
    a.one_shot(s1, blip, 1.0f, 1.0f);
    at(now() + 0.2);
    a.update(0);
    EXPECT_EQ(a.playing_voices(s1), 0);
    a.one_shot(s2, long_tone, 1.0f, 1.0f);  // takes the blip's finished voice
    EXPECT_EQ(a.playing_voices(s2), 1);
    EXPECT_EQ(a.playing_voices(s3), 1);

    a.destroy_source(s3);
    EXPECT_EQ(a.playing_voices(s3), 0);
    a.one_shot(s1, long_tone, 1.0f, 1.0f);  // the destroyed source's voice is free again
    EXPECT_EQ(a.playing_voices(s1), 1);
    EXPECT_EQ(a.playing_voices(s2), 1);
    EXPECT_EQ(log_.size(), 1u) << log_.back();
}

TEST_F(WaveDevice, UnplayableClipsAreReportedOnceAndNeverPlay) {
    auto& a = open();
    auto bad = [](const std::string& path, int rate, int channels, std::size_t n) {
        AudioClip c;
        c.path = path;
        c.sample_rate = rate;
        c.channels = channels;
        c.set_samples(std::vector<int16_t>(n, 1000));
        return c;
    };
    const AudioClip clips[] = {
        bad("three_channels", 44100, 3, 300), bad("no_channels", 44100, 0, 300),
        bad("zero_rate", 0, 1, 300),          bad("empty", 44100, 1, 0),
        bad("half_a_frame", 44100, 2, 1),
    };
    const uint32_t src = a.create_source();
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : clips) {
            a.play(src, c, 1.0f, 1.0f, true);
            EXPECT_FALSE(a.source_playing(src)) << c.path;
            a.one_shot(src, c, 1.0f, 1.0f);
            EXPECT_EQ(a.playing_voices(src), 0) << c.path;
        }
    }
    ASSERT_EQ(log_.size(), 1 + std::size(clips));
    for (std::size_t i = 0; i < std::size(clips); ++i)
        EXPECT_NE(log_[1 + i].find(clips[i].path), std::string::npos) << log_[1 + i];

    // Nonsense numbers and sources the engine never made are ignored without an OpenAL error.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioClip good = tone("good", 440, 0.05, 0.2, 22050, 2);
    a.play(src, good, nan, nan, false);
    a.one_shot(src, good, -1.0f, -3.0f);
    a.set_params(src, std::numeric_limits<float>::infinity(), 0.0f, true);
    EXPECT_TRUE(a.source_playing(src));
    for (uint32_t ghost : {0u, 999u}) {
        a.play(ghost, good, 1.0f, 1.0f, false);
        a.one_shot(ghost, good, 1.0f, 1.0f);
        a.set_params(ghost, 1.0f, 1.0f, false);
        a.stop(ghost);
        a.destroy_source(ghost);
    }
    a.destroy_source(src);
    a.destroy_source(src);
    a.update(0);
    EXPECT_EQ(log_.size(), 1 + std::size(clips)) << log_.back();
}

TEST_F(WaveDevice, NoDeviceRunsSilent) {
    OpenALOptions o;
    o.device = "no such device";
    auto a = OpenALAudio::open(o, [this](const std::string& l) { log_.push_back(l); });
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->available());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("no sound device: running silent (", 0), 0u) << log_[0];
    EXPECT_EQ(log_[0].find("Memory"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("no such device"), std::string::npos) << log_[0];
    EXPECT_EQ(a->refresh(), 0);

    const AudioClip clip = tone("tone", 440, 0.1, 0.5);
    const uint32_t s1 = a->create_source(), s2 = a->create_source();
    EXPECT_NE(s1, 0u);
    EXPECT_NE(s1, s2);
    a->play(s1, clip, 1.0f, 1.0f, true);
    a->one_shot(s1, clip, 1.0f, 0.5f);
    a->set_params(s1, 0.5f, 2.0f, false);
    EXPECT_FALSE(a->source_playing(s1));
    EXPECT_EQ(a->playing_voices(s1), 0);
    a->stop(s1);
    a->update(1.0);
    a->destroy_source(s1);
    a->destroy_source(s2);
    a.reset();
    EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
}  // namespace gr
