// The browser's renderer (CpuRenderer: the engine's PNG codec and font rasteriser) against the
// desktop's offscreen renderer (SDL_image and SDL_ttf) on the same frames of the real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../shell/shell_support.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/render/cpu_renderer.h"
#include "platform/render/sdl_renderer.h"

namespace gr::test {
namespace {

struct Compared {
    long long pixels = 0, differ = 0, big = 0;  // big: by more than 8 in some channel
};

// `keep`: on a difference beyond the allowance, both pictures are written there to look at.
Compared compare(App& app, int w, int h, const std::string& keep = {}) {
    std::string err;
    auto desk = SdlRenderer::offscreen(w, h, &err);
    EXPECT_TRUE(desk) << err;
    const TextCache::Fonts fonts;
    CpuRenderer web(w, h, {{fonts.regular, fonts.bold}});
    Compared c;
    if (!desk) return c;
    desk->draw(app);
    web.draw(app);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba a = desk->pixel(x, y), b = web.image().pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                    std::abs(a.a - b.a)});
            ++c.pixels;
            c.differ += d > 0;
            c.big += d > 8;
        }
    if (!keep.empty() && c.big > c.pixels * 25 / 1000) {
        const auto dir = std::filesystem::temp_directory_path();
        desk->save_png(dir / (keep + "_desktop.png"));
        web.save_png(dir / (keep + "_web.png"));
        ADD_FAILURE() << "pictures: " << (dir / (keep + "_{desktop,web}.png")).string();
    }
    return c;
}

void hide_texts(App& app) {
    app.scene().for_each([](Object& o) {
        for (const auto& comp : o.components())
            if (dynamic_cast<UIText*>(comp.get()) || dynamic_cast<TextMesh*>(comp.get()))
                comp->set_enabled(false);
    });
}

struct Case {
    const char* name;
    int row;  // -1: the menu
    int w, h;
};
const Case kCases[] = {
    {"Menu", -1, 1280, 720},        {"LongGun", 0, 1280, 720},      {"Magazine", 1, 915, 412},
    {"BreakOpen", 2, 1280, 720},    {"MuzzleLoader", 6, 1024, 768}, {"Revolver", 8, 1280, 720},
    {"MachineGun", 13, 2379, 1071},
};

class WebFrame : public ::testing::TestWithParam<Case> {};

// Everything but the texts is drawn by the same scene walk and rasterizer from the same
// pictures: the same bytes. The texts are set in the same boxes (font_raster_test.cpp), lines
// and places; only their glyphs differ: FreeType hints them (edges snapped to the grid, a
// glyph's first column a pixel over now and then), the engine's rasteriser does not. A gun
// view with its tip text shows about 2 % of its pixels that way; 2.5 % is allowed.
TEST_P(WebFrame, IsTheDesktopsPictureButForTheGlyphsEdges) {
    const Case& k = GetParam();
    Shell s({}, k.w, k.h, true, k.row < 0 ? Entry::menu : Entry::scene_file);
    s.identity_order();
    if (k.row >= 0) open_gun_view(*s.app, k.row);
    s.seconds(1.5);
    const Compared with_text = compare(*s.app, k.w, k.h, std::string("gr_web_frame_") + k.name);
    EXPECT_LE(with_text.big, with_text.pixels * 25 / 1000)
        << with_text.big << " pixels differ by more than 8 (" << with_text.differ << " at all)";
    EXPECT_GT(with_text.differ, 0) << "the frame has texts, set by two different rasterisers";
    hide_texts(*s.app);
    const Compared without = compare(*s.app, k.w, k.h);
    EXPECT_EQ(without.differ, 0) << "pixels differ on a frame without text";
}

INSTANTIATE_TEST_SUITE_P(States, WebFrame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
