#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

namespace gr {

class App;

// Where sounds go. Each sound source of the scene owns one back-end source; one-shots are
// extra voices of that source that follow its pitch and volume.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual bool available() const { return true; }
    virtual uint32_t create_source() = 0;
    virtual void destroy_source(uint32_t src) = 0;
    virtual void play(uint32_t src, const AudioClip& clip, float volume, float pitch,
                      bool loop) = 0;
    virtual void one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) = 0;
    virtual void stop(uint32_t src) = 0;
    virtual void set_params(uint32_t src, float volume, float pitch, bool loop) = 0;
    // Called once a frame after the scene has run (frame step 9).
    virtual void update(double /*unscaled_time*/) {}
};

// Keeps the newest requests (a ring of kCapacity, counting what it let go); tests and headless
// sessions read them.
class RecordingAudio : public AudioBackend {
  public:
    // Compact: `what` names a fixed text and `clip` a path kept once in clip_paths_, so a call
    // holds no memory of its own.
    struct Call {
        std::string_view what;  // "create", "destroy", "play", "one_shot", "stop", "params"
        uint32_t src = 0;
        std::string_view clip;
        float volume = 0, pitch = 0;
        bool loop = false;
        int variant = 0;
    };
    uint32_t create_source() override;
    void destroy_source(uint32_t src) override;
    void play(uint32_t src, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) override;
    void stop(uint32_t src) override;
    void set_params(uint32_t src, float volume, float pitch, bool loop) override;
    static constexpr size_t kCapacity = 20000;
    Ring<Call> calls{kCapacity};

  private:
    std::string_view clip_path(const AudioClip& clip);
    uint32_t next_ = 1;
    std::set<std::string, std::less<>> clip_paths_;
};

// A sound source on an object.
class AudioSource : public Component {
  public:
    GR_COMPONENT(AudioSource)
    static void describe(ClassBuilder<AudioSource>& c);
    ~AudioSource() override;

    SoundRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool play_on_awake = false;
    bool mute = false;

    void play();
    void play_one_shot(const SoundRef& s, float volume_scale = 1.0f);
    void play_one_shot(const std::shared_ptr<const AudioClip>& c, float volume_scale = 1.0f);
    void stop();
    bool is_playing() const;
    void set_pitch(float p);
    void set_volume(float v);
    void set_loop(bool l);
    void set_clip(SoundRef s) { clip = std::move(s); }
    // The pitch the source sounds at: its own times the scene-wide pitch scale.
    float effective_pitch() const;
    // Seconds into the playing clip.
    double playback_time() const { return position_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;

  private:
    friend class Audio;
    void ensure_source();
    void advance(double real_dt);
    void record(const char* kind, const std::string& field, const AudioClip* c, float vol);
    uint32_t src_ = 0;
    bool playing_ = false;
    double position_ = 0;
    double playing_length_ = 0;  // of the version playing
    // Remaining real seconds of each one-shot voice, for is_playing of one-shots.
    std::vector<double> voices_;
};

// The sound system: every source of the scene, the back-end, and the once-a-frame update.
class Audio {
  public:
    Audio(App& app, std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const std::vector<AudioSource*>& sources() const { return sources_; }
    void update(double real_dt);  // frame step 9
    // A factor on every source's own pitch, for sources made later too (slow motion).
    void set_pitch_scale(float p);
    float pitch_scale() const { return pitch_scale_; }
    // The version of a sound to play now: one of its versions at random, never the one it
    // played last time (a clip without versions is itself).
    const AudioClip& pick(const AudioClip& clip);

  private:
    friend class AudioSource;
    App& app_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    float pitch_scale_ = 1.0f;
    // Its own stream, so that picking versions leaves the game's random numbers alone.
    Random pick_random_;
    std::map<const AudioClip*, int> last_pick_;
};

}  // namespace gr
