#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/sdl_handles.h"
#include "platform/render/soft_raster.h"

namespace gr {

// A picture file decoded away from any renderer; the surface is null when it could not be.
struct DecodedPicture {
    std::string file;
    sdl::Surface surface;
};
// Decodes the files (each once) side by side on worker threads. Needs no renderer, so it may
// run before there is one, on any thread.
std::vector<DecodedPicture> decode_pictures(const std::vector<std::filesystem::path>& files);
class LiveImage;

namespace raster {
// Any surface SDL can convert, as the CPU rasterizer samples it; an empty picture when it
// cannot. `mips`: also the smaller levels, for a picture that may be drawn smaller than it is.
Picture from_surface(const SDL_Surface* s, bool nearest, bool mips = true);
}  // namespace raster

// A texture for the pictures of `s`; with `cpu` (the CPU rasterizer draws from its own copy) a
// texel that only stands for the picture.
SDL_Texture* texture_for(SDL_Renderer* renderer, SDL_Surface* s, bool cpu);

// Decoded picture files as textures of one SDL renderer, kept for as long as the renderer
// lives (a game has a bounded set of pictures and draws most of them again and again), plus the
// generated pictures the drawing layer needs itself.
class PictureCache {
  public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: the file could not be decoded
        int width = 0;
        int height = 0;
        std::string error;
    };

    // `keep_pixels`: also keep each decoded picture in memory, for scaling ahead of drawing.
    // `cpu`: also keep each picture (the generated ones too) as the CPU rasterizer samples it.
    PictureCache(SDL_Renderer* renderer, bool keep_pixels, bool cpu = false)
        : renderer_(renderer), keep_pixels_(keep_pixels), cpu_(cpu) {}

    // The file as a texture; a failure is remembered so that a broken file is read only once.
    const Picture& load(const std::filesystem::path& file);
    // Whether load() would find the file without decoding it.
    bool has(const std::filesystem::path& file) const { return files_.count(file.string()) != 0; }
    // Decodes the files not loaded yet side by side on worker threads, then makes their
    // textures: a frame that shows many new pictures waits for the slowest, not for the sum.
    void preload(const std::vector<std::filesystem::path>& files);
    // Textures of pictures decoded elsewhere (on this renderer's thread); a file already here
    // is left as it is, one that failed is decoded again for SDL_image's reason.
    void adopt(std::vector<DecodedPicture> pictures);
    // A live image as a streaming texture, uploaded again only when its version has moved; the
    // CPU copy goes with it (`cpu` mode). Null texture while the image has no pixels. `version`
    // tells the pixels apart: it is new at every upload of any live image of this cache.
    struct LivePicture {
        SDL_Texture* texture = nullptr;
        const raster::Picture* cpu = nullptr;
        uint64_t version = 0;
    };
    LivePicture live(const std::shared_ptr<LiveImage>& image);
    // Drops the textures of live images that are gone.
    void sweep_live();
    // Magenta and black squares: a picture that is missing shows up on screen.
    SDL_Texture* placeholder();
    // A white disc with a soft edge, for particles that have no picture.
    SDL_Texture* soft_dot();
    size_t size() const { return files_.size(); }
    // The decoded pixels of a picture texture made here (kept pictures only), else null.
    const SDL_Surface* pixels_of(SDL_Texture* texture) const;
    // The CPU copy of a picture texture made here (with `cpu` only), else null.
    const raster::Picture* cpu_of(SDL_Texture* texture) const;

  private:
    struct Entry {
        sdl::Texture texture;
        sdl::Surface pixels;
        raster::Picture cpu;
        Picture info;
    };
    const Picture& store(const std::string& key, sdl::Surface surface, std::string error);
    sdl::Texture make_texture(SDL_Surface* s);
    // `rgba`: w * h pixels, four bytes each in that order.
    sdl::Texture from_pixels(int w, int h, const uint8_t* rgba, SDL_ScaleMode mode,
                             raster::Picture& cpu);

    struct LiveEntry {
        std::weak_ptr<LiveImage> image;
        sdl::Texture texture;
        int width = 0, height = 0;
        uint64_t version = 0;   // the image's, as uploaded
        uint64_t uploaded = 0;  // this cache's count of uploads at it
        raster::Picture cpu;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<const LiveImage*, std::unique_ptr<LiveEntry>> live_;
    uint64_t live_uploads_ = 0;
    bool keep_pixels_;
    bool cpu_;
    std::unordered_map<std::string, Entry> files_;
    std::unordered_map<SDL_Texture*, const SDL_Surface*> pixels_;
    std::unordered_map<SDL_Texture*, const raster::Picture*> cpu_pictures_;
    sdl::Texture placeholder_;
    sdl::Texture soft_dot_;
    raster::Picture placeholder_cpu_;
    raster::Picture soft_dot_cpu_;
};

}  // namespace gr
