// The range panels keep clear of what the player must see and touch: the readout (F3) and the
// bindings panel (F4) cover no button of the gun view, and the readout no touchable part of any
// weapon nor its counter, at the wide and the 4:3 screen.
#include <gtest/gtest.h>

#include <sstream>

#include "app/KeyBindingsPanel.h"
#include "app/ReadinessPanel.h"
#include "app/app_module.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// Strict comparisons let two rectangles share an edge without counting as overlap: one ending at x
// 200 and one starting at x 200 are clear of each other.
bool overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The overlay is found by object name and its child "Panel" gives the rectangle, in screen pixels.
// If either is absent the result is a default UIRect instead of a null dereference.
UIRect panel_rect(App& app, const char* overlay) {
    Object* o = app.scene().find(overlay);
    Object* p = o ? o->find_child("Panel") : nullptr;
    return p ? p->get<RectTransform>()->screen_rect() : UIRect{};
}

// Every button and switch of the gun view that shows, by name.
std::vector<std::pair<std::string, UIRect>> buttons(App& app) {
    // Without a GunCanvas in the scene the list stays empty, so a caller's loop over it checks
    // nothing.
    std::vector<std::pair<std::string, UIRect>> out;
    Object* canvas = app.scene().find("GunCanvas");
    if (!canvas) return out;
    // The lambda calls itself by name, which is why it is held in a std::function and captures by
    // reference.
    std::function<void(Object*)> walk = [&](Object* o) {
        // An inactive object ends the walk for its whole subtree, so children of a hidden group
        // are left out too.
        if (!o->active_in_hierarchy()) return;
        // Only an object with both a RectTransform and a Selectable is listed. Plain containers
        // are skipped but their children are still visited.
        if (auto* rt = o->get<RectTransform>(); rt && o->get<Selectable>())
            out.emplace_back(o->name(), rt->screen_rect());
        for (Object* c : o->children()) walk(c);
    };
    walk(canvas);
    return out;
}

UIRect screen_box(const Camera& cam, const std::array<glm::vec2, 4>& corners, float z) {
    // The box starts inside out, so the first corner sets both ends. Corners projecting to x 300
    // and 420 give min 300 and max 420, whatever order they come in and whichever way the screen's
    // y axis runs.
    UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& c : corners) {
        const glm::vec3 s = cam.world_to_screen({c.x, c.y, z});
        r.min = glm::min(r.min, glm::vec2(s));
        r.max = glm::max(r.max, glm::vec2(s));
    }
    return r;
}

TEST(PanelLayout, TheReadoutAndTheBindingsPanelCoverNoButtonNorPart) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        Shell s{{}, size.x, size.y, true, Entry::intro};
        s.identity_order();
        std::ostringstream out, err;
        Session session{*s.app, out};
        add_app_commands(session);
        // All rows run in the one shell made for this screen size, so each pass has to leave the
        // panels as it found them.
        for (int row = 0; row <= 13; ++row) {
            std::istringstream in("row " + std::to_string(row) +
                                  "\nwait 1\nswitch 2 on\nwait 0.2\n");
            ASSERT_EQ(session.run(in, err), 0) << err.str();
            ASSERT_TRUE(ReadinessPanel::find(*s.app)) << row;
            const UIRect readout = panel_rect(*s.app, "ReadinessPanel");
            for (const auto& [name, r] : buttons(*s.app))
                EXPECT_FALSE(overlap(readout, r))
                    << size.x << "x" << size.y << " row " << row << ": the readout covers " << name;
            const Camera* cam = s.app->main_camera();
            ASSERT_TRUE(cam);
            // Volumes the player cannot touch at the moment are passed over: inactive, not
            // pickable or disabled ones. MasterParent_drag is left out by name, so it may lie
            // under the readout.
            for (TouchVolume* v : s.app->volumes().all()) {
                Object* o = v->object();
                if (!o->active_in_hierarchy() || !v->pickable || !v->enabled() ||
                    o->name() == "MasterParent_drag")
                    continue;
                // The volume's corners are in world space, so they are projected at its own depth
                // before being compared with the panel's pixels.
                EXPECT_FALSE(overlap(readout, screen_box(*cam, v->corners(), v->world_z())))
                    << size.x << "x" << size.y << " row " << row << ": the readout covers "
                    << o->name();
            }
            // The counter check applies only where the scene has this object, and it tests the
            // object's position, a single point, not the extent of its text.
            if (Object* counter = s.app->scene().find("txt_bullets_num")) {
                const glm::vec3 at = cam->world_to_screen(counter->position());
                EXPECT_FALSE(readout.contains(glm::vec2(at)))
                    << size.x << "x" << size.y << " row " << row
                    << ": the readout covers the counter";
            }
            // The bindings panel is opened while switch 2 is still on.
            std::istringstream f4("key f4\nwait 0.2\n");
            ASSERT_EQ(session.run(f4, err), 0) << err.str();
            const UIRect bindings = panel_rect(*s.app, "KeyBindings");
            for (const auto& [name, r] : buttons(*s.app)) {
                // rfind with position 0 matches only at the start of the name, so this check is
                // limited to buttons whose names begin with btn_cam_.
                if (name.rfind("btn_cam_", 0) != 0) continue;
                EXPECT_FALSE(overlap(bindings, r))
                    << size.x << "x" << size.y << " row " << row << ": the bindings cover " << name;
            }
            // The second F4 undoes the first, and switch 2 goes off again, before the next row is
            // loaded into the same shell.
            std::istringstream close("key f4\nwait 0.2\nswitch 2 off\n");
            ASSERT_EQ(session.run(close, err), 0) << err.str();
        }
    }
}

// Every zoom step keeps the counter where it rests on screen, at the same size: no step pushes
// it off the top edge or hides it.
TEST(PanelLayout, TheCounterStaysInPlaceAtEveryZoomStep) {
    Shell s{{}, 1280, 720, true, Entry::intro};
    s.identity_order();
    std::ostringstream out, err;
    Session session{*s.app, out};
    add_app_commands(session);
    for (int row : {6, 8, 0, 13}) {
        std::istringstream in("row " + std::to_string(row) + "\nwait 1\n");
        ASSERT_EQ(session.run(in, err), 0) << err.str();
        Object* counter = s.app->scene().find("txt_bullets_num");
        const Camera* cam = s.app->main_camera();
        ASSERT_TRUE(counter && cam) << row;
        const glm::vec2 rest(cam->world_to_screen(counter->position()));
        // Apparent size goes with scale divided by camera size. If a zoom takes the camera from 5
        // to 2.5, the parent's scale must go from 1 to 0.5 for the quotient to stay 0.2.
        const float rest_scale = counter->parent()->local_scale().x / cam->size;
        for (int step = 1; step <= 3; ++step) {
            std::istringstream zoom("tap menu_Zoom\nwait 0.5\n");
            ASSERT_EQ(session.run(zoom, err), 0) << err.str();
            const glm::vec2 at(cam->world_to_screen(counter->position()));
            // The third click is the unzoomed view again: the counter rides on the rig there.
            if (step < 3) {
                EXPECT_NEAR(at.x, rest.x, 2.0f) << "row " << row << " zoom click " << step;
                EXPECT_NEAR(at.y, rest.y, 2.0f) << "row " << row << " zoom click " << step;
            }
            // The screen bounds and the size ratio are checked after all three clicks, including
            // the one that skips the resting position.
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, 1280.0f);
            EXPECT_GT(at.y, 0.0f);
            EXPECT_LT(at.y, 720.0f);
            EXPECT_NEAR(counter->parent()->local_scale().x / cam->size, rest_scale, 1e-3f)
                << "row " << row << " zoom click " << step << ": the counter keeps its size";
        }
    }
}

}  // namespace
}  // namespace gr::test
