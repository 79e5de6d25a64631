// The engine's font rasteriser (the browser's texts) against SDL_ttf (the desktop's) in the same
// DejaVu Sans: every text takes the same box, lines and line height, so the two platforms lay
// out the same screens; a damaged font file is reported and draws nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/font_raster.h"
#include "platform/render/sdl_renderer.h"

namespace gr {
namespace {

// Each row of the table becomes one TextRequest given to both caches, and their images must agree
// in width, height and line height. Glyph pixels are not compared between the two; the engine's
// are only checked for some strong coverage. The second test gives FontCache unusable files and
// counts what reaches the log. A null image is thus a failure in the first test and the expected
// answer in the second.
struct Setting {
    const char* text;
    int size, wrap;
    bool bold;
    TextAlign align;
};
// The rows favour texts where two layouts could easily part: spaces at both ends, tabs, a closing
// newline, letters beyond ASCII, and a word wider than its wrap width of 60.
const Setting kSettings[] = {
    {"Velo Wood", 13, 0, false, TextAlign::center},
    {"Shots: 10 rnds", 11, 0, false, TextAlign::left},
    {"  spaces around  ", 18, 0, false, TextAlign::center},
    {"Total Length: 220 mm", 33, 0, true, TextAlign::right},
    {"Überprüfung läuft – bitte warten…", 21, 0, false, TextAlign::center},
    {"two\nlines, one wrapped when it runs long", 18, 120, false, TextAlign::left},
    {"Turn the pistol muzzle up: pour the powder, seat the ball with the ramrod, turn it back, "
     "pull the hammer to half cock, put a cap on the nipple, cock the hammer fully, press the "
     "set trigger, then fire.",
     21, 744, false, TextAlign::center},
    {"a b c d e f g h i j k l m n o p", 13, 60, false, TextAlign::center},
    {"Supercalifragilisticexpialidocious word", 24, 60, true, TextAlign::left},
    {"tab\tstops\tat four", 15, 0, false, TextAlign::left},
    {"a newline at the end\n", 15, 0, false, TextAlign::left},
    {"9/10", 40, 0, true, TextAlign::center},
};

TEST(FontRaster, SetsEveryTextInTheBoxSdlTtfGivesIt) {
    Log log;
    const TextCache::Fonts fonts;
    // The desktop cache needs a renderer, but nothing is shown, so 4 x 4 pixels will do. The
    // surface is declared first so that it outlives the renderer drawing on it.
    sdl::Surface surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl::Renderer renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    TextCache desktop(renderer.get(), fonts, {}, true);
    // Both caches get the same font files, so a difference in size comes from the rasterisers.
    FontCache web({fonts.regular, fonts.bold});
    for (const Setting& s : kSettings) {
        TextRequest r;
        r.text = s.text;
        r.pixel_size = s.size;
        r.wrap_width = s.wrap;
        r.bold = s.bold;
        r.align = s.align;
        const TextCache::Image* want = desktop.get(r, log);
        const FontCache::Image* got = web.get(r, log);
        // Stops here on null, since the lines below read through both pointers.
        ASSERT_NE(want, nullptr) << s.text;
        ASSERT_NE(got, nullptr) << s.text;
        EXPECT_EQ(got->width, want->width) << s.text << " at " << s.size;
        EXPECT_EQ(got->height, want->height) << s.text << " at " << s.size;
        EXPECT_EQ(got->line_height, want->line_height) << s.text << " at " << s.size;
        // White glyphs, their coverage in alpha; something of them drawn.
        const raster::Level& px = got->cpu.levels.front();
        uint32_t most = 0;
        // Rows are stepped by stride, which may differ from the width. The top byte is alpha:
        // 0xC8FFFFFF gives 200, which is just too weak to pass.
        for (int y = 0; y < px.h; ++y)
            for (int x = 0; x < px.w; ++x)
                most = std::max(most, px.px[size_t(y * px.stride + x)] >> 24);
        EXPECT_GT(most, 200u) << s.text;
    }
}

TEST(FontRaster, ADamagedOrMissingFontIsReportedOnceAndDrawsNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "gr_font_raster_test";
    std::filesystem::create_directories(dir);
    const auto bad = dir / "bad.ttf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // FontCache opens the file.
    std::ofstream(bad) << "not a font at all, though long enough to look like one";
    std::vector<std::string> lines;
    Log log;
    log.set_sink([&](LogLevel, const std::string& l) { lines.push_back(l); });
    // The first file exists but holds no font; the second was never written.
    for (const auto& file : {bad, dir / "none.ttf"}) {
        lines.clear();
        FontCache web({file, file});
        TextRequest r;
        r.text = "Back";
        EXPECT_EQ(web.get(r, log), nullptr);
        // A different text, so the single log line shows that the font's failure is remembered,
        // not just the result for one text.
        r.text = "Settings";
        EXPECT_EQ(web.get(r, log), nullptr);
        // Must hold before lines[0] is read; the list was cleared for this file, so the count is
        // its own.
        ASSERT_EQ(lines.size(), 1u) << file;
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gr
