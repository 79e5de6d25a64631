/*
 * Draws canvases of images and text into the fixture's renderer and checks by pixels where they
 * land. Each UiDraw test opens an output size, builds a Canvas with canvas() and widget(), runs
 * frame(), and often reduces the matching pixels to a Box with box_of(). Layout counts y upwards
 * while picture rows count downwards, so expected rows are the output height less a layout y. The
 * text tests also watch the renderer's texture cache and the App's log, and the tab test checks a
 * plain string function with no renderer at all.
 */
#include <gtest/gtest.h>

#include "platform/core/ui.h"
#include "platform/render/text_cache.h"
#include "render_fixture.h"

namespace gr::test {
namespace {

// The bounding box of the pixels that match, in picture coordinates (row 0 at the top).
struct Box {
    // The limits start inverted, beyond any real pixel, so the first match sets all four. Until
    // then width() and height() mean nothing; check empty() first.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
    bool empty() const { return count == 0; }
    // Both ends are inclusive: columns 100 to 149 make a width of 50.
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

class UiDraw : public RenderTest {
  protected:
    void make_pictures() override {
        write_solid_png(root / "red.png", 10, 10, kRed);
        // The 2:1 shape matters: the preserve_aspect test expects this picture to fill only half
        // the height of a square rect.
        write_png(root / "wide.png", 20, 10, [](int, int) { return kGreen; });
    }

    Object* canvas() {
        Object* c = app->scene().create("Canvas");
        c->add<Canvas>();  // 800 x 480 reference, match 0.5
        return c;
    }
    // Both anchors sit on one point, so size is the widget's full size and pos is the offset of
    // its pivot from that point. With anchor and pivot {1, 1} and pos {0, 0}, the widget's top
    // right corner is the canvas's. Sizes are in canvas units, which the scale factor turns into
    // pixels.
    RectTransform* widget(Object* parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        Object* o = app->scene().create(name, parent);
        auto* rt = o->add<RectTransform>();
        rt->anchor_min = rt->anchor_max = anchor;
        rt->pivot = pivot;
        rt->anchored_position = pos;
        rt->size_delta = size;
        return rt;
    }
    // Scans the whole output, so a stray matching pixel anywhere widens the box. The separate
    // count lets a test tell a solid area from scattered pixels.
    template <class Pred>
    Box box_of(Pred pred) {
        Box b;
        const glm::ivec2 size = renderer->output_size();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (pred(renderer->pixel(x, y))) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                    ++b.count;
                }
        return b;
    }
};

TEST_F(UiDraw, ImageAnchoredToTheTopRightStaysInThatCornerAtEveryWindowSize) {
    struct Case {
        int w, h;
        float scale;  // of the 800 x 480 reference, matching width and height half and half
    };
    // At 1600 x 720 the width is 2 times and the height 1.5 times the reference. An even match
    // takes the geometric mean, the root of 3 or about 1.73, so the 100 wide widget covers about
    // 173 pixels.
    for (const Case c : {Case{800, 480, 1.0f}, Case{1600, 720, std::sqrt(2.0f * 1.5f)}}) {
        open(c.w, c.h);
        Object* cv = canvas();
        ASSERT_NEAR(cv->get<Canvas>()->scale_factor(), c.scale, 1e-4f);
        auto* rt = widget(cv, "corner", {1, 1}, {1, 1}, {0, 0}, {100, 50});
        rt->object()->add<UIImage>()->sprite = app->assets().sprite("red");
        frame();
        save_shot("anchor_" + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Box b = box_of([](Rgba p) { return near(p, kRed); });
        ASSERT_FALSE(b.empty()) << c.w << "x" << c.h;
        EXPECT_EQ(b.x1, c.w - 1) << c.w << "x" << c.h;
        EXPECT_EQ(b.y0, 0) << c.w << "x" << c.h;
        EXPECT_NEAR(b.width(), 100 * c.scale, 1.5) << c.w << "x" << c.h;
        EXPECT_NEAR(b.height(), 50 * c.scale, 1.5) << c.w << "x" << c.h;
        // The count equals the box's area only when every pixel in it matches, which rules out
        // holes and strays.
        EXPECT_EQ(b.count, b.width() * b.height()) << "a solid rectangle";
    }
}

TEST_F(UiDraw, FillCropsFromTheLeftAndPreserveAspectFitsThePicture) {
    open(800, 480);
    Object* cv = canvas();
    auto* bar = widget(cv, "bar", {0, 0}, {0, 0}, {100, 100}, {200, 40});
    auto* img = bar->object()->add<UIImage>();
    img->sprite = app->assets().sprite("red");
    // A quarter of the 200 wide bar is 50 pixels, cut from the right: columns 100 to 149 remain.
    img->fill = 0.25f;
    // With a centred pivot, {600, 300} is the middle of the rect. The 2:1 picture is fitted to 100
    // x 50 around it.
    auto* pic = widget(cv, "pic", {0, 0}, {0.5f, 0.5f}, {600, 300}, {100, 100});
    auto* fit = pic->object()->add<UIImage>();
    fit->sprite = app->assets().sprite("wide");  // 2:1
    fit->preserve_aspect = true;
    frame();

    const Box red = box_of([](Rgba p) { return near(p, kRed); });
    EXPECT_EQ(red.x0, 100);
    EXPECT_NEAR(red.width(), 50, 1);
    EXPECT_NEAR(red.height(), 40, 1);
    // The bar's bottom is 100 above the canvas's, so its last row is 480 - 100 - 1 = 379.
    EXPECT_NEAR(red.y1, 480 - 100 - 1, 1);
    const Box green = box_of([](Rgba p) { return near(p, kGreen); });
    EXPECT_NEAR(green.width(), 100, 1);
    EXPECT_NEAR(green.height(), 50, 1);
    EXPECT_NEAR((green.x0 + green.x1) / 2.0, 600, 1);
    EXPECT_NEAR((green.y0 + green.y1) / 2.0, 480 - 300, 1);

    // An empty bar must vanish altogether, without a sliver at its left edge.
    img->fill = 0;
    frame();
    EXPECT_TRUE(box_of([](Rgba p) { return near(p, kRed); }).empty());
}

TEST_F(UiDraw, CanvasIsDrawnOverTheWorldAndAnImageWithoutPictureIsItsColour) {
    open(800, 480);
    sprite("world", "red", {0, 0, 0}, {20, 20});
    Object* cv = canvas();
    auto* rt = widget(cv, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    rt->object()->add<UIImage>()->color = {0, 0, 1, 1};
    frame();
    EXPECT_EQ(renderer->pixel(400, 240), kBlue);
    // The panel covers columns 350 to 449, so column 200 shows the world behind it.
    EXPECT_TRUE(near(renderer->pixel(200, 240), kRed));
}

TEST_F(UiDraw, TextDrawsInsideItsRectAtTheCanvasScale) {
    // Opens the output afresh on each call, so results at different sizes can be compared. An
    // empty box passes the checks in here, which leaves it to the caller to notice that nothing
    // was drawn.
    auto text_box = [&](int w, int h, const std::string& align, bool wrap, const std::string& s) {
        open(w, h);
        Object* cv = canvas();
        auto* rt = widget(cv, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
        auto* t = rt->object()->add<UIText>();
        t->text = s;
        t->font_size = 24;
        t->align = align;
        t->wrap = wrap;
        frame();
        const UIRect r = rt->screen_rect();
        // The threshold drops the faint antialiased fringe, so the box may be slightly smaller
        // than the glyphs.
        Box b = box_of([](Rgba p) { return p.r > 100; });
        // Everything drawn lies in the rect (flipped to picture rows).
        if (!b.empty()) {
            EXPECT_GE(b.x0, r.min.x - 1);
            EXPECT_LE(b.x1, r.max.x + 1);
            EXPECT_GE(b.y0, h - r.max.y - 1);
            EXPECT_LE(b.y1, h - r.min.y + 1);
        }
        return b;
    };
    const Box centred = text_box(800, 480, "center", true, "Gunroom");
    ASSERT_FALSE(centred.empty());
    EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 400, 4);
    EXPECT_NEAR(centred.height(), 24, 8) << "cap height and descender of a 24 pixel font";

    const Box left = text_box(800, 480, "left", true, "Gunroom");
    // The 300 wide rect is centred on 400 and spans 250 to 550, the two edges that left and right
    // alignment are measured against.
    EXPECT_NEAR(left.x0, 250, 4);
    const Box right = text_box(800, 480, "right", true, "Gunroom");
    EXPECT_NEAR(right.x1, 550, 4);

    const Box big = text_box(1600, 720, "center", true, "Gunroom");
    // The larger canvas scales by the root of 3, and the text has to grow with it.
    EXPECT_NEAR(static_cast<double>(big.width()) / centred.width(), std::sqrt(3.0), 0.1);

    const Box wrapped =
        text_box(800, 480, "center", true, "a long line of words that cannot fit on one line");
    EXPECT_LE(wrapped.width(), 300);
    EXPECT_GT(wrapped.height(), 2 * 24) << "broken onto several lines";
}

TEST_F(UiDraw, TextTexturesAreReusedAndEvictedBeyondTheLimit) {
    RenderOptions small;
    small.text_cache.entries = 4;
    open(800, 480, small);
    Object* cv = canvas();
    auto* t =
        widget(cv, "n", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60})->object()->add<UIText>();
    t->text = "same";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(renderer->text_cache().entries(), 1u);
    // Colour is applied at drawing time, so changing it must not make a second cache entry.
    t->color = {1, 0, 0, 1};
    frame();
    EXPECT_EQ(renderer->text_cache().entries(), 1u) << "a new colour tints the same texture";
    for (int i = 0; i < 20; ++i) {
        t->text = std::to_string(i);
        frame();
        EXPECT_LE(renderer->text_cache().entries(), 4u);
    }
    // With one texture a string, "same" and the 20 numbers make 21. At most 4 may stay, so 17 have
    // to go; the bound leaves one to spare.
    EXPECT_GE(renderer->text_cache().evictions(), 16u);
    EXPECT_GT(box_of([](Rgba p) { return p.r > 100; }).count, 0) << "the newest text still draws";
}

TEST_F(UiDraw, MissingFontIsReportedOnceAndDrawsNothing) {
    RenderOptions o;
    o.fonts.regular = root / "no_such_font.ttf";
    open(800, 480, o);
    Object* cv = canvas();
    widget(cv, "t", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60})->object()->add<UIText>()->text =
        "hello";
    // Each frame needs the font again, so a single log line shows that the failure is remembered.
    for (int i = 0; i < 3; ++i) frame();
    int lines = 0;
    for (const auto& l : app->log().lines())
        lines += l.find("no_such_font.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(box_of([](Rgba p) { return p.r > 0; }).empty());
}

TEST(TextTabs, ATabIsDrawnAsSpaceToTheNextStopOfFour) {
    struct Case {
        const char *in, *out;
    };
    // "Caliber:" ends at column 8, already a stop, so the tab gives four full spaces; "ab" needs
    // two. A newline restarts the count: "xyz" ends at column 3 and needs one space, where
    // counting on from the first line would give more.
    for (const Case c : {Case{"Caliber:\t45/70", "Caliber:    45/70"}, Case{"ab\tc", "ab  c"},
                         Case{"a\nxyz\tq", "a\nxyz q"}, Case{"no tab", "no tab"}})
        EXPECT_EQ(without_tabs(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace gr::test
