/*
 * Plays clips through OpenAL and writes the settings file that OpenAL Soft reads. Opening yields
 * an object even when no device can be used; it then has no context, and later calls quietly do
 * nothing. Each caller-visible source owns one OpenAL source for its main clip, while one-shots
 * borrow voices from a shared pool and remember which source started them. Both draw on one cache
 * of loaded buffers. Calls first make this object's context current, and update must run regularly
 * to release finished voices and notice a lost device.
 */
#include "platform/audio_al/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>

namespace gr {

namespace {

constexpr int kBaseRate = 44100;

// Reading the error also clears it, so this must be asked once, straight after the call that
// failed. A code without text is shown in hex.
std::string alc_error_text(ALCdevice* d) {
    const ALCenum e = alcGetError(d);
    const ALCchar* s = e != ALC_NO_ERROR ? alcGetString(d, e) : nullptr;
    if (s && *s) return s;
    if (e == ALC_NO_ERROR) return "no error reported";
    char buf[32];
    std::snprintf(buf, sizeof buf, "ALC error 0x%x", static_cast<unsigned>(e));
    return buf;
}

std::string clip_name(const AudioClip& c) {
    return c.path.empty() ? "(unnamed clip)" : c.path;
}

// NaN, infinity and negative values all become silence; OpenAL refuses a negative gain. There is
// no upper limit here.
float safe_gain(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

// A pitch that is not finite plays at normal speed; the others are held within the class's limits.
float safe_pitch(float p) {
    return std::isfinite(p) ? std::clamp(p, OpenALAudio::kMinPitch, OpenALAudio::kMaxPitch) : 1.0f;
}

// OpenAL Soft (1.19) rounds period_size up to a multiple of 4 and, for an output rate that the
// config does not name, scales it from 44.1 kHz; the period asked for sits a little below the
// exact one so that the granted rate stays at or above `refresh` either way.
int period_frames(int refresh) {
    // For 100 updates: 44100 / 100 = 441, cut to 440, less 8 gives 432 frames, about 102 updates a
    // second. Scaled to 48 kHz that is about 470, rounded up to 472, still about 102. Very high
    // requests hit the floor: 1000 gives 44, then 36, raised to 64.
    if (refresh <= 0) refresh = 100;
    const int exact = kBaseRate / refresh;
    return std::clamp(exact / 4 * 4 - 8, 64, 8192);
}

}  // namespace

std::string openal_config_text(const OpenALConfig& cfg) {
    std::string t = "# Gunroom's OpenAL Soft settings: short mixing periods keep sounds on time.\n";
    t += "[general]\n";
    t += "frequency = " + std::to_string(cfg.frequency) + "\n";
    t += "period_size = " + std::to_string(period_frames(cfg.refresh)) + "\n";
    t += "periods = " + std::to_string(std::clamp(cfg.periods, 2, 16)) + "\n";
    t += "hrtf = false\n";
    // Left out when empty, so that the library chooses its own driver.
    if (!cfg.drivers.empty()) t += "drivers = " + cfg.drivers + "\n";
    // This opens a new section, so it has to stay last: a general setting written after it would
    // land under [wave].
    if (!cfg.wave_file.empty()) t += "[wave]\nfile = " + cfg.wave_file.string() + "\n";
    return t;
}

// Returns an empty string on success, otherwise the message to show. An existing file is
// overwritten.
std::string write_openal_config(const std::filesystem::path& file, const OpenALConfig& cfg) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write OpenAL config " + file.string();
    out << openal_config_text(cfg);
    // A full disk may show only when the buffered text is written out, so flush before testing the
    // stream.
    out.flush();
    if (!out) return "cannot write OpenAL config " + file.string();
    return {};
}

namespace {

// Holds the standard error stream in a temporary file while the sound libraries open the device,
// then hands back what they wrote, line by line. Without a temporary file nothing is held.
class HeldErrors {
  public:
    // The flush sends text already waiting to the real stream. From then on, whatever the process
    // writes to descriptor 2, from any thread, lands in the temporary file. If a step fails, file_
    // goes back to null, which release() takes as nothing held.
    HeldErrors() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (!file_) return;
        saved_ = dup(2);
        if (saved_ < 0 || dup2(fileno(file_), 2) < 0) {
            if (saved_ >= 0) close(saved_);
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    HeldErrors(const HeldErrors&) = delete;
    HeldErrors& operator=(const HeldErrors&) = delete;
    // Puts the real stream back even when nobody asked for the lines, which are then dropped.
    ~HeldErrors() { release(); }
    // Safe to call twice: the second call finds file_ null and returns no lines.
    std::vector<std::string> release() {
        std::vector<std::string> out;
        if (!file_) return out;
        // Buffered text must reach the temporary file before descriptor 2 points at the real
        // stream again.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::rewind(file_);
        char buf[512];
        // Takes at most 64 entries and skips blank ones. A line longer than the buffer comes back
        // in pieces, each counted as an entry.
        while (out.size() < 64 && std::fgets(buf, sizeof buf, file_)) {
            std::string l(buf);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            if (!l.empty()) out.push_back(std::move(l));
        }
        std::fclose(file_);
        file_ = nullptr;
        return out;
    }

  private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

void OpenALAudio::DeviceCloser::operator()(ALCdevice* d) const {
    if (d) alcCloseDevice(d);
}

void OpenALAudio::ContextDestroyer::operator()(ALCcontext* c) const {
    if (!c) return;
    // A context must not be current while it is destroyed, so let go of it first.
    if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
    alcDestroyContext(c);
}

std::unique_ptr<OpenALAudio> OpenALAudio::open(const OpenALOptions& opts, LogFn log) {
    std::unique_ptr<OpenALAudio> a(new OpenALAudio(std::move(log)));
    // What the libraries write while the device opens and its context is made (ALSA sets the
    // device up only then), handed over once the device is ready or given up.
    std::optional<HeldErrors> held;
    if (opts.library_lines) held.emplace();
    auto hand_over = [&] {
        if (!held) return;
        for (const auto& l : held->release()) opts.library_lines(l);
        held.reset();
    };
    // Gives up on sound but still returns the object. The context goes before the device it
    // belongs to, and standard error is restored before the log line is written. Callers build the
    // reason first, while the device can still be asked for its error.
    auto silent = [&](const std::string& why) {
        a->context_.reset();
        a->device_.reset();
        hand_over();
        if (a->log_) a->log_("no sound device: running silent (" + why + ")");
        return std::move(a);
    };

    ALCdevice* dev = alcOpenDevice(opts.device.empty() ? nullptr : opts.device.c_str());
    if (!dev) {
        // OpenAL's own error for a missing device is a misleading "Out of Memory": say what
        // it means.
        if (opts.device.empty()) return silent("this machine has no sound output device");
        return silent("there is no sound device '" + opts.device + "'");
    }
    a->device_.reset(dev);

    // A rate outside 8000 to 192000 is replaced by 48000, not clamped: 4000 asks for 48000.
    const int freq = opts.frequency >= 8000 && opts.frequency <= 192000 ? opts.frequency : 48000;
    std::vector<ALCint> attrs = {ALC_FREQUENCY, freq, ALC_REFRESH, std::max(opts.refresh, 1)};
    // The game's sound is not positioned, so head-related filtering would only colour it.
    if (alcIsExtensionPresent(dev, "ALC_SOFT_HRTF")) {
        attrs.push_back(ALC_HRTF_SOFT);
        attrs.push_back(ALC_FALSE);
    }
    // OpenAL reads the attribute list up to this zero.
    attrs.push_back(0);
    ALCcontext* ctx = alcCreateContext(dev, attrs.data());
    if (!ctx) return silent("cannot create a context; OpenAL says: " + alc_error_text(dev));
    a->context_.reset(ctx);
    if (!alcMakeContextCurrent(ctx))
        return silent("cannot use the context; OpenAL says: " + alc_error_text(dev));

    // The attributes are only requests, so what the device granted is read back and reported.
    ALCint granted_freq = 0, granted_refresh = 0;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &granted_freq);
    alcGetIntegerv(dev, ALC_REFRESH, 1, &granted_refresh);
    alcGetError(dev);
    a->frequency_ = granted_freq;
    a->refresh_ = granted_refresh;
    // Asks about the current context, so it must come after the context has been made current.
    a->direct_channels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    a->watch_connection_ = alcIsExtensionPresent(dev, "ALC_EXT_disconnect") == ALC_TRUE;

    // The first failure ends the loop and the pool stays smaller than asked, perhaps empty;
    // one_shot checks for that.
    for (int i = 0; i < opts.voices; ++i) {
        const unsigned s = a->new_source("one-shot voice");
        if (!s) break;
        a->voices_.push_back({s});
    }

    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(dev, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(dev, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    alcGetError(dev);
    hand_over();
    char line[256];
    // 100 updates a second gives 10.0 ms; the test avoids dividing by zero when no rate was
    // reported.
    const double ms = granted_refresh > 0 ? 1000.0 / granted_refresh : 0.0;
    std::snprintf(
        line, sizeof line, "audio: OpenAL device '%s', %d Hz, %d updates/s (%.1f ms)%s",
        name ? name : "?", granted_freq, granted_refresh, ms,
        granted_refresh < opts.refresh ? ", fewer than asked: set period_size in alsoft.conf" : "");
    if (a->log_) a->log_(line);
    return a;
}

OpenALAudio::~OpenALAudio() {
    if (current()) {
        for (auto& v : voices_) {
            alSourceStop(v.al);
            alDeleteSources(1, &v.al);
        }
        for (auto& [id, s] : sources_) {
            if (!s.al) continue;
            alSourceStop(s.al);
            alDeleteSources(1, &s.al);
        }
        check("deleting sources");
        // Buffers go only after every source that could hold them.
        for (auto& [key, b] : buffers_)
            if (b) alDeleteBuffers(1, &b);
        check("deleting buffers");
    }
    // A device cannot be closed while it still has a context, so the order matters.
    context_.reset();
    device_.reset();
}

// OpenAL calls act on whichever context is current, so public methods call this before touching
// OpenAL, and the private helpers rely on their callers having done so.
bool OpenALAudio::current() {
    if (!context_) return false;
    // Several back-ends may live in one process (one per App); OpenAL has one current context.
    if (alcGetCurrentContext() == context_.get()) return true;
    if (alcMakeContextCurrent(context_.get())) return true;
    complain_once("make-current", "audio: cannot make the OpenAL context current: " +
                                      alc_error_text(device_.get()));
    return false;
}

// The key, not the text, decides what counts as a repeat, so a fault that returns every frame is
// logged once.
void OpenALAudio::complain_once(const std::string& key, const std::string& line) {
    if (complained_.insert(key).second && log_) log_(line);
}

// OpenAL keeps the first error until it is read, and reading clears it. One check can therefore
// cover a group of calls, but an error left unread would be blamed on the next step checked.
bool OpenALAudio::check(const char* what) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return true;
    const ALchar* s = alGetString(e);
    char code[16];
    std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(e));
    complain_once(std::string(what) + ":" + code,
                  std::string("audio: OpenAL error in ") + what + ": " + (s ? s : code));
    return false;
}

// Returns 0 when no source could be made, and the rest of the class treats 0 as no source. A
// failure in the later setup is only reported; the source is still used.
unsigned OpenALAudio::new_source(const char* what) {
    ALuint s = 0;
    alGenSources(1, &s);
    if (!check(what)) return 0;
    // Sounds are not placed in space: every source sits on the listener at full level.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    if (direct_channels_) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    check("setting up a source");
    return s;
}

void OpenALAudio::apply(unsigned al, float gain, float pitch) {
    alSourcef(al, AL_GAIN, safe_gain(gain));
    alSourcef(al, AL_PITCH, safe_pitch(pitch));
}

// Paused, never started and unreadable sources all count as not sounding.
bool OpenALAudio::sounding(unsigned al) {
    ALint st = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &st);
    return check("reading a source's state") && st == AL_PLAYING;
}

// The OpenAL source stays in the pool for reuse; owner 0 marks the voice as free. The stop comes
// first because a playing source refuses a buffer change.
void OpenALAudio::free_voice(Voice& v) {
    alSourceStop(v.al);
    // Letting go of the buffer keeps a finished voice from pinning a clip.
    alSourcei(v.al, AL_BUFFER, 0);
    check("freeing a voice");
    v.owner = 0;
}

unsigned OpenALAudio::buffer_for(const AudioClip& clip) {
    // The address alone could be reused by another clip, so the key also holds the path, length,
    // rate and channels.
    const ClipKey key{&clip, clip.path, clip.sample_count(), clip.sample_rate, clip.channels};
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;

    unsigned& slot = buffers_[key];  // 0 stays cached for a clip that cannot play
    const std::string name = clip_name(clip);
    if (clip.channels != 1 && clip.channels != 2) {
        complain_once("channels:" + name, "audio: sound '" + name + "' has " +
                                              std::to_string(clip.channels) +
                                              " channels; only mono and stereo play");
        return 0;
    }
    if (clip.sample_rate <= 0 || clip.sample_rate > 384000) {
        complain_once("rate:" + name, "audio: sound '" + name + "' has an unusable sample rate " +
                                          std::to_string(clip.sample_rate));
        return 0;
    }
    // A clip read from a file reads its samples here, the first time it plays.
    const std::vector<int16_t>& samples = clip.samples();
    // Whole frames only: 5 stereo samples make 2 frames, so 8 bytes are loaded and the odd sample
    // is left out.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(clip.channels);
    if (frames == 0) {
        const std::string& why = clip.read_error();
        complain_once("empty:" + name, "audio: sound '" + name + "' has no samples" +
                                           (why.empty() ? "" : " (" + why + ")"));
        return 0;
    }
    // Keeps the byte count, two per sample, within what ALsizei can hold.
    if (samples.size() > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max()) / 2) {
        complain_once("size:" + name, "audio: sound '" + name + "' is too long to load");
        return 0;
    }
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (!check("creating a buffer")) return 0;
    const ALenum fmt = clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const auto bytes =
        static_cast<ALsizei>(frames * static_cast<std::size_t>(clip.channels) * sizeof(int16_t));
    alBufferData(b, fmt, samples.data(), bytes, clip.sample_rate);
    if (!check("loading a buffer")) {
        alDeleteBuffers(1, &b);
        // Drops any error the deletion left, so that the next check does not report it.
        alGetError();
        complain_once("load:" + name, "audio: sound '" + name + "' could not be loaded");
        return 0;
    }
    // Stored only after loading succeeded; each earlier return leaves 0 in the cache, so a failed
    // clip is not tried again.
    slot = b;
    return b;
}

uint32_t OpenALAudio::create_source() {
    const uint32_t id = next_id_++;
    // The id is handed out even without a context. It gets no entry then, so later calls with it
    // find nothing and return.
    if (!current()) return id;
    sources_[id].al = new_source("creating a source");
    return id;
}

void OpenALAudio::destroy_source(uint32_t src) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current()) return;
    // One-shots started by this source end with it, and their voices return to the pool.
    for (auto& v : voices_)
        if (v.owner == src) free_voice(v);
    if (it->second.al) {
        alSourceStop(it->second.al);
        alDeleteSources(1, &it->second.al);
        check("deleting a source");
    }
    sources_.erase(it);
}

void OpenALAudio::play(uint32_t src, const AudioClip& clip, float volume, float pitch, bool loop) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current()) return;
    Source& s = it->second;
    // Remembered even if the source has no OpenAL source of its own, because one_shot measures its
    // volume against this one.
    s.volume = volume;
    s.pitch = pitch;
    s.volume_known = true;
    if (!s.al) return;
    // A source's buffer can only change while it is stopped.
    alSourceStop(s.al);
    const unsigned buf = buffer_for(clip);
    // An unplayable clip gives buffer 0, which detaches the old clip and leaves the source stopped
    // and empty.
    alSourcei(s.al, AL_BUFFER, static_cast<ALint>(buf));
    check("setting a source's clip");
    if (!buf) return;
    alSourcei(s.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    apply(s.al, volume, pitch);
    alSourcePlay(s.al);
    check("playing a source");
}

void OpenALAudio::one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current()) return;
    Source& s = it->second;
    if (voices_.empty()) {
        complain_once("no-voices", "audio: no one-shot voices could be created");
        return;
    }
    const unsigned buf = buffer_for(clip);
    if (!buf) return;

    // The scale keeps a one-shot's loudness relative to its source when set_params changes the
    // volume later. With the source at 0.5 and the shot at 0.4 it is 0.8, so lowering the source
    // to 0.25 plays the shot at 0.2. A source at 0 uses 1, which avoids a division by zero.
    float scale = 1.0f;
    if (s.volume_known)
        scale = s.volume > 0.0f ? volume / s.volume : 1.0f;
    else
        s.volume = volume;
    s.pitch = pitch;

    Voice* pick = nullptr;
    // A voice may have finished since the last update and still carry an owner, so its state is
    // asked as well.
    for (auto& v : voices_) {
        if (v.owner == 0 || !sounding(v.al)) {
            pick = &v;
            break;
        }
    }
    if (!pick) {
        // With every voice busy, the one started longest ago is cut off and reused.
        pick = &*std::min_element(
            voices_.begin(), voices_.end(),
            [](const Voice& a, const Voice& b) { return a.started < b.started; });
    }
    alSourceStop(pick->al);
    alSourcei(pick->al, AL_BUFFER, static_cast<ALint>(buf));
    alSourcei(pick->al, AL_LOOPING, AL_FALSE);
    apply(pick->al, volume, pitch);
    alSourcePlay(pick->al);
    if (!check("playing a one-shot")) {
        free_voice(*pick);
        return;
    }
    // Set only once playback has begun. Overwriting the owner of a reused voice also means its
    // former source can no longer stop or change it.
    pick->owner = src;
    pick->started = next_start_++;
    pick->scale = scale;
}

void OpenALAudio::stop(uint32_t src) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current()) return;
    if (it->second.al) {
        alSourceStop(it->second.al);
        check("stopping a source");
    }
    for (auto& v : voices_)
        if (v.owner == src) free_voice(v);
}

void OpenALAudio::set_params(uint32_t src, float volume, float pitch, bool loop) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current()) return;
    Source& s = it->second;
    s.volume = volume;
    s.pitch = pitch;
    s.volume_known = true;
    if (s.al) {
        // Looping concerns the main clip only; one-shots take the new volume and pitch but never
        // loop.
        alSourcei(s.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        apply(s.al, volume, pitch);
    }
    for (auto& v : voices_)
        if (v.owner == src) apply(v.al, volume * v.scale, pitch);
    check("changing a source");
}

void OpenALAudio::update(double /*unscaled_time*/) {
    if (!current()) return;
    for (auto& v : voices_)
        if (v.owner != 0 && !sounding(v.al)) free_voice(v);
    if (watch_connection_ && !disconnected_) {
        // Starts as connected so that a query which fails to answer is not mistaken for a lost
        // device.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_.get(), ALC_CONNECTED, 1, &connected);
        alcGetError(device_.get());
        if (!connected) {
            // Stays set, so the loss is logged once and the device is not asked again.
            disconnected_ = true;
            if (log_) log_("audio: the output device was lost; sounds are silent from now on");
        }
    }
}

int OpenALAudio::playing_voices(uint32_t src) {
    if (!current()) return 0;
    int n = 0;
    // Checks the state too, since a finished voice keeps its owner until it is freed.
    for (auto& v : voices_)
        if (v.owner == src && sounding(v.al)) ++n;
    return n;
}

// Covers the main clip only; one-shots are counted by playing_voices.
bool OpenALAudio::source_playing(uint32_t src) {
    auto it = sources_.find(src);
    if (it == sources_.end() || !current() || !it->second.al) return false;
    return sounding(it->second.al);
}

}  // namespace gr
