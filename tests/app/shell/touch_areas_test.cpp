// The touch areas match what is drawn: on every rig at rest, each part a finger works answers
// over its own picture (its area covers at least half of the picture's drawn box), is at least
// 44 px across at 1280x720 and answers at its own middle; where two areas overlap, a touch there
// goes to the smaller part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/app_module.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    bool empty() const { return !(hi.x > lo.x && hi.y > lo.y); }
    float area() const { return empty() ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y); }
    void add(glm::vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    Box cut(const Box& o) const {
        Box r;
        r.lo = glm::max(lo, o.lo);
        r.hi = glm::min(hi, o.hi);
        return r;
    }
};

// The drawn box of a sprite on screen: the picture's content inside its canvas.
Box picture_box(const Camera& cam, const SpriteRenderer& s) {
    Box b;
    if (!s.sprite) return b;
    const glm::vec2 size = s.world_size();
    const glm::vec4 a = s.sprite->area.fraction();
    const float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    const float lx = x0 + a.x * size.x, rx = x0 + a.z * size.x;
    const float by = y0 + (1.0f - a.w) * size.y, ty = y0 + (1.0f - a.y) * size.y;
    for (const glm::vec2 p :
         {glm::vec2(lx, by), glm::vec2(rx, by), glm::vec2(rx, ty), glm::vec2(lx, ty)})
        b.add(glm::vec2(cam.world_to_screen(s.object()->transform_point({p.x, p.y, 0.0f}))));
    return b;
}

Box volume_box(const Camera& cam, const TouchVolume& v) {
    Box b;
    for (const auto& c : v.corners())
        b.add(glm::vec2(cam.world_to_screen({c.x, c.y, v.world_z()})));
    return b;
}

// The parts a finger works: every pickable area on the rig but the view's drag surface and the
// badges and icons that only show a state.
bool worked_by_finger(const Object& o) {
    const std::string& n = o.name();
    return n != "MasterParent_drag" && n != "ActionToggle" && n != "metakIcon" && n != "moonIcon" &&
           n != "CylView";
}

// Pictures a part carries that lie out of sight while the rig is at rest, which its area need not
// cover: the bolts that a pump or a charging handle moves, inside the receiver.
struct OutOfSight {
    int row;
    const char* picture;
};
constexpr OutOfSight kOutOfSight[] = {{0, "bolt"}, {5, "rel_panel"}};

bool out_of_sight(int row, const Object& o) {
    for (const auto& h : kOutOfSight)
        if (h.row == row && o.name() == h.picture) return true;
    return false;
}

// Parts whose area covers only a chosen piece of their picture. The Duelmark turns up by its
// barrel alone: the rest of the body is the lock, the trigger and the grip, where a near miss on
// the hammer or the triggers must not turn the pistol.
bool covers_a_piece_only(int row, const Object& o) {
    return row == 6 && o.name() == "Telo";
}

// The poses scanned: every rig at rest, and the muzzle-loaders turned upright for loading, where
// the ramrod is worked on a body drawn smaller. Upright only the loading parts are worked; the
// hammer, the triggers and the cap wait until the weapon lies again.
struct Pose {
    int row;
    const char* lines;
    std::vector<std::string> parts;  // the parts worked in this pose; empty: all of them
};
std::vector<Pose> poses() {
    std::vector<Pose> p;
    for (int row = 0; row <= 13; ++row) p.push_back({row, "", {}});
    for (int row : {6, 10})
        p.push_back({row, "tap Telo\nwait 1\n", {"Telo", "Sipka", "Barut", "MetakZrno"}});
    return p;
}

TEST(TouchAreas, EveryPartAnswersOverItsPictureAndIsBigEnough) {
    Shell s{{}, 1280, 720, true, Entry::intro};
    s.identity_order();
    std::ostringstream out, err;
    Session session{*s.app, out};
    add_app_commands(session);
    std::string report;
    for (const Pose& pose : poses()) {
        const int row = pose.row;
        std::istringstream in("row " + std::to_string(row) + "\nwait 1.5\n" + pose.lines);
        ASSERT_EQ(session.run(in, err), 0) << err.str();
        const Camera* cam = s.app->main_camera();
        ASSERT_TRUE(cam);
        const std::string at = "row " + std::to_string(row) + (*pose.lines ? " upright" : "");
        std::vector<std::pair<TouchVolume*, Box>> areas;
        for (TouchVolume* v : s.app->volumes().all()) {
            Object* o = v->object();
            if (!o->active_in_hierarchy() || !v->pickable || !v->enabled() || !worked_by_finger(*o))
                continue;
            if (!pose.parts.empty() &&
                std::find(pose.parts.begin(), pose.parts.end(), o->name()) == pose.parts.end())
                continue;
            const Box area = volume_box(*cam, *v);
            areas.emplace_back(v, area);
            Box pic;
            std::function<void(Object*)> walk = [&](Object* x) {
                if (!x->active_in_hierarchy() || out_of_sight(row, *x)) return;
                if (auto* r = x->get<SpriteRenderer>(); r && r->enabled() && r->sprite) {
                    const Box b = picture_box(*cam, *r);
                    pic.add(b.lo);
                    pic.add(b.hi);
                }
                for (Object* c : x->children())
                    if (!c->get<TouchVolume>()) walk(c);
            };
            walk(o);
            const std::string where = at + " " + o->name();
            const glm::vec2 size = area.hi - area.lo;
            if (std::min(size.x, size.y) < 44.0f)
                report += where + ": area " + std::to_string(int(size.x)) + "x" +
                          std::to_string(int(size.y)) + " px, under 44\n";
            if (!pic.empty() && !covers_a_piece_only(row, *o) &&
                area.cut(pic).area() < 0.5f * pic.area())
                report += where + ": area covers " +
                          std::to_string(int(100.0f * area.cut(pic).area() / pic.area())) +
                          "% of its picture\n";
        }
        // A part answers at the middle of its own area, where a press by its name lands.
        for (const auto& [v, area] : areas) {
            TouchVolume* got = s.app->volumes().pick(*cam, (area.lo + area.hi) * 0.5f);
            if (got != v)
                report += at + ": the middle of " + v->object()->name() + " goes to " +
                          (got ? got->object()->name() : std::string("nothing")) + "\n";
        }
        // An overlap answers for the smaller part.
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const Box both = areas[i].second.cut(areas[j].second);
                if (both.empty()) continue;
                const bool i_smaller = areas[i].second.area() < areas[j].second.area();
                TouchVolume* small = i_smaller ? areas[i].first : areas[j].first;
                TouchVolume* got = s.app->volumes().pick(*cam, (both.lo + both.hi) * 0.5f);
                if (got && got != small && got->object()->name() != "MasterParent_drag")
                    report += at + ": the overlap of " + areas[i].first->object()->name() +
                              " and " + areas[j].first->object()->name() + " goes to " +
                              got->object()->name() + ", not the smaller " +
                              small->object()->name() + "\n";
            }
    }
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace gr::test
