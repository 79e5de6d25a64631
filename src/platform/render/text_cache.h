#pragma once
#include <SDL.h>

#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/sdl_handles.h"
#include "platform/render/soft_raster.h"
#include "platform/render/text_request.h"

namespace gr {

class Log;

// Lines of text rendered white with SDL_ttf; the caller tints them with vertex colour, so a
// colour fade reuses one texture. Entries unused for a while are dropped once the cache holds
// more than its limits.

class TextCache {
  public:
    struct Fonts {
        std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    };
    struct Limits {
        size_t entries = 512;
        size_t bytes = 64u << 20;
    };
    using Request = TextRequest;
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int line_height = 0;                   // pixels from one line to the next
        const raster::Picture* cpu = nullptr;  // the CPU copy, when the cache keeps one
    };

    // `cpu`: also keep each text as the CPU rasterizer samples it.
    TextCache(SDL_Renderer* renderer, Fonts fonts, Limits limits, bool cpu = false);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text as a texture, or null when there is nothing to draw (empty text, no font); a
    // font or text that fails is reported once through `log`.
    const Image* get(const Request& r, Log& log);
    // The most of one text that is drawn (see bounded()).
    static constexpr size_t kMaxBytes = kMaxTextBytes;
    static constexpr size_t kMaxLines = kMaxTextLines;
    static std::string_view bounded(std::string_view text);
    // Drops the least recently used entries beyond the limits, keeping those of this frame.
    void end_frame();

    size_t entries() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    size_t evictions() const { return evictions_; }

  private:
    struct Entry {
        sdl::Texture texture;
        Image image;
        raster::Picture cpu;
        size_t bytes = 0;
        uint64_t frame = 0;
        std::list<std::string>::iterator lru;
    };
    TTF_Font* font(bool bold, int size, Log& log);

    SDL_Renderer* renderer_;
    Fonts fonts_;
    Limits limits_;
    bool cpu_;
    sdl::TtfLibrary ttf_;  // before the fonts: they close first
    std::map<std::pair<bool, int>, sdl::Font> font_cache_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> lru_;  // most recent first
    size_t bytes_ = 0;
    size_t evictions_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace gr
