// What the menu's banners cost in memory: the cached slide show and both downloaders against
// servers on 127.0.0.1 that send ordinary banners, or the largest pictures the limits let
// through (4096 x 2048, 16-bit RGBA, highly compressible: about 130 KB on the wire each). The
// figures are the menu's peak resident memory above what the process held before the menu
// opened, and what it holds once every banner shows. One case a run (the peak is the
// process's): --benchmark_filter=Ordinary or =Hostile.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/banners/test_server.h"
#include "app/InitGroups.h"
#include "app/stored_settings.h"
#include "banners/BannerDownloader.h"
#include "banners/_banner.h"
#include "game/game_app.h"
#include "platform/core/app.h"
#include "platform/net/http_client.h"

namespace {

namespace fs = std::filesystem;
const std::string kBase = "/org.gunroom.simulator.360x90.desktop";

double status_mb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    return 0;
}

// A w x h PNG of `depth` bits a channel, RGBA, painted by `paint(x, y)` (a 16-bit value).
template <typename Paint>
std::string png_of(int w, int h, int depth, Paint paint) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    if (depth == 16) png_set_swap(png);
    const int bytes = depth / 8;
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4 * static_cast<size_t>(bytes));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned v = c == 3 ? 0xffffu : paint(x, y, c);
                uint8_t* p = row.data() + (static_cast<size_t>(x) * 4 + c) * bytes;
                if (bytes == 2) {
                    p[0] = static_cast<uint8_t>(v);
                    p[1] = static_cast<uint8_t>(v >> 8);
                } else {
                    p[0] = static_cast<uint8_t>(v >> 8);
                }
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string ordinary(int seed) {
    unsigned s = static_cast<unsigned>(seed) * 2654435761u;
    return png_of(480, 120, 8, [&](int x, int y, int c) {
        s = s * 1664525u + 1013904223u;
        return static_cast<unsigned>((x * (c + 1) + y * 3) % 200 + (s >> 28)) << 8;
    });
}

// Broad bands: one value for long runs, which PNG's filters and zlib squeeze to almost nothing.
std::string hostile(int seed) {
    return png_of(4096, 2048, 16, [&](int x, int y, int c) {
        return static_cast<unsigned>(((x / 512 + y / 256 + c + seed) % 4) * 0x3fff);
    });
}

void run_menu(benchmark::State& state, std::string (*picture)(int)) {
    for (auto _ : state) {
        gr::test::TestServer feed, ads;
        feed.route(kBase + ".txt", {200, "https://gunroom.example.org/a"});
        for (int n = 1; n <= 3; ++n)
            feed.route(kBase + "_" + std::to_string(n) + ".png", {200, picture(n)});
        ads.route(kBase + ".txt", {200, "Range Day=org.example.rangeday"});
        for (int n = 1; n <= 3; ++n)
            ads.route(kBase + "_" + std::to_string(n) + ".png", {200, picture(10 + n)});
        const fs::path data =
            fs::temp_directory_path() / ("gr-banner-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "links.json") << "{\"banner_server\": \"" << feed.base()
                                           << "\", \"banner_servers\": [\"" << ads.base() << "\"]}";
        gr::GameSetup setup;
        setup.config.data_dir = data;
        setup.config.record_events = false;
        auto app = gr::make_game_app(std::move(setup));
        gr::settings(*app).set_string("PrviPut", "no");
        gr::HttpLimits l;
        l.total_timeout_ms = 20000;
        gr::http(*app).set_limits(l);
        const double before = status_mb("VmRSS:");
        // Resets the peak to what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        app->shared<gr::InitGroups>().menuFirst = true;
        app->open_scene("mainScene");
        gr::BannerDownloaderBase* d0 = nullptr;
        gr::BannerDownloaderBase* d1 = nullptr;
        app->scene().for_each([&](gr::Object& o) {
            if (auto* d = o.get<gr::BannerDownloader>()) d0 = d;
            if (auto* d = o.get<gr::BannerDownloader1>()) d1 = d;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool all = false;
        while (!all && std::chrono::steady_clock::now() < end) {
            app->step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            all = app->shared<gr::_banner>().currentUrl.size() > 1 && d0 && d1 &&
                  d0->bannerSprites.size() == 3 && d1->bannerSprites.size() == 3 &&
                  gr::settings(*app).get_int("maxNu", 0) == 3;
        }
        app->run_seconds(6.0);  // the slide show reads a cached picture back
        if (!all) state.SkipWithError("not every banner arrived");
        state.counters["menu_peak_mb"] = status_mb("VmHWM:") - before;
        state.counters["menu_held_mb"] = status_mb("VmRSS:") - before;
        app.reset();
        fs::remove_all(data);
    }
}

void BM_MenuBanners_Ordinary(benchmark::State& state) {
    run_menu(state, ordinary);
}
void BM_MenuBanners_Hostile(benchmark::State& state) {
    run_menu(state, hostile);
}
BENCHMARK(BM_MenuBanners_Ordinary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuBanners_Hostile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
