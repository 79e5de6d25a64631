#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <AL/alc.h>

#include "platform/core/audio.h"

namespace gr {

struct OpenALOptions {
    std::string device;     // "" = the system's default output
    int frequency = 48000;  // 44100 or 48000
    // Mixing updates per second asked of the device; a shot's sound starts at the next update,
    // so 100 keeps the delay under 10 ms. Many OpenAL Soft versions ignore the request and go
    // by the `period_size` of alsoft.conf instead (see OpenALConfig).
    int refresh = 100;
    int voices = 32;  // one-shot voices shared by every source
    // Where the sound libraries' own messages go while the device opens (ALSA's and OpenAL's
    // complaints about devices they probe): each line is handed here instead of the terminal.
    // Unset: the libraries write to the terminal as they like.
    std::function<void(const std::string&)> library_lines;
};

// The settings OpenAL Soft reads only from its configuration file, once, when the library
// first starts in the process. A program that wants short update periods writes this file and
// points the ALSOFT_CONF environment variable at it before its first OpenALAudio::open.
struct OpenALConfig {
    int frequency = 48000;
    int refresh = 100;    // becomes period_size
    int periods = 3;      // periods mixed ahead: fewer is lower latency, more survives CPU load
    std::string drivers;  // "" = the library's own order; "wave" = file writer
    std::filesystem::path wave_file;  // where the "wave" driver writes
};
std::string openal_config_text(const OpenALConfig& cfg);
// Writes openal_config_text(cfg) to `file`; returns an error line, empty on success.
std::string write_openal_config(const std::filesystem::path& file, const OpenALConfig& cfg);

// The real sound output. Every engine source owns one OpenAL source; one-shots play on a
// shared pool of voices that remember their owner, follow its volume and pitch, and stop with
// it. Without a usable device the back-end stays silent and accepts every call. OpenAL errors
// are logged once per kind and never thrown.
class OpenALAudio : public AudioBackend {
  public:
    using LogFn = std::function<void(const std::string&)>;

    static std::unique_ptr<OpenALAudio> open(const OpenALOptions& opts, LogFn log);
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    bool available() const override { return context_ != nullptr; }
    uint32_t create_source() override;
    void destroy_source(uint32_t src) override;
    void play(uint32_t src, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) override;
    void stop(uint32_t src) override;
    void set_params(uint32_t src, float volume, float pitch, bool loop) override;
    void update(double unscaled_time) override;

    // What the device granted; 0 when silent.
    int frequency() const { return frequency_; }
    int refresh() const { return refresh_; }
    // One-shot voices that `src` owns and that are still sounding.
    int playing_voices(uint32_t src);
    // Whether the source's own clip (not its one-shots) is sounding.
    bool source_playing(uint32_t src);

    // Outside OpenAL's usable pitch range the library rejects or clamps on its own.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

  private:
    struct DeviceCloser {
        void operator()(ALCdevice* d) const;
    };
    struct ContextDestroyer {
        void operator()(ALCcontext* c) const;
    };
    struct Source {
        unsigned al = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        // Until the engine has told us the source's volume, a one-shot's volume is taken as
        // the source's own.
        bool volume_known = false;
    };
    struct Voice {
        unsigned al = 0;
        uint32_t owner = 0;  // 0 = free
        uint64_t started = 0;
        float scale = 1.0f;  // the one-shot's share of the owner's volume
    };
    // A clip is identified by its address and what it holds, so that a clip freed and another
    // built at the same address is not played with stale samples.
    using ClipKey = std::tuple<const AudioClip*, std::string, std::size_t, int, int>;

    explicit OpenALAudio(LogFn log) : log_(std::move(log)) {}
    bool current();
    bool check(const char* what);
    void complain_once(const std::string& key, const std::string& line);
    unsigned buffer_for(const AudioClip& clip);
    unsigned new_source(const char* what);
    void apply(unsigned al, float gain, float pitch);
    bool sounding(unsigned al);
    void free_voice(Voice& v);

    LogFn log_;
    std::unique_ptr<ALCdevice, DeviceCloser> device_;
    std::unique_ptr<ALCcontext, ContextDestroyer> context_;
    int frequency_ = 0;
    int refresh_ = 0;
    bool direct_channels_ = false;
    bool watch_connection_ = false;
    bool disconnected_ = false;
    uint32_t next_id_ = 1;
    uint64_t next_start_ = 1;
    std::map<uint32_t, Source> sources_;
    std::vector<Voice> voices_;
    std::map<ClipKey, unsigned> buffers_;
    std::set<std::string> complained_;
};

}  // namespace gr
