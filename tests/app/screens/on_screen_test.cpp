#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../shell/shell_support.h"
#include "app/app_module.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_renderer.h"

namespace gr::test {
namespace {

// A clear colour no weapon picture uses: everything else on the frame is the weapon.
constexpr Rgba kKey{255, 0, 255, 255};

struct Shape {
    int w, h;
    const char* name;
};
const Shape kShapes[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {1440, 720, "2:1"}};

// A button's rectangle in picture pixels (row 0 at the top).
struct Box {
    std::string name;
    int x0, y0, x1, y1;
};

std::string path_of(Object* o) {
    std::string p = o->name();
    for (Object* q = o->parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

// The buttons the player sees over the gun view: active, with a picture of their own, and
// smaller than half the screen (the ground that takes drags is not a button to keep clear of).
std::vector<Box> visible_buttons(App& app, int w, int h) {
    std::vector<Box> out;
    app.scene().for_each([&](Object& o) {
        auto* sel = o.get<Selectable>();
        auto* rt = o.get<RectTransform>();
        auto* img = o.get<UIImage>();
        if (!sel || !rt || !img || !img->sprite || !o.active_in_hierarchy() || !sel->enabled())
            return;
        if (img->color.a <= 0.01f) return;
        UIRect r = rt->screen_rect();
        if (r.size().x * r.size().y > 0.5f * float(w * h)) return;
        out.push_back(
            {path_of(&o), int(r.min.x), h - int(r.max.y), int(r.max.x), h - int(r.min.y)});
    });
    return out;
}

// Every row's gun view (slot 13: the machine gun), at rest after its set-up, at the three screen
// shapes: the weapon is drawn alone (no canvases, no backdrop) and must neither touch the screen's
// edge nor lie under a button, where a touch would reach the button and not the part.
class OnScreen : public ::testing::TestWithParam<int> {};

TEST_P(OnScreen, WeaponClearOfTheEdgesAndTheButtons) {
    const int row = GetParam();
    for (const Shape& shape : kShapes) {
        Shell s({}, shape.w, shape.h);
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(1.5);
        const std::vector<Box> buttons = visible_buttons(*s.app, shape.w, shape.h);

        Camera* cam = s.app->main_camera();
        ASSERT_NE(cam, nullptr);
        for (Object* root : s.app->scene().roots()) {
            if (root->name() == "MasterParent") continue;
            if (root == cam->object()) {
                for (Object* c : root->children()) c->set_active(false);
                continue;
            }
            root->set_active(false);
        }
        cam->background = {1, 0, 1, 1};
        std::string err;
        auto r = SdlRenderer::offscreen(shape.w, shape.h, &err);
        ASSERT_TRUE(r) << err;
        r->draw(*s.app);

        int edge = 0;
        std::vector<int> under(buttons.size(), 0);
        int x0 = shape.w, y0 = shape.h, x1 = -1, y1 = -1;
        for (int y = 0; y < shape.h; ++y)
            for (int x = 0; x < shape.w; ++x) {
                if (r->pixel(x, y) == kKey) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
                if (x == 0 || y == 0 || x == shape.w - 1 || y == shape.h - 1) ++edge;
                for (size_t b = 0; b < buttons.size(); ++b)
                    if (x >= buttons[b].x0 && x < buttons[b].x1 && y >= buttons[b].y0 &&
                        y < buttons[b].y1)
                        ++under[b];
            }
        const std::string where = "row " + std::to_string(row) + " at " + shape.name;
        ASSERT_GE(x1, 0) << where << ": nothing of the weapon is drawn";
        EXPECT_EQ(edge, 0) << where << ": the weapon (" << x0 << "," << y0 << ")-(" << x1 << ","
                           << y1 << ") touches the screen's edge";
        for (size_t b = 0; b < buttons.size(); ++b)
            EXPECT_EQ(under[b], 0)
                << where << ": " << under[b] << " weapon pixels under " << buttons[b].name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, OnScreen, ::testing::Range(0, 14),
                         [](const auto& info) { return "Row" + std::to_string(info.param); });

}  // namespace
}  // namespace gr::test
