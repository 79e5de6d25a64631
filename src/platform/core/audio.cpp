/*
 * Turns the requests of the scene's sound sources into back-end calls and keeps its own clock of
 * how far each sound has got, since the back-end interface reports no progress. A source joins the
 * Audio's list in awake() and leaves it in its destructor. A play or one-shot gets a back-end
 * source on first need, lets Audio::pick() choose the version, sends it at the effective pitch and
 * records an event. Audio::update() moves the listed sources on by real time, then updates the
 * back-end.
 */
#include "platform/core/audio.h"

#include <algorithm>

#include "platform/core/app.h"

namespace gr {

uint32_t RecordingAudio::create_source() {
    calls.push_back({"create", next_});
    return next_++;
}
void RecordingAudio::destroy_source(uint32_t src) {
    calls.push_back({"destroy", src});
}
void RecordingAudio::play(uint32_t src, const AudioClip& c, float v, float p, bool loop) {
    calls.push_back({"play", src, c.path, v, p, loop, c.variant});
}
void RecordingAudio::one_shot(uint32_t src, const AudioClip& c, float v, float p) {
    calls.push_back({"one_shot", src, c.path, v, p, false, c.variant});
}
void RecordingAudio::stop(uint32_t src) {
    calls.push_back({"stop", src});
}
void RecordingAudio::set_params(uint32_t src, float v, float p, bool loop) {
    calls.push_back({"params", src, {}, v, p, loop});
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    GR_FIELDS(c, clip, volume, pitch, loop, play_on_awake, mute);
}

AudioSource::~AudioSource() {
    if (!object()) return;
    auto& audio = app().audio();
    auto& v = audio.sources_;
    // The list holds bare pointers: update() would call into a dead source if this one stayed in
    // it.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (src_) audio.backend().destroy_source(src_);
}

void AudioSource::awake() {
    auto& v = app().audio().sources_;
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void AudioSource::ensure_source() {
    // 0 means none yet; RecordingAudio numbers its sources from 1, which keeps a real one from
    // reading as 0.
    if (!src_) src_ = app().audio().backend().create_source();
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
    if (playing_ || !voices_.empty()) stop();
}

void AudioSource::record(const char* kind, const std::string& field, const AudioClip* c,
                         float vol) {
    auto& ev = app().events();
    if (!ev.enabled()) return;
    using K = EventField::Kind;
    static const EventShape kShape{"sound",
                                   {{"kind", K::text},
                                    {"sound", K::text},
                                    {"clip", K::text},
                                    {"object", K::text},
                                    {"time", K::real},
                                    {"pitch", K::single},
                                    {"volume", K::single},
                                    {"variant", K::integer}}};
    // Values go in the order of kShape's fields. The variant counts from 1 here, so NAME.v2
    // (variant 1) is written as 2, and 0 says there was no clip.
    ev.add(kShape,
           {kind, field.empty() && c ? c->name : field, c ? c->path : std::string(),
            object()->name(), app().time(), effective_pitch(), vol, c ? c->variant + 1 : 0});
}

void AudioSource::play() {
    if (!clip || !is_active_and_enabled()) return;
    ensure_source();
    playing_ = true;
    position_ = 0;
    // Picked once and then used throughout: versions can differ in length, and playing_length_ has
    // to be that of the one handed to the back-end.
    const AudioClip& c = app().audio().pick(*clip.clip);
    playing_length_ = c.length();
    app().audio().backend().play(src_, c, mute ? 0.0f : volume, effective_pitch(), loop);
    record("play", clip.field, &c, volume);
}

void AudioSource::play_one_shot(const SoundRef& s, float volume_scale) {
    if (!s.clip || !is_active_and_enabled()) return;
    ensure_source();
    const float v = volume * volume_scale;
    const AudioClip& c = app().audio().pick(*s.clip);
    app().audio().backend().one_shot(src_, c, mute ? 0.0f : v, effective_pitch());
    // Kept in real seconds, as advance() takes off plain dt: a 2 s clip at pitch 0.5 counts down
    // from 4. The floor of 0.01 avoids dividing by zero.
    voices_.push_back(c.length() / std::max(effective_pitch(), 0.01f));
    record("one_shot", s.field, &c, v);
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& c, float volume_scale) {
    play_one_shot(SoundRef{c, {}}, volume_scale);
}

void AudioSource::stop() {
    if (src_) app().audio().backend().stop(src_);
    // Taken before the state is cleared, so that stopping a silent source records no event.
    const bool was = playing_ || !voices_.empty();
    playing_ = false;
    voices_.clear();
    if (was) record("stop", clip.field, clip.clip.get(), volume);
}

bool AudioSource::is_playing() const {
    return playing_;
}

void AudioSource::set_pitch(float p) {
    pitch = p;
    if (src_)
        app().audio().backend().set_params(src_, mute ? 0.0f : volume, effective_pitch(), loop);
}
void AudioSource::set_volume(float v) {
    volume = v;
    if (src_)
        app().audio().backend().set_params(src_, mute ? 0.0f : volume, effective_pitch(), loop);
}
void AudioSource::set_loop(bool l) {
    loop = l;
    if (src_)
        app().audio().backend().set_params(src_, mute ? 0.0f : volume, effective_pitch(), loop);
}

void AudioSource::advance(double dt) {
    if (playing_ && clip) {
        position_ += dt * effective_pitch();
        const double len = playing_length_;
        if (position_ >= len) {
            // A loop carries the overshoot over: at 2.5 s into a 2 s clip it goes on from 0.5. A
            // clip of length 0 ends even when looping, as fmod by 0 gives NaN.
            if (loop && len > 0)
                position_ = std::fmod(position_, len);
            else
                playing_ = false;
        }
    }
    for (auto& v : voices_) v -= dt;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](double v) { return v <= 0; }),
                  voices_.end());
}

Audio::Audio(App& app, std::unique_ptr<AudioBackend> backend)
    : app_(app),
      backend_(backend ? std::move(backend) : std::make_unique<RecordingAudio>()),
      pick_random_(app.config().seed ^ 0x50D0u) {}

const AudioClip& Audio::pick(const AudioClip& clip) {
    if (clip.variants.empty()) return clip;
    const int n = static_cast<int>(clip.variants.size()) + 1;
    // Keyed by the first version and shared by the sources, so two sources playing one clip in
    // turn don't repeat a version either; -1 marks a clip not picked yet.
    auto [it, fresh] = last_pick_.try_emplace(&clip, -1);
    int k = 0;
    if (it->second < 0) {
        k = pick_random_.range(0, n);
    } else {
        // One of the other n - 1, evenly.
        k = pick_random_.range(0, n - 1);
        // Steps over the last pick: with n = 3 and 1 played last, the draw is 0 or 1, and 1
        // becomes 2.
        if (k >= it->second) ++k;
    }
    it->second = k;
    return k == 0 ? clip : *clip.variants[static_cast<size_t>(k - 1)];
}

void Audio::update(double real_dt) {
    for (auto* s : sources_) s->advance(real_dt);
    backend_->update(app_.unscaled_time());
}

// Slow motion lowers every sound with the time scale, but never below half pitch: a sound
// whose own pitch is low already (a 0.85 latch at half speed) stops at 0.5, and one pitched
// below 0.5 by its part keeps its own pitch.
float AudioSource::effective_pitch() const {
    const float scale = app().audio().pitch_scale();
    const float p = pitch * scale;
    return scale < 1.0f ? std::max(p, std::min(pitch, 0.5f)) : p;
}

void Audio::set_pitch_scale(float p) {
    if (p == pitch_scale_) return;
    // Stored before the loop, because set_pitch() reads it through effective_pitch(); each source
    // gets its own pitch back, which just resends the scaled value.
    pitch_scale_ = p;
    for (auto* s : sources_) s->set_pitch(s->pitch);
}

}  // namespace gr
