/*
 * Passes the engine's sound calls on to the page, which knows clips and sources by number. play
 * and one_shot first ask clip_id for the number, which hands the samples over on first use, so the
 * page has them before it is told to play.
 */
#include "platform/web/web_audio.h"

#include "platform/core/assets.h"
#include "platform/web/imports.h"

namespace gr {

int32_t WebAudio::clip_id(const AudioClip& clip) {
    if (auto it = clips_.find(&clip); it != clips_.end()) return it->second;
    const auto& samples = clip.samples();
    // The -1 is remembered like a real number, and callers then play nothing. The channel test
    // also keeps the division below from dividing by zero.
    if (samples.empty() || clip.channels < 1) return clips_[&clip] = -1;
    const int32_t id = next_clip_++;
    gr_import_audio_load(id, samples.data(),
                         static_cast<int32_t>(samples.size() / static_cast<size_t>(clip.channels)),
                         clip.channels, clip.sample_rate);
    return clips_[&clip] = id;
}

uint32_t WebAudio::create_source() {
    return next_source_++;
}

void WebAudio::destroy_source(uint32_t src) {
    gr_import_audio_destroy(static_cast<int32_t>(src));
}

void WebAudio::play(uint32_t src, const AudioClip& clip, float volume, float pitch, bool loop) {
    const int32_t id = clip_id(clip);
    if (id < 0) return;
    // The page takes pitch before volume, the reverse of this method's parameters.
    gr_import_audio_play(static_cast<int32_t>(src), id, pitch, volume, loop ? 1 : 0);
}

void WebAudio::one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) {
    const int32_t id = clip_id(clip);
    if (id < 0) return;
    gr_import_audio_one_shot(static_cast<int32_t>(src), id, pitch, volume);
}

void WebAudio::stop(uint32_t src) {
    gr_import_audio_stop(static_cast<int32_t>(src));
}

void WebAudio::set_params(uint32_t src, float volume, float pitch, bool loop) {
    gr_import_audio_set(static_cast<int32_t>(src), pitch, volume, loop ? 1 : 0);
}

}  // namespace gr
