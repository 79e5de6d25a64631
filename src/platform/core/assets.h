#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>  // std::once_flag
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace gr {

class Log;
class LiveImage;

// Where the pixels of a picture file sit on the canvas it was drawn on. Exported pictures are
// trimmed to their content and say so in a NAME.trim file beside them ("canvas W H area X Y W H",
// pixels from the top-left); a picture without one is its whole canvas. A picture that is soft
// all over (a blurred backdrop) may be stored smaller than its area, each of its pixels standing
// for SxS canvas pixels: the line then ends in "shrink S" and the picture is stretched back.
struct PictureArea {
    int canvas_w = 0, canvas_h = 0;  // zero: the file is the whole canvas
    int x = 0, y = 0, w = 0, h = 0;  // canvas pixels
    int shrink = 1;                  // canvas pixels per picture pixel, along each side
    bool trimmed() const { return canvas_w > 0 && canvas_h > 0; }
    // The file's part of the canvas as fractions of it: left, top, right, bottom.
    glm::vec4 fraction() const {
        if (!trimmed()) return {0.0f, 0.0f, 1.0f, 1.0f};
        const float cw = static_cast<float>(canvas_w), ch = static_cast<float>(canvas_h);
        return {static_cast<float>(x) / cw, static_cast<float>(y) / ch,
                static_cast<float>(x + w) / cw, static_cast<float>(y + h) / ch};
    }
};
// Reads a NAME.trim file and checks it against the picture's own size; false with a reason.
bool read_trim(const std::filesystem::path& file, int picture_w, int picture_h, PictureArea& out,
               std::string& err);

// A picture: a whole PNG file drawn with its pivot at `pivot` (0..1 of its size, y up) and
// `pixels_per_unit` pixels to one world unit. A @2x file beside the 1x one is used where the
// screen wants it. Sizes are those of the canvas, whether or not the files were trimmed.
struct Sprite {
    std::string path;  // asset path, e.g. "scene_gun/Menu_Guns/00"
    std::filesystem::path file;
    std::filesystem::path file_2x;
    int width = 0;  // of the 1x picture, pixels
    int height = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixels_per_unit = 100.0f;
    bool missing = false;  // no such picture: drawn as a visible placeholder
    PictureArea area;      // of `file`
    PictureArea area_2x;   // of `file_2x`
    // Pixels made at run time (a camera, a download) instead of a file.
    std::shared_ptr<LiveImage> live;
    glm::vec2 world_size() const { return glm::vec2(width, height) / pixels_per_unit; }
};

// Sound samples, interleaved 16-bit. A sound rendered in several versions (NAME.wav,
// NAME.v2.wav, NAME.v3.wav...) is one clip, the first version, holding the others; a source
// playing it picks one of them each time (Audio::pick). A clip read from a file knows its
// format and length from the file's header and reads its samples the first time they are
// asked for, so that a rig's sounds cost nothing until they play.
class AudioClip {
  public:
    std::string path;
    std::string name;
    int variant = 0;  // 0 for the first version, k - 1 for NAME.vK
    std::vector<std::shared_ptr<const AudioClip>> variants;  // versions 2, 3...
    int sample_rate = 44100;
    int channels = 1;

    // Read from the file on the first call for a clip that defers them (from any thread); empty
    // when that read fails (read_error() says why).
    const std::vector<int16_t>& samples() const;
    // Known without reading them.
    size_t sample_count() const { return source_ ? source_->count : samples_.size(); }
    void set_samples(std::vector<int16_t> s) {
        source_.reset();
        samples_ = std::move(s);
    }
    const std::string& read_error() const;
    double length() const {
        return channels > 0 && sample_rate > 0
                   ? static_cast<double>(sample_count()) / channels / sample_rate
                   : 0.0;
    }

    // Where in a file the samples wait and how they are stored.
    struct Source {
        std::filesystem::path file;
        uint64_t offset = 0;  // of the data chunk's body
        size_t count = 0;     // samples, all channels
        int bits = 16;
        bool is_float = false;
        std::once_flag once;
        std::vector<int16_t> samples;
        std::string error;
    };
    void defer_to(std::shared_ptr<Source> s) {
        samples_.clear();
        source_ = std::move(s);
    }

  private:
    std::vector<int16_t> samples_;
    std::shared_ptr<Source> source_;
};

// A prefab or scene file, parsed.
struct PrefabAsset {
    std::string path;
    std::filesystem::path file;
    nlohmann::json doc;
};

struct WavResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
};
// Reads a RIFF WAVE file (PCM 8/16/24/32-bit or 32-bit float, any channel count). `deferred`:
// only its header now; the samples are read when the clip is first asked for them.
WavResult read_wav(const std::filesystem::path& file, bool deferred = false);
// Width and height from a PNG header, or nullopt with a reason (a size past the bounds below
// is refused too).
std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file, std::string& err);
// The most a picture may be: per side, in all, and as a file.
inline constexpr uint32_t kMaxPictureSide = 8192;
inline constexpr uint64_t kMaxPicturePixels = 8192ull * 4096ull;
inline constexpr uint64_t kMaxPictureFileBytes = 64ull << 20;
// The whole file checked: every chunk whole with a matching checksum, a header first, image data
// and an end chunk, a size within the bounds, and image data that decodes to that size.
bool check_png(const std::filesystem::path& file, std::string& err);
// The engine's own PNG codec (both builds). decode_png: the bytes of a PNG as w x h pixels of
// RGBA, four bytes each, row 0 at the top; false with the decoder's reason. encode_png: such
// pixels as a PNG file's bytes; empty when they cannot be.
bool decode_png(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                std::string& err);
std::string encode_png(int w, int h, const std::vector<uint8_t>& rgba);

// Finds assets by the paths the game quotes ("scene_gun/Menu_Guns/xx", "HelpMeS",
// "Languages/local_en") in the asset folders, and keeps what was loaded.
class Assets {
  public:
    Assets(std::vector<std::filesystem::path> roots, Log& log);

    void rescan();
    // The file for an asset path with one of the given extensions ("" = any), if present.
    std::optional<std::filesystem::path> locate(const std::string& path,
                                                const std::vector<std::string>& exts) const;
    std::shared_ptr<const Sprite> sprite(const std::string& path);
    std::shared_ptr<const AudioClip> sound(const std::string& path);
    std::shared_ptr<const PrefabAsset> prefab(const std::string& path, std::string* err = nullptr);
    // Lets go of a parsed file (a scene, once it is built); the next use reads it again.
    void forget_prefab(const std::string& path) { prefabs_.erase(path); }
    std::optional<std::string> text(const std::string& path);
    // Every asset path of one kind ("prefab", "sprite", "sound", "text").
    std::vector<std::string> list(const std::string& kind) const;
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // A sprite that stands for a missing picture (drawn as a placeholder).
    std::shared_ptr<const Sprite> missing_sprite(const std::string& path);

  private:
    std::vector<std::filesystem::path> roots_;
    Log& log_;
    // asset path (no extension) -> files by extension
    std::map<std::string, std::map<std::string, std::filesystem::path>> index_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<const AudioClip>> sounds_;
    std::map<std::string, std::shared_ptr<const PrefabAsset>> prefabs_;
};

}  // namespace gr
