#pragma once
// Sound in the web build: the page's WebAudio plays what the module asks for. Each clip's
// samples cross once, as 16-bit PCM (the engine has decoded the WAV already), so that the page
// makes its buffer at once and the first shot after the first touch is never lost.
#include <cstdint>
#include <unordered_map>

#include "platform/core/audio.h"

namespace gr {

class WebAudio : public AudioBackend {
  public:
    uint32_t create_source() override;
    void destroy_source(uint32_t src) override;
    void play(uint32_t src, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void one_shot(uint32_t src, const AudioClip& clip, float volume, float pitch) override;
    void stop(uint32_t src) override;
    void set_params(uint32_t src, float volume, float pitch, bool loop) override;

  private:
    // The clip's number in the page, handed over on its first play; -1 when it has no samples.
    int32_t clip_id(const AudioClip& clip);
    std::unordered_map<const AudioClip*, int32_t> clips_;
    int32_t next_clip_ = 1;
    uint32_t next_source_ = 1;
};

}  // namespace gr
