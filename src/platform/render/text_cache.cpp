/*
 * Turns text requests into white textures and keeps them from frame to frame. get() cuts a request
 * to its bounds, builds a key from it, and either returns the stored entry or sets the text in a
 * font and stores the outcome, failures included. The map owns the entries, while lru_ holds a
 * copy of each key and every entry remembers its own place in that list. end_frame() evicts from
 * the back of the list and then advances the frame number, so it belongs after the frame's last
 * get().
 */
#include "platform/render/text_cache.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/picture_cache.h"

namespace gr {

TextCache::TextCache(SDL_Renderer* renderer, Fonts fonts, Limits limits, bool cpu)
    : renderer_(renderer), fonts_(std::move(fonts)), limits_(limits), cpu_(cpu) {}

TextCache::~TextCache() {
    // Textures and fonts go before SDL_ttf's own reference does.
    entries_.clear();
    font_cache_.clear();
}

TTF_Font* TextCache::font(bool bold, int size, Log& log) {
    const auto key = std::make_pair(bold, size);
    if (auto it = font_cache_.find(key); it != font_cache_.end()) return it->second.get();
    const std::filesystem::path& file = bold ? fonts_.bold : fonts_.regular;
    sdl::Font f;
    if (!ttf_.ok()) {
        log.warn_once("render:ttf", std::string("text is not drawn: SDL_ttf: ") + TTF_GetError());
    } else {
        f.reset(TTF_OpenFont(file.string().c_str(), size));
        if (!f)
            log.warn_once(
                "render:font:" + file.string(),
                "text is not drawn: cannot open font '" + file.string() + "': " + TTF_GetError());
    }
    // A failure is kept too, so that a missing font is not looked for every frame.
    return font_cache_.emplace(key, std::move(f)).first->second.get();
}

std::string_view TextCache::bounded(std::string_view text) {
    return bounded_text(text);
}

const TextCache::Image* TextCache::get(const Request& request, Log& log) {
    if (request.text.empty()) return nullptr;
    const Request r = bounded_request(request);
    const int size = r.pixel_size;
    const int wrap = r.wrap_width;
    std::string key = text_key(r);

    // A hit moves its list node to the front; splice relinks the node without invalidating e.lru.
    // An entry with no texture is a remembered failure and gives null without another try.
    if (auto it = entries_.find(key); it != entries_.end()) {
        Entry& e = it->second;
        e.frame = frame_;
        lru_.splice(lru_.begin(), lru_, e.lru);
        return e.image.texture ? &e.image : nullptr;
    }

    Entry e;
    if (TTF_Font* f = font(r.bold, size, log)) {
        TTF_SetFontWrappedAlign(f, r.align == TextAlign::left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : r.align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
        const SDL_Color white{255, 255, 255, 255};
        const std::string shown = without_tabs(r.text);
        sdl::Surface s(
            TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), white, static_cast<Uint32>(wrap)));
        if (!s) {
            log.warn_once("render:text:" + r.text.substr(0, 40),
                          "cannot draw text '" + r.text.substr(0, 40) + "': " + TTF_GetError());
        } else {
            e.texture.reset(texture_for(renderer_, s.get(), cpu_));
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
                e.image = {e.texture.get(), s->w, s->h, std::max(1, TTF_FontLineSkip(f))};
                e.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
                if (cpu_) {
                    // Drawn at the size it was made for: one level is enough.
                    e.cpu = raster::from_surface(s.get(), false, false);
                }
            }
        }
    }
    // A failed text is stored as well: it adds 0 bytes but still counts towards the entry limit.
    // The key is copied into the list first because the emplace below moves it away.
    e.frame = frame_;
    lru_.push_front(key);
    e.lru = lru_.begin();
    bytes_ += e.bytes;
    // The address of the CPU picture is taken only once the entry sits in the map, as one taken
    // from the local e would dangle. A rehash leaves unordered_map elements in place, so the
    // returned pointer holds until the entry is erased.
    auto& stored = entries_.emplace(std::move(key), std::move(e)).first->second;
    if (!stored.cpu.empty()) stored.image.cpu = &stored.cpu;
    return stored.image.texture ? &stored.image : nullptr;
}

void TextCache::end_frame() {
    while (!lru_.empty() && (entries_.size() > limits_.entries || bytes_ > limits_.bytes)) {
        auto it = entries_.find(lru_.back());
        if (it->second.frame == frame_) break;  // everything older is gone; the rest is in use
        bytes_ -= it->second.bytes;
        entries_.erase(it);
        lru_.pop_back();
        ++evictions_;
    }
    ++frame_;
}

}  // namespace gr
