#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/stored_settings.h"
#include "game/game_app.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/calendar.h"
#include "platform/net/http_client.h"
#include "support/temp_dir.h"
#include "test_server.h"

namespace gr::test {

// RGBA pixels as PNG bytes, encoded in memory (room for noise, which PNG cannot shrink).
inline std::string png_bytes(std::vector<uint8_t>& px, int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::string bytes(px.size() + px.size() / 8 + 65536, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = IMG_SavePNG_RW(s, rw, 0) == 0;
    bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    EXPECT_TRUE(saved) << IMG_GetError();
    return bytes;
}

// A PNG whose opaque pixels `paint(x, y, rgb)` colours, row by row from the top.
template <class Paint>
std::string painted_png(int w, int h, Paint paint) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            paint(x, y, p);
            p[3] = 255;
        }
    return png_bytes(px, w, h);
}

// A PNG of noise (so that it does not compress below the 50,000-byte rule) with a flat
// colour band that tells pictures apart.
inline std::string noise_png(int w, int h, uint8_t tag, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    return painted_png(w, h, [&](int, int y, uint8_t* p) {
        const bool band = y < h / 4;
        p[0] = band ? tag : static_cast<uint8_t>(rng());
        p[1] = band ? static_cast<uint8_t>(255 - tag) : static_cast<uint8_t>(rng());
        p[2] = band ? 40 : static_cast<uint8_t>(rng());
    });
}

// A banner as a designer might send one: a diagonal gradient in the given hue with bright
// stripes and a frame, finely dithered (as photographs are), so that it is well over the
// 50,000-byte rule.
inline std::string promo_png(int w, int h, float r, float g, float b, uint32_t seed = 7) {
    std::mt19937 rng(seed);
    return painted_png(w, h, [&](int x, int y, uint8_t* p) {
        const float t = 0.35f + 0.65f * (static_cast<float>(x) / w * 0.7f +
                                         (1.0f - static_cast<float>(y) / h) * 0.3f);
        const bool stripe = ((x + 2 * y) / 18) % 5 == 0;
        const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
        const float k = frame ? 1.25f : stripe ? 1.12f : 1.0f;
        const int n = static_cast<int>(rng() % 25) - 12;
        auto ch = [&](float c) {
            return static_cast<uint8_t>(
                std::clamp(static_cast<int>(255.0f * c * t * k) + n, 0, 255));
        };
        p[0] = ch(r);
        p[1] = ch(g);
        p[2] = ch(b);
    });
}

// A headless App on the game's classes with its data folder in a temporary folder, a recording
// host, a fixed date and short network time-outs.
struct NetApp {
    TempDir dir;
    std::unique_ptr<App> app;
    RecordingHost* host = nullptr;
    LocalDate date = make_date(2026, 12, 22);

    explicit NetApp(const std::string& part = {}) : dir(part) {
        std::filesystem::create_directories(dir.path / "data");
        GameSetup setup;
        setup.config.data_dir = dir.path / "data";
        setup.prepare = [this](App& a) { a.set_date_source([this] { return date; }); };
        setup.host = [this](App&) -> std::unique_ptr<Host> {
            auto h = std::make_unique<RecordingHost>();
            host = h.get();
            return h;
        };
        app = make_game_app(std::move(setup));
        HttpLimits l;
        l.connect_timeout_ms = 1000;
        l.total_timeout_ms = 1500;
        http(*app).set_limits(l);
    }
    std::filesystem::path data() const { return app->config().data_dir; }
    StoredSettings& st() { return settings(*app); }

    // Frames until the condition holds or real time runs out. Answers come from other threads;
    // no frame may wait for them, which `slowest_frame` keeps account of.
    double slowest_frame = 0;
    bool frames_until(const std::function<bool()>& done, double real_seconds = 8.0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        const auto t0 = std::chrono::steady_clock::now();
        app->step(1.0 / 60.0);
        slowest_frame =
            std::max(slowest_frame,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    ~NetApp() {
        if (::testing::Test::HasFailure())
            for (const auto& l : app->log().lines()) std::fprintf(stderr, "  log: %s\n", l.c_str());
    }
    bool logged(const std::string& part) const {
        for (const auto& l : app->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (const auto& c : host->calls)
            if (c.method == "OpenURL" && !c.args.empty()) out.push_back(c.args[0]);
        return out;
    }
    // Every file below the temporary folder, relative to it.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path))
            if (e.is_regular_file())
                out.push_back(std::filesystem::relative(e.path(), dir.path).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace gr::test
