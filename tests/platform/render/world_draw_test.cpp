#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/particles.h"
#include "platform/render/cpu_renderer.h"
#include "render_fixture.h"

namespace gr::test {
namespace {

// Pictures: a solid white square, a solid grey one, a left-red / right-blue one, and a picture
// with distinct 1x and @2x files.
class WorldDraw : public RenderTest {
  protected:
    void make_pictures() override {
        write_solid_png(root / "white.png", 10, 10, kWhite);
        write_solid_png(root / "grey.png", 10, 10, {128, 128, 128, 255});
        write_solid_png(root / "red.png", 10, 10, kRed);
        write_solid_png(root / "green.png", 10, 10, kGreen);
        write_png(root / "halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
        // The two files differ in colour, so a single pixel tells which one was drawn.
        write_solid_png(root / "dual.png", 20, 20, kRed);
        write_solid_png(root / "dual@2x.png", 40, 40, kBlue);
    }
};

TEST_F(WorldDraw, MirrorFlipsThePictureLeftToRight) {
    open(200, 100);  // 10 pixels a unit, 20 x 10 units
    cam->background = {0.1f, 0.2f, 0.3f, 1};
    // Unequal sprites off the centre keep the scene lopsided. This one is centred on column 100 -
    // 45 = 55 and row 50 - 10 = 40, and the mirrored view must show it around the matching column
    // on the right.
    sprite("a", "halves", {-4.5f, 1.0f, 0}, {3, 2});
    sprite("b", "green", {6.0f, -2.5f, 0}, {1, 3});
    frame();
    save_shot("mirror_plain");
    const int w = 200, h = 100;
    // pixel() gives the latest frame only, so the unmirrored picture is copied before the camera
    // changes.
    std::vector<Rgba> plain(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plain[y * w + x] = renderer->pixel(x, y);

    // Edges may land a pixel apart (SDL's software rasteriser rounds upright and flipped quads
    // by different rules), so only pixels away from any change of colour are compared.
    auto steady = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                // Clamping repeats the border pixels, so places at the rim of the picture can be
                // steady too instead of dropping out.
                const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                if (!near(plain[yy * w + xx], plain[y * w + x], 0)) return false;
            }
        return true;
    };
    cam->mirror = true;
    frame();
    save_shot("mirror_flipped");
    int asymmetric = 0, compared = 0, mismatches = 0;
    // Every third pixel both ways gives 33 x 67 = 2211 samples, which is what the 1500 below is
    // measured against.
    for (int y = 1; y < h; y += 3)
        for (int x = 1; x < w; x += 3) {
            // Column x of the mirrored picture has to equal column 199 - x of the plain one.
            const int mx = w - 1 - x;
            // Counted to prove the test can fail: with a symmetric scene, a mirror flag that did
            // nothing would pass.
            if (!near(plain[y * w + x], plain[y * w + mx])) ++asymmetric;
            if (!steady(mx, y)) continue;
            ++compared;
            if (!near(renderer->pixel(x, y), plain[y * w + mx])) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << renderer->pixel(x, y) << " vs "
                              << plain[y * w + mx];
                // Gives up at the sixth mismatch, since a wrong flip would otherwise report
                // hundreds.
                if (++mismatches > 5) return;
            }
        }
    EXPECT_GT(compared, 1500);
    EXPECT_GT(asymmetric, 50) << "the scene itself must not be symmetric";
}

TEST_F(WorldDraw, RotatedScaledSpriteCoversExactlyItsTransformedQuad) {
    open(400, 300);  // 30 pixels a unit
    Object* parent = app->scene().create("parent");
    parent->set_local_position({1.0f, -0.5f, 0});
    // The parent's 30 degrees and the box's own 10 add up to 40. The parent is not scaled, so the
    // quad stays a rectangle, 4 x 2 units or 120 x 60 pixels.
    parent->set_local_euler({0, 0, 30});
    Object* o = app->scene().create("box", parent);
    o->set_local_scale({4, 2, 1});
    o->set_local_euler({0, 0, 10});
    auto* s = o->add<SpriteRenderer>();
    s->sprite = app->assets().sprite("white");
    s->size = {1, 1};
    s->pivot = {0.25f, 0.5f};
    frame();

    // Taking each pixel back into the sprite's own space turns the tilted quad into an upright
    // box, which needs only four comparisons.
    const glm::mat4 inv = glm::inverse(o->world_matrix());
    const float px_per_unit = 300.0f / 10.0f;
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; y += 2)
        for (int x = 0; x < 400; x += 2) {
            // The half steps aim at the pixel's centre, and the row is flipped because screen y
            // runs upwards: pixel (0, 0) is asked for as (0.5, 299.5).
            const glm::vec3 world = cam->screen_to_world({x + 0.5f, 300 - y - 0.5f, 10.0f});
            const glm::vec3 local = glm::vec3(inv * glm::vec4(world.x, world.y, 0, 1));
            // The quad spans x in [-0.25, 0.75] and y in [-0.5, 0.5] before the transform;
            // a margin of about 1.5 pixels, measured in local units, leaves the edges out.
            const float mx = 1.5f / (4 * px_per_unit), my = 1.5f / (2 * px_per_unit);
            // The margins are 1.5 / 120 = 0.0125 in x and 1.5 / 60 = 0.025 in y. A pixel within
            // that band is neither in nor out and goes unchecked.
            const bool in = local.x > -0.25f + mx && local.x < 0.75f - mx && local.y > -0.5f + my &&
                            local.y < 0.5f - my;
            const bool out = local.x < -0.25f - mx || local.x > 0.75f + mx ||
                             local.y < -0.5f - my || local.y > 0.5f + my;
            const Rgba p = renderer->pixel(x, y);
            if (in) {
                ++inside;
                ASSERT_TRUE(near(p, kWhite)) << "inside at " << x << "," << y << ": " << p;
            } else if (out) {
                ++outside;
                ASSERT_TRUE(near(p, kBlack)) << "outside at " << x << "," << y << ": " << p;
            }
        }
    // Both groups must be well filled, or the assertions in the loop could pass by hardly running.
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

TEST_F(WorldDraw, NearerSpriteCoversFartherOneAndOrderBreaksTies) {
    struct Case {
        float red_z, green_z;
        int red_order, green_order;
        bool red_first;  // created first
        Rgba expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0, 0, true, kRed},     // red nearer
        {0.0f, 1.0f, 0, 0, false, kRed},    // whatever the creation order
        {2.0f, -1.0f, 5, 0, true, kGreen},  // depth wins over order
        {0.5f, 0.5f, 1, 0, false, kRed},    // same depth: higher order on top
        {0.5f, 0.5f, 0, 1, true, kGreen},
        {0.5f, 0.5f, 0, 0, true, kGreen},  // all equal: the later one in the tree on top
    };
    for (const Case& c : cases) {
        // Each case starts from a new scene, so that its creation order is decided only by the two
        // make() calls below.
        open(200, 100);
        // Both sprites have the same size and the same x and y, so the middle pixel is covered by
        // both and shows whichever is on top.
        auto make = [&](bool red) {
            auto* s = sprite(red ? "red" : "green", red ? "red" : "green",
                             {0, 0, red ? c.red_z : c.green_z}, {2, 2});
            s->order = red ? c.red_order : c.green_order;
        };
        make(c.red_first);
        // The negated flag makes the other sprite, so each case has one of each colour.
        make(!c.red_first);
        frame();
        EXPECT_EQ(renderer->pixel(100, 50), c.expected)
            << "red z " << c.red_z << " order " << c.red_order << ", green z " << c.green_z
            << " order " << c.green_order << (c.red_first ? ", red first" : ", green first");
    }
}

TEST_F(WorldDraw, ColoursAreClampedWhenDrawn) {
    struct Case {
        Color color;
        Color same_as;
    };
    const Case cases[] = {
        {{2, 2, 2, 2}, {1, 1, 1, 1}},
        {{1.5f, 0.5f, -3, 1}, {1, 0.5f, 0, 1}},
        {{1, 1, 1, 7}, {1, 1, 1, 1}},
        {{1, 1, 1, -1}, {1, 1, 1, 0}},
    };
    // Grey rather than white, because a tint above one could not be seen to brighten a picture
    // that is already white.
    open(100, 100);
    auto* s = sprite("grey", "grey", {0, 0, 0}, {2, 2});
    for (const Case& c : cases) {
        // The reference is drawn by the same renderer with the colour already in range, so the
        // comparison can be exact and needs no knowledge of how it blends.
        s->color = c.same_as;
        frame();
        const Rgba want = renderer->pixel(50, 50);
        s->color = c.color;
        frame();
        EXPECT_EQ(renderer->pixel(50, 50), want)
            << c.color.r << "," << c.color.g << "," << c.color.b << "," << c.color.a;
    }
    // Without the clamp, 128 * 2 would come out white; with it the picture keeps its 128.
    s->color = {2, 2, 2, 1};
    frame();
    EXPECT_TRUE(near(renderer->pixel(50, 50), {128, 128, 128, 255}))
        << "a tint above one does not brighten: " << renderer->pixel(50, 50);
}

TEST_F(WorldDraw, FlipsSwapTheTextureAndInactiveOrDisabledSpritesAreNotDrawn) {
    open(200, 100);
    // The sprite spans x from -2 to 2, so world x -1 and 1 are the middles of its two halves.
    auto* s = sprite("h", "halves", {0, 0, 0}, {4, 2});
    frame();
    EXPECT_TRUE(near(at_world({-1, 0, 0}), kRed));
    EXPECT_TRUE(near(at_world({1, 0, 0}), kBlue));
    s->flip_x = true;
    frame();
    EXPECT_TRUE(near(at_world({-1, 0, 0}), kBlue));
    EXPECT_TRUE(near(at_world({1, 0, 0}), kRed));
    s->set_enabled(false);
    frame();
    EXPECT_EQ(at_world({-1, 0, 0}), kBlack);
    // Enabled again before the object is switched off, so that each of the two switches is shown
    // to hide the sprite by itself.
    s->set_enabled(true);
    s->object()->set_active(false);
    frame();
    EXPECT_EQ(at_world({-1, 0, 0}), kBlack);
}

TEST_F(WorldDraw, TheDoubleSizeFileIsUsedWhenTheScreenWantsMorePixels) {
    open(200, 100);  // 10 pixels a unit; the 1x picture is 20 pixels, 0.2 units at 100 a unit
    auto* s = sprite("d", "dual", {0, 0, 0}, {2, 2});  // 20 pixels on screen: 1x is enough
    frame();
    EXPECT_TRUE(near(at_world({0, 0, 0}), kRed));
    // Only the size changes on the same sprite, so the file has to be chosen by the size on screen
    // at drawing time, not once when the sprite is loaded.
    s->size = {4, 4};  // 40 pixels on screen
    frame();
    EXPECT_TRUE(near(at_world({0, 0, 0}), kBlue));
}

// Start-up lists a frame's pictures with one renderer, decodes them on another thread and hands
// them to the window's renderer, which then draws the frame without reading a file.
TEST_F(WorldDraw, AListedFrameDrawsNothingAndItsPicturesCanBeDecodedAhead) {
    open(200, 100);
    sprite("a", "red", {-3, 0, 0}, {2, 2});
    sprite("d", "dual", {3, 0, 0}, {4, 4});  // 40 pixels on screen: the 2x file
    RenderOptions ro;
    ro.cpu_raster = false;
    auto lister = SdlRenderer::offscreen(200, 100, nullptr, std::move(ro));
    ASSERT_TRUE(lister);
    // Has to be asked for before the frame runs. That frame then records which pictures it needs
    // instead of drawing them.
    lister->list_next_frame();
    app->set_renderer(lister.get());
    frame();
    EXPECT_EQ(lister->pixel(150, 50), kBlack) << "a listed frame draws nothing";
    std::vector<std::string> names;
    const auto listed = lister->take_listed();
    for (const auto& f : listed) names.push_back(f.filename().string());
    // Sorted because the order of the list is not part of what is tested. "dual.png" must be
    // missing from it, since the sprite is large enough for the double-size file.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dual@2x.png", "red.png"}));

    std::vector<DecodedPicture> decoded;
    // Joined at once: the thread writes to decoded and reads listed by reference, so it must be
    // done before either is used again.
    std::thread([&] { decoded = decode_pictures(listed); }).join();
    ASSERT_EQ(decoded.size(), 2u);
    renderer->adopt_pictures(std::move(decoded));
    // The files are gone: the frame can only show what was handed over.
    fs::remove(root / "red.png");
    fs::remove(root / "dual@2x.png");
    // The App is given a plain pointer, so it has to go back to the fixture's renderer before
    // lister is destroyed at the end of the test.
    app->set_renderer(renderer.get());
    frame();
    EXPECT_TRUE(near(at_world({-3, 0, 0}), kRed)) << at_world({-3, 0, 0});
    EXPECT_TRUE(near(at_world({3, 0, 0}), kBlue)) << at_world({3, 0, 0});
}

class MissingPictures : public RenderTest {
  protected:
    void make_pictures() override {
        // A PNG signature and header, then nothing a decoder can use.
        fs::create_directories(root);
        std::ofstream out(root / "broken.png", std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,   0,
                                      13,   'I', 'H', 'D', 'R',  0,    0,    0,    16,   0,   0,
                                      0,    16,  8,   6,   0,    0,    0,    0xde, 0xad, 0xbe};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out << "garbage garbage garbage";
    }
    // Picture `name` drawn for a few frames shows the magenta and black checker, and one log
    // line names it.
    void expect_checker(const std::string& name, const std::function<Rgba(int, int)>& pixel) {
        sprite("m", name, {0, 0, 0}, {4, 4});
        for (int i = 0; i < 5; ++i) frame();
        int magenta = 0, black = 0;
        for (int y = 32; y < 68; ++y)
            for (int x = 82; x < 118; ++x) {
                const Rgba p = pixel(x, y);
                magenta += p == kMagenta;
                black += p == kBlack;
            }
        EXPECT_GT(magenta, 300) << name;
        EXPECT_GT(black, 300) << name;
        int lines = 0;
        for (const auto& l : app->log().lines())
            lines += l.find("'" + name + "'") != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
};

TEST_F(MissingPictures, DrawTheCheckerAndAreLoggedOnce) {
    for (const std::string name : {"nowhere", "broken"}) {
        open(200, 100);
        expect_checker(name, [&](int x, int y) { return renderer->pixel(x, y); });
    }
}

// The same in the browser's renderer, whose pictures come through the engine's own PNG codec.
TEST_F(MissingPictures, DrawTheCheckerAndAreLoggedOnceWithoutSdl) {
    for (const std::string name : {"nowhere", "broken"}) {
        open(200, 100);
        const TextCache::Fonts fonts;
        CpuRenderer web(200, 100, {{fonts.regular, fonts.bold}});
        app->set_renderer(&web);
        expect_checker(name, [&](int x, int y) { return web.image().pixel(x, y); });
        app->set_renderer(nullptr);
    }
}

TEST_F(WorldDraw, LiveParticlesAreDrawnWhereTheyAre) {
    open(200, 100);
    Object* o = app->scene().create("sparks");
    o->set_local_position({3, 1, 0});
    auto* ps = o->add<ParticleSystem>();
    // No speed, a long life and no emission of their own keep the particles on their object, and
    // nothing exists until emit() is called.
    ps->start_speed = {0, 0};
    ps->start_size = {1.5f, 1.5f};
    ps->start_lifetime = {10, 10};
    // Start and end colour are equal, so the age of a particle does not alter the expected colour.
    ps->start_color = ps->end_color = {1, 1, 0, 1};
    ps->emission_rate = 0;
    frame();
    EXPECT_EQ(at_world({3, 1, 0}), kBlack);
    ps->emit(3);
    frame();
    EXPECT_TRUE(near(at_world({3, 1, 0}), {255, 255, 0, 255}, 8)) << at_world({3, 1, 0});
    EXPECT_EQ(at_world({-3, 1, 0}), kBlack);
    EXPECT_EQ(renderer->stats().particles, 3);
    ps->sprite = app->assets().sprite("green");
    frame();
    // The particle colour multiplies the picture: green (0, 255, 0) tinted by yellow (1, 1, 0)
    // stays green, where yellow would mean the sprite was ignored.
    EXPECT_TRUE(near(at_world({3, 1, 0}), {0, 255, 0, 255}, 8)) << "tinted picture";
}

TEST_F(WorldDraw, WorldTextDrawsAtItsObject) {
    open(400, 200);  // 20 pixels a unit
    Object* o = app->scene().create("counter");
    o->set_local_position({5, 2, 0});
    auto* t = o->add<TextMesh>();
    t->text = "88";
    t->char_size = 2.0f;
    t->color = {0, 1, 0, 1};
    frame();
    // Samples a world rectangle in steps of 0.1 unit, which is 2 pixels here, and counts the
    // points where green is strong.
    auto count_green = [&](float x0, float x1, float y0, float y1) {
        int n = 0;
        for (float y = y0; y <= y1; y += 0.1f)
            for (float x = x0; x <= x1; x += 0.1f) n += at_world({x, y, 0}).g > 128;
        return n;
    };
    // The box reaches 1 unit to either side and 0.8 up and down from the object at (5, 2). The
    // next check covers a wide area to the left, where nothing may appear.
    EXPECT_GT(count_green(4.0f, 6.0f, 1.2f, 2.8f), 20);
    EXPECT_EQ(count_green(-6.0f, 2.5f, -4.0f, 4.0f), 0);
}

TEST_F(WorldDraw, AnOutlinedTextHasADarkRimOverAPaleGround) {
    open(400, 200);  // 20 pixels a unit
    // Ground and letters are both pale, so any dark pixel has to come from the rim.
    cam->background = {1, 1, 1, 1};
    Object* o = app->scene().create("counter");
    auto* t = o->add<TextMesh>();
    t->text = "0/6";
    t->char_size = 3.0f;
    t->color = {0.95f, 0.9f, 0.75f, 1};
    auto counts = [&] {
        int dark = 0, pale = 0;
        for (int y = 60; y < 140; ++y)
            for (int x = 120; x < 280; ++x) {
                const Rgba c = renderer->pixel(x, y);
                dark += c.r < 80 && c.g < 80;
                // The text colour is about (242, 230, 191) in bytes. Its blue falls between 150
                // and 220, while the white ground has 255 and is left out.
                pale += c.r > 200 && c.b < 220 && c.b > 150;  // the text's own cream
            }
        return std::pair{dark, pale};
    };
    frame();
    EXPECT_EQ(counts().first, 0) << "no rim unless asked for";
    // Even at 0.9 opacity over white, red comes to about 0.08 * 0.9 + 0.1 = 0.17, or 44 of 255,
    // well under the limit of 80.
    t->outline = {0.08f, 0.06f, 0.04f, 0.9f};
    frame();
    const auto [dark, pale] = counts();
    EXPECT_GT(dark, 100) << "the rim around the glyphs";
    EXPECT_GT(pale, 100) << "the glyphs themselves stay on top";
}

TEST_F(WorldDraw, MirroredViewMovesTextButKeepsItReadable) {
    open(400, 200);  // 20 pixels a unit
    Object* o = app->scene().create("counter");
    o->set_local_position({3, 0, 0});
    auto* t = o->add<TextMesh>();
    // An L differs from its mirror image, so comparing its two halves shows which way round the
    // glyph was drawn.
    t->text = "L";
    t->char_size = 4.0f;
    t->color = {0, 1, 0, 1};
    // Green pixels left and right of a world x, over the text's height.
    auto green = [&](float x0, float x1) {
        int n = 0;
        for (float y = -2.0f; y <= 2.0f; y += 0.1f)
            for (float x = x0; x <= x1; x += 0.1f) n += at_world({x, y, 0}).g > 128;
        return n;
    };
    frame();
    const int left = green(1.0f, 3.0f), right = green(3.0f, 5.0f);
    EXPECT_GT(left, right) << "an L has its stroke on the left";
    cam->mirror = true;
    frame();
    // The text moves to the mirrored place of its object and still reads as an L: its stroke
    // is on the screen's left, which in the mirrored view shows the larger world x.
    const int m_screen_left = green(3.0f, 5.0f), m_screen_right = green(1.0f, 3.0f);
    EXPECT_GT(m_screen_left + m_screen_right, 0) << "the text moved with the layout";
    EXPECT_GT(m_screen_left, m_screen_right) << "the glyphs were mirrored";
}

TEST_F(WorldDraw, FlashCoversEverythingAndFadesOut) {
    open(100, 100);
    sprite("r", "red", {0, 0, 0}, {2, 2});
    renderer->flash(0.25f);
    frame();
    // One pixel on the empty ground and one on the sprite, to show that the flash lies over both.
    EXPECT_EQ(renderer->pixel(5, 5), kWhite);
    EXPECT_EQ(renderer->pixel(50, 50), kWhite);
    frame();
    // The ground here is black, so the brightness is the flash's remaining strength: below 255 it
    // has begun to fade, above 100 it is still clearly there.
    const Rgba fading = renderer->pixel(5, 5);
    EXPECT_GT(fading.r, 100);
    EXPECT_LT(fading.r, 255);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(renderer->flashing());
    EXPECT_EQ(renderer->pixel(5, 5), kBlack);
    EXPECT_EQ(renderer->pixel(50, 50), kRed);
}

TEST_F(WorldDraw, SavedScreenshotReadsBackAsDrawn) {
    open(64, 32);
    sprite("h", "halves", {0, 0, 0}, {4, 2});
    frame();
    const fs::path file = root / "shot.png";
    std::string err;
    ASSERT_TRUE(renderer->save_png(file, &err)) << err;
    sdl::Surface back(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(back) << IMG_GetError();
    sdl::Surface rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 32);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 64; x += 5) {
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), renderer->pixel(x, y)) << x << "," << y;
        }
    // Every failure is reported at once, naming its path once: one that cannot be opened, one
    // that takes no bytes (a full disk), a folder, a FIFO.
    fs::create_directories(root / "a folder.png");
    std::vector<fs::path> bad = {root / "no" / "such" / "dir" / "x.png", root / "a folder.png"};
    if (fs::exists("/dev/full")) bad.push_back("/dev/full");
    // Nobody reads this FIFO: an ordinary open of it would wait for ever.
    if (::mkfifo((root / "a fifo.png").c_str(), 0600) == 0) bad.push_back(root / "a fifo.png");
    for (const auto& target : bad) {
        err.clear();
        EXPECT_FALSE(renderer->save_png(target, &err)) << target;
        const std::string name = target.filename().string();
        const size_t at = err.find(name);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(name, at + name.size()), std::string::npos) << "named twice: " << err;
    }
}

}  // namespace
}  // namespace gr::test

namespace gr::test {
namespace {

// The software renderer copies upright rectangles instead of filling triangles; both must give
// the same picture for flips, mirroring, negative scales, half turns, tints and partial fills.
TEST_F(WorldDraw, CopiedRectanglesMatchTheTriangles) {
    std::vector<Rgba> shots[2];
    for (int k = 0; k < 2; ++k) {
        RenderOptions o;
        // The first pass fills triangles, the second copies rectangles. Everything else in the
        // scene is the same for both.
        o.software_blits = k == 1;
        open(200, 100, o);
        cam->mirror = true;
        cam->background = {0.2f, 0.2f, 0.2f, 1};
        // Two rows of three sprites, each 4 units wide and 5 apart, so a gap of 1 unit keeps them
        // from overlapping.
        sprite("plain", "halves", {-6, 2, 0}, {4, 2});
        sprite("flip_x", "halves", {-1, 2, 0}, {4, 2})->flip_x = true;
        sprite("flip_y", "halves", {4, 2, 0}, {4, 2})->flip_y = true;
        sprite("negative", "halves", {-6, -2, 0}, {4, 2})->object()->set_local_scale({-1, 1, 1});
        sprite("half_turn", "halves", {-1, -2, 0}, {4, 2})->object()->set_local_euler({0, 0, 180});
        // Half transparent as well as tinted, so blending with the grey ground is compared too.
        sprite("tinted", "halves", {4, -2, 0}, {4, 2})->color = {0.5f, 1, 1, 0.5f};
        frame();
        // Confirms that each pass really took its own path. If both used triangles, the comparison
        // below would prove nothing.
        EXPECT_EQ(renderer->stats().blits > 0, k == 1);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) shots[k].push_back(renderer->pixel(x, y));
    }
    const auto& tri = shots[0];
    // Steadiness is judged on the triangle picture alone. Pixels within 2 of a colour change are
    // skipped, since the two ways of drawing may round an edge differently.
    auto steady = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int xx = std::clamp(x + dx, 0, 199), yy = std::clamp(y + dy, 0, 99);
                if (!near(tri[yy * 200 + xx], tri[y * 200 + x], 0)) return false;
            }
        return true;
    };
    int compared = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (!steady(x, y)) continue;
            ++compared;
            // A difference of up to 4 is accepted because the two paths may round tints and
            // blending differently.
            ASSERT_TRUE(near(shots[1][y * 200 + x], tri[y * 200 + x], 4))
                << "at " << x << "," << y << ": " << shots[1][y * 200 + x] << " vs "
                << tri[y * 200 + x];
        }
    // More than half of the 20000 pixels must have been compared, so that skipping edges cannot
    // empty the test.
    EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace gr::test
