/*
 * Maps asset names to files in the asset folders and loads pictures, sounds, prefabs and texts
 * from them. A scan fills an index from a name without extension to the files that share it, and
 * the loaders find their files there through locate. Sprites, sounds and prefabs are kept once
 * loaded, while texts are read again at each call. The free functions that parse WAV, PNG and trim
 * headers work on a file path alone and report failure through an error string. A sound is
 * normally opened by its header, and its samples are read on first use.
 */
#include "platform/core/assets.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace gr {

namespace fs = std::filesystem;

std::string asset_path_of(const Sprite& s) {
    return s.path;
}
std::string asset_path_of(const AudioClip& c) {
    return c.path;
}
std::string asset_path_of(const PrefabAsset& p) {
    return p.path;
}

namespace {

// The top byte is widened to unsigned before the shift, since a byte of 0x80 or more would
// otherwise land in the sign bit of an int. Bytes 10 27 00 00 (hex) give 10000.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A file's bytes, read in one piece (a parser reading a stream character by character is
// several times slower).
std::optional<std::string> read_whole(const fs::path& file) {
    return files::read(file);
}

}  // namespace

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen does not reach fclose.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// `n` samples of a data chunk, stored with `bits` bits each, as 16-bit values.
void decode_pcm(const unsigned char* pcm, size_t n, int bits, bool is_float, int16_t* out) {
    // Samples are packed without gaps, so sample i starts at i * bytes; the channels stay
    // interleaved as in the file.
    const size_t bytes = static_cast<size_t>(bits / 8);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = pcm + i * bytes;
        int32_t v = 0;
        // 8-bit samples are unsigned with silence at 128: 128 gives 0, 255 gives 32512 and 0 gives
        // -32768.
        if (bits == 8) v = (static_cast<int>(p[0]) - 128) << 8;
        if (bits == 16) v = static_cast<int16_t>(le16(p));
        // The three bytes go to the top of a 32-bit value so that the sign bit lands in the right
        // place; the shift back then keeps the upper 16 bits and drops the lowest byte.
        if (bits == 24) v = (static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24))) >> 16;
        if (bits == 32 && !is_float) v = static_cast<int32_t>(le32(p)) >> 16;
        if (is_float) {
            float f;
            uint32_t u = le32(p);
            std::memcpy(&f, &u, 4);
            // Without this a NaN would pass through min as 1.0 and come out as a full-scale 32767.
            if (!(f == f)) f = 0;  // NaN
            // Clamped before scaling, so that a value beyond full scale does not wrap in the
            // 16-bit cast: 1.5 gives 32767 and -1.5 gives -32767.
            v = static_cast<int32_t>(std::max(-1.0f, std::min(1.0f, f)) * 32767.0f);
        }
        out[i] = static_cast<int16_t>(v);
    }
}

// Reads the samples a source names; false with a reason.
bool read_samples(const AudioClip::Source& s, std::vector<int16_t>& out, std::string& err) {
    // Opens the file anew from its stored path, because a deferred read can run long after the
    // header was parsed and that handle closed.
    File f(std::fopen(s.file.c_str(), "rb"));
    if (!f) return err = "cannot open", false;
    // count is in samples over all channels, not in frames.
    const size_t bytes = s.count * static_cast<size_t>(s.bits / 8);
    if (std::fseek(f.get(), static_cast<long>(s.offset), SEEK_SET) != 0)
        return err = "cannot read", false;
    out.resize(s.count);
    // On a big-endian machine even 16-bit data takes the other branch, where decode_pcm puts the
    // bytes in order.
    if (s.bits == 16 && std::endian::native == std::endian::little) {
        // Straight into place: 16-bit little-endian PCM is what the samples are.
        if (std::fread(out.data(), 1, bytes, f.get()) == bytes) return true;
    } else {
        std::vector<unsigned char> raw(bytes);
        if (std::fread(raw.data(), 1, bytes, f.get()) == bytes) {
            decode_pcm(raw.data(), s.count, s.bits, s.is_float, out.data());
            return true;
        }
    }
    // The buffer already has its full size and may be partly filled; emptying it keeps a failed
    // read from passing for a sound.
    out.clear();
    err = "the data chunk is shorter than when it was opened";
    return false;
}

}  // namespace

// Returns the samples set directly, or reads the source at the first call. call_once makes threads
// that ask together wait for a single read. A read that fails also counts as done: the samples
// stay empty, the reason is kept in the source, and later calls do not try again.
const std::vector<int16_t>& AudioClip::samples() const {
    if (!source_) return samples_;
    Source& s = *source_;
    std::call_once(s.once, [&s] {
        if (!read_samples(s, s.samples, s.error)) s.error = s.file.string() + ": " + s.error;
    });
    return s.samples;
}

// Asks for the samples first, so the answer is settled when it returns; on a deferred clip that
// may cost the whole file read. An empty string means that nothing failed.
const std::string& AudioClip::read_error() const {
    static const std::string none;
    if (!source_) return none;
    samples();
    return source_->error;
}

// On failure the clip is null and error says why. With deferred set, a good result only vouches
// for the headers and the length of the data chunk; a later failure to read the samples shows up
// in the clip's read_error.
WavResult read_wav(const fs::path& file, bool deferred) {
    WavResult r;
    // The chunk headers are read one by one and the data chunk is skipped: its samples are read
    // in one piece, now or on first use.
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return r.error = "cannot open", r;
    const auto file_size = files::size(file);
    if (!file_size) return r.error = "cannot read", r;
    const uint64_t size = *file_size;
    unsigned char head[12];
    if (size < 12 || std::fread(head, 1, 12, f.get()) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return r.error = "not a RIFF WAVE file", r;
    uint64_t pos = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool have_fmt = false, have_data = false;
    uint64_t pcm_at = 0;
    size_t pcm_len = 0;
    // Fewer than 8 bytes left over at the end cannot hold a chunk header and are ignored. The
    // format is judged after the loop, so the fmt chunk may also follow the data.
    while (pos + 8 <= size) {
        unsigned char ch[8];
        if (std::fseek(f.get(), static_cast<long>(pos), SEEK_SET) != 0 ||
            std::fread(ch, 1, 8, f.get()) != 8)
            return r.error = "cannot read", r;
        const uint32_t len = le32(ch + 4);
        const uint64_t body = pos + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap.
        if (len > size - body) {
            if (std::memcmp(ch, "data", 4) == 0) return r.error = "truncated data chunk", r;
            return r.error = "truncated chunk", r;
        }
        // A fmt chunk shorter than 16 bytes is skipped like an unknown one, and the file then
        // fails with "no fmt chunk" unless another follows.
        if (std::memcmp(ch, "fmt ", 4) == 0 && len >= 16) {
            // 26 bytes reach just past the two bytes at offset 24 that the extensible format
            // needs; a plain 16-byte chunk leaves the rest zero.
            unsigned char fmt[26] = {};
            const size_t want = std::min<size_t>(len, sizeof fmt);
            if (std::fread(fmt, 1, want, f.get()) != want) return r.error = "cannot read", r;
            format = le16(fmt);
            channels = le16(fmt + 2);
            rate = static_cast<int>(le32(fmt + 4));
            bits = le16(fmt + 14);
            // 0xFFFE marks the extensible header, where the real format code is the first two
            // bytes of the sub-format.
            if (format == 0xFFFE && len >= 26) format = le16(fmt + 24);
            have_fmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            have_data = true;
            pcm_at = body;
            pcm_len = len;
        }
        // Chunks are padded to an even length and the pad byte is not counted in len: a body at 44
        // with len 5 puts the next header at 50.
        pos = body + len + (len & 1);
    }
    if (!have_fmt) return r.error = "no fmt chunk", r;
    if (!have_data) return r.error = "no data chunk", r;
    // Also keeps the frame size below from being zero. A rate too large for an int has turned
    // negative by now and fails the lower bound.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return r.error = "unsupported channel count or sample rate", r;
    // Format 1 is integer PCM and 3 is floating point, which is accepted with 32 bits only.
    const bool is_float = format == 3;
    if (!(format == 1 || is_float) || (is_float && bits != 32) ||
        !(bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return r.error = "unsupported sample format", r;
    const size_t bytes = static_cast<size_t>(bits / 8);
    const size_t frame = bytes * static_cast<size_t>(channels);
    // 16-bit stereo has 4-byte frames, so 10 bytes are refused although they hold five whole
    // samples. An empty data chunk passes and gives a clip without samples.
    if (pcm_len % frame != 0) return r.error = "data chunk is not a whole number of frames", r;
    auto source = std::make_shared<AudioClip::Source>();
    source->file = file;
    source->offset = pcm_at;
    source->count = pcm_len / bytes;
    source->bits = bits;
    source->is_float = is_float;
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = rate;
    clip->channels = channels;
    if (deferred) {
        clip->defer_to(std::move(source));
    } else {
        // Closes this handle first, as read_samples opens the file itself.
        f.reset();
        std::vector<int16_t> samples;
        if (!read_samples(*source, samples, r.error)) return r;
        clip->set_samples(std::move(samples));
    }
    r.clip = std::move(clip);
    return r;
}

// Looks at the first 24 bytes only: signature, IHDR tag, width and height. No pixels are decoded,
// so a picture damaged further on still gets a size here.
std::optional<std::pair<int, int>> png_size(const fs::path& file, std::string& err) {
    File in(std::fopen(file.c_str(), "rb"));
    unsigned char h[24];
    if (!in || std::fread(h, 1, 24, in.get()) != 24)
        return err = "too short for a PNG", std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return err = "not a PNG file", std::nullopt;
    auto be = [](const unsigned char* p) {
        return static_cast<int>((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
    };
    const int w = be(h + 16), hh = be(h + 20);
    // A side of 2^31 or more reads as negative and is refused by the first tests. The area is
    // multiplied in 64 bits so that the pixel limit is compared with the true product.
    if (w <= 0 || hh <= 0 || static_cast<uint32_t>(w) > kMaxPictureSide ||
        static_cast<uint32_t>(hh) > kMaxPictureSide ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(hh) > kMaxPicturePixels)
        return err = "bad PNG size", std::nullopt;
    return std::make_pair(w, hh);
}

// Checks the trim file against the size of the picture it belongs to, and writes out only on
// success. With "canvas 512 512 area 100 50 200 300 shrink 2" the picture must be 100x150, because
// the area is given in canvas pixels.
bool read_trim(const fs::path& file, int picture_w, int picture_h, PictureArea& out,
               std::string& err) {
    // A trim file is one short line.
    std::istringstream in(files::read(file, 4096).value_or(std::string()));
    std::string w1, w2;
    PictureArea a;
    if (!(in >> w1 >> a.canvas_w >> a.canvas_h >> w2 >> a.x >> a.y >> a.w >> a.h) ||
        w1 != "canvas" || w2 != "area")
        return err = "not a trim file (want \"canvas W H area X Y W H\")", false;
    // An area may touch the canvas edge: x 100 with w 156 fits a canvas 256 wide.
    if (a.canvas_w < 1 || a.canvas_h < 1 || a.canvas_w > 16384 || a.canvas_h > 16384 || a.x < 0 ||
        a.y < 0 || a.w < 1 || a.h < 1 || a.x + a.w > a.canvas_w || a.y + a.h > a.canvas_h)
        return err = "trim area outside its canvas", false;
    // The shrink part is optional, but any other word in its place is an error.
    if (std::string w3; in >> w3) {
        if (w3 != "shrink" || !(in >> a.shrink) || a.shrink < 1 || a.shrink > 16)
            return err = "bad end of a trim file (want \"shrink S\", S from 1 to 16)", false;
    }
    if (a.w != picture_w * a.shrink || a.h != picture_h * a.shrink)
        return err = "trim area " + std::to_string(a.w) + "x" + std::to_string(a.h) +
                     (a.shrink > 1 ? " shrunk " + std::to_string(a.shrink) + " times" : "") +
                     " is not the picture's size " + std::to_string(picture_w) + "x" +
                     std::to_string(picture_h),
               false;
    out = a;
    return true;
}

// The order of the roots matters: where two hold the same name and extension, the earlier one is
// used.
Assets::Assets(std::vector<fs::path> roots, Log& log) : roots_(std::move(roots)), log_(log) {
    rescan();
}

// Rebuilds the index only. Sprites, sounds and prefabs already loaded stay in their caches and are
// still handed out after a rescan.
void Assets::rescan() {
    index_.clear();
    for (const auto& root : roots_) {
        if (!files::is_directory(root)) continue;
        files::walk(root, [&](const fs::path& found) {
            // Lexically: the walk's paths are already under the root, and canonicalising each one
            // costs a readlink per path component.
            const fs::path rel = found.lexically_relative(root);
            if (rel.empty()) return;
            std::string ext = rel.extension().string();
            fs::path stem = rel;
            stem.replace_extension();
            // Forward slashes on every platform, so that the names used in assets match.
            std::string key = stem.generic_string();
            if (key.size() > 3 && key.compare(key.size() - 3, 3, "@2x") == 0) {
                key.resize(key.size() - 3);
                ext = "@2x" + ext;
            }
            // Earlier roots win: the source folder over generated copies.
            index_[key].emplace(ext, found);
        });
    }
}

// The extensions are tried in the order given, and the first one present wins. An empty list
// accepts whatever file the name has.
std::optional<fs::path> Assets::locate(const std::string& path,
                                       const std::vector<std::string>& exts) const {
    auto it = index_.find(path);
    if (it == index_.end()) return std::nullopt;
    for (const auto& e : exts) {
        auto f = it->second.find(e);
        if (f != it->second.end()) return f->second;
    }
    if (exts.empty() && !it->second.empty()) return it->second.begin()->second;
    return std::nullopt;
}

std::shared_ptr<const Sprite> Assets::missing_sprite(const std::string& path) {
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->width = 64;
    s->height = 64;
    s->missing = true;
    return s;
}

// Does not return null: a missing or broken picture gives the placeholder. That result is cached
// too, so the file is not tried again at each request.
std::shared_ptr<const Sprite> Assets::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    auto file = locate(path, {".png"});
    std::shared_ptr<const Sprite> result;
    if (!file) {
        log_.warn_once("sprite:" + path, "missing picture '" + path + "'");
        result = missing_sprite(path);
    } else {
        std::string err;
        auto size = png_size(*file, err);
        if (!size) {
            log_.warn_once("sprite:" + path,
                           "picture '" + path + "' (" + file->string() + "): " + err);
            result = missing_sprite(path);
        } else {
            auto s = std::make_shared<Sprite>();
            s->path = path;
            s->file = *file;
            s->width = size->first;
            s->height = size->second;
            // A trimmed picture is as large as its canvas, and its pixels sit where they were.
            bool ok = true;
            if (auto t = locate(path, {".trim"})) {
                // The sprite takes the size of the canvas, not of the file: a 100x150 picture
                // trimmed from a 512x512 canvas reports 512x512, and area tells where its pixels
                // go.
                if (read_trim(*t, size->first, size->second, s->area, err)) {
                    s->width = s->area.canvas_w;
                    s->height = s->area.canvas_h;
                } else {
                    log_.warn_once("sprite:" + path,
                                   "picture '" + path + "' (" + t->string() + "): " + err);
                    // Without its placement the picture would be drawn at the wrong size and spot,
                    // so the whole sprite becomes the placeholder. The 2x picture is still
                    // examined, so its problems are logged as well.
                    ok = false;
                }
            }
            if (auto f2 = locate(path, {"@2x.png"})) {
                // The 2x picture is only used with its own placement, when it has one.
                std::string err2;
                auto size2 = png_size(*f2, err2);
                PictureArea a2;
                const auto t2 = locate(path, {"@2x.trim"});
                // A 2x picture needs no trim file, but one that exists must be valid. Failure here
                // costs only the 2x version, and the sprite stays usable.
                if (size2 && (!t2 || read_trim(*t2, size2->first, size2->second, a2, err2))) {
                    s->file_2x = *f2;
                    s->area_2x = a2;
                } else if (!size2 || t2) {
                    log_.warn_once("sprite2x:" + path,
                                   "picture '" + path + "' (" + (t2 ? *t2 : *f2).string() +
                                       "): " + err2 + "; the 1x picture is drawn");
                }
            }
            result = ok ? std::shared_ptr<const Sprite>(s) : missing_sprite(path);
        }
    }
    sprites_[path] = result;
    return result;
}

// Unlike sprite(), this returns null for a missing or broken sound, and the null is cached, so
// callers have to test for it.
std::shared_ptr<const AudioClip> Assets::sound(const std::string& path) {
    if (auto it = sounds_.find(path); it != sounds_.end()) return it->second;
    auto file = locate(path, {".wav"});
    std::shared_ptr<const AudioClip> result;
    if (!file) {
        log_.warn_once("sound:" + path, "missing sound '" + path + "'");
    } else {
        // The header now, so that a broken file is reported where it is named; the samples
        // when the sound first plays.
        auto r = read_wav(*file, true);
        if (!r.clip) {
            log_.warn_once("sound:" + path,
                           "sound '" + path + "' (" + file->string() + "): " + r.error);
        } else {
            r.clip->path = path;
            r.clip->name = fs::path(path).filename().string();
            // Its other versions, as long as they go on without a gap.
            for (int k = 2;; ++k) {
                const std::string vpath = path + ".v" + std::to_string(k);
                auto vfile = locate(vpath, {".wav"});
                if (!vfile) break;
                auto v = read_wav(*vfile, true);
                if (!v.clip) {
                    log_.warn_once("sound:" + vpath,
                                   "sound '" + vpath + "' (" + vfile->string() + "): " + v.error);
                    break;
                }
                // A version carries the path of the base sound, so asset_path_of names the base
                // for it. Its variant number is one below the file's: v2 is variant 1.
                v.clip->path = path;
                v.clip->name = r.clip->name;
                v.clip->variant = k - 1;
                r.clip->variants.push_back(v.clip);
            }
            result = r.clip;
        }
    }
    sounds_[path] = result;
    return result;
}

// Returns null on failure and fills err when given. Failures are not cached here, so each call
// tries the file again and reports its own error.
std::shared_ptr<const PrefabAsset> Assets::prefab(const std::string& path, std::string* err) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    auto file = locate(path, {".json"});
    if (!file) {
        if (err) *err = "no prefab or scene file '" + path + "'";
        return nullptr;
    }
    const auto bytes = read_whole(*file);
    // Parsing without exceptions yields a discarded value for bad JSON, and an unreadable file
    // yields a JSON null; the test below refuses both.
    auto doc = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    if (doc.is_discarded() || !doc.is_object()) {
        if (err) *err = file->string() + ": not valid JSON";
        return nullptr;
    }
    auto p = std::make_shared<PrefabAsset>();
    p->path = path;
    p->file = *file;
    p->doc = std::move(doc);
    prefabs_[path] = p;
    return p;
}

std::optional<std::string> Assets::text(const std::string& path) {
    // A .txt file is preferred over one with the same name and no extension.
    auto file = locate(path, {".txt", ""});
    if (!file) return std::nullopt;
    return read_whole(*file);
}

// Any kind other than the three named here is taken as text.
std::vector<std::string> Assets::list(const std::string& kind) const {
    std::vector<std::string> out;
    const std::string ext = kind == "prefab"   ? ".json"
                            : kind == "sprite" ? ".png"
                            : kind == "sound"  ? ".wav"
                                               : ".txt";
    // Matches the plain extension exactly, so a name that has only a "@2x.png" file is not listed
    // as a sprite.
    for (const auto& [k, files] : index_)
        if (files.count(ext)) out.push_back(k);
    return out;
}

}  // namespace gr
