// Kept world transforms, the pick grid, the class lookups that stand in for dynamic_cast and the
// late-update list: each is checked against what a plain walk over everything would answer.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/volumes.h"
#include "test_support.h"

namespace gr::test {
namespace {

// Climbs the parent links to the root and multiplies local matrices only, so the result owes
// nothing to any world transform the objects keep. A null object gives the identity.
glm::mat4 world_from_scratch(const Object* o) {
    glm::mat4 m(1.0f);
    std::vector<const Object*> chain;
    for (; o; o = o->parent()) chain.push_back(o);
    // The chain holds the object first and the root last, so it is walked backwards: for a child C
    // under P the product is P * C, and a point passes through C's matrix first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * (*it)->local_matrix();
    return m;
}

// Compares entry by entry, with a tolerance that is relative above 1 and absolute below it: an
// entry of 50 in b allows a difference of 0.005, an entry of 0.2 allows 0.0001.
bool near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const float scale = std::max(1.0f, std::fabs(b[c][r]));
            if (std::fabs(a[c][r] - b[c][r]) > 1e-4f * scale) return false;
        }
    return true;
}

// Random edits of a tree (moves, turns, scales, new parents kept in place or not, activity,
// world positions and rotations), each followed by a read of a random object: every read
// matches the product of the local matrices up its chain.
TEST(WorldTransforms, KeptValuesFollowEveryKindOfChange) {
    App app(headless_config());
    // The seed is fixed, so a failing step number leads to the same edit when the same build runs
    // again.
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Object*> all;
    for (int i = 0; i < 40; ++i) {
        // Objects 0, 5, 10 and so on are roots. The others hang under some earlier object, which
        // gives chains of mixed depth and cannot form a loop.
        Object* parent = all.empty() || i % 5 == 0 ? nullptr : all[rng() % all.size()];
        Object* o = app.scene().create("o" + std::to_string(i), parent);
        o->set_local_position({uni(-3, 3), uni(-3, 3), uni(-1, 1)});
        o->set_local_euler({0, 0, uni(0, 360)});
        all.push_back(o);
    }
    for (int step = 0; step < 3000; ++step) {
        Object* o = all[rng() % all.size()];
        // Seven edits share eight draws; the eighth changes nothing, so some reads directly follow
        // another read.
        switch (rng() % 8) {
            case 0:
                o->set_local_position({uni(-3, 3), uni(-3, 3), uni(-1, 1)});
                break;
            case 1:
                o->set_local_rotation(quat_from_euler({uni(0, 360), 0, uni(0, 360)}));
                break;
            case 2:
                o->set_local_scale({uni(0.5f, 2), uni(0.5f, 2), 1});
                break;
            case 3:
                // One draw in four makes the object a root. The drawn parent may be the object
                // itself or one of its descendants, so set_parent has to keep the tree free of
                // loops: the walks up the chain here end only at a null parent.
                o->set_parent(rng() % 4 ? all[rng() % all.size()] : nullptr, rng() % 2);
                break;
            case 4:
                o->set_active(!o->active_self());
                break;
            case 5:
                o->set_position({uni(-3, 3), uni(-3, 3), 0});
                break;
            case 6:
                o->set_rotation(quat_from_euler({0, 0, uni(0, 360)}));
                break;
            default:
                break;
        }
        // Drawn apart from the edited object, so the read may fall on a descendant whose own
        // values were not touched, or on an object that has gathered several edits since its last
        // read.
        const Object* r = all[rng() % all.size()];
        ASSERT_TRUE(near(r->world_matrix(), world_from_scratch(r))) << "step " << step;
        glm::quat q = r->local_rotation();
        glm::vec3 s = r->local_scale();
        for (const Object* p = r->parent(); p; p = p->parent()) {
            // Rotation and scale are folded separately, without the matrix: rotations multiply
            // with the parent on the left, scales multiply per axis, so 2 under a parent of 0.5
            // gives 1.
            q = p->local_rotation() * q;
            s *= p->local_scale();
        }
        // The four components are compared directly, so a quaternion of opposite sign fails
        // although it stands for the same turn.
        ASSERT_LT(glm::length(glm::vec4(r->rotation().x - q.x, r->rotation().y - q.y,
                                        r->rotation().z - q.z, r->rotation().w - q.w)),
                  1e-4f)
            << "step " << step;
        ASSERT_LT(glm::length(r->lossy_scale() - s), 1e-4f) << "step " << step;
    }
}

// The rule of Volumes::pick applied to every volume in the order of making.
TouchVolume* pick_by_walking(App& app, const Camera& cam, glm::vec2 screen) {
    // One world point serves all volumes: containment looks at x and y only, and depth comes from
    // each volume's own z.
    const glm::vec3 w = cam.screen_to_world(glm::vec3(screen, 0.0f));
    TouchVolume* best = nullptr;
    float best_z = 0;
    for (auto* v : app.volumes().all()) {
        if (!v->pickable || !v->is_active_and_enabled() || !v->contains(glm::vec2(w))) continue;
        const float z = v->world_z();
        // The point is moved to the volume's depth before the test, so a volume in front of the
        // near plane cannot win.
        if (cam.depth_of(glm::vec3(w.x, w.y, z)) < cam.near_clip) continue;
        // A smaller z wins when the two differ by more than 1e-6; otherwise the higher serial
        // wins. At equal z, serial 12 replaces 9. Two volumes on one object share a serial, so the
        // one met first stays.
        if (best &&
            !(std::fabs(z - best_z) > 1e-6f ? z < best_z
                                            : v->object()->serial() > best->object()->serial()))
            continue;
        best = v;
        best_z = z;
    }
    return best;
}

// Parts of many sizes (some nested, turned, scaled, thin or of no size at all, several on one
// object, some switched off) keep moving, appearing and going; after each change the picks at
// random points, and at the parts' own corners, equal those of a walk over every volume.
TEST(PickGrid, AnswersAsAWalkOverEveryVolumeWhilePartsMoveComeAndGo) {
    App app(headless_config());
    Object* camo = app.scene().create("Main Camera");
    camo->set_local_position({0, 0, -10});
    Camera* cam = camo->add<Camera>();
    std::mt19937 rng(11);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Entries are not removed when a part is destroyed. The null checks after get() rely on the
    // handle of a destroyed object giving null.
    std::vector<Ref<Object>> parts;
    auto add_part = [&] {
        // Two draws in three make a root; a drawn handle whose object is gone gives a null parent
        // and so a root as well.
        Object* parent = parts.empty() || rng() % 3 ? nullptr : parts[rng() % parts.size()].get();
        Object* o = app.scene().create("p", parent);
        o->set_local_position({uni(-8, 8), uni(-5, 5), uni(-2, 2)});
        o->set_local_euler({0, 0, uni(0, 360)});
        // Kind 0 has no size, 1 is a line without height, 2 is large, and 3 carries two volumes on
        // one object, which brings up the equal-serial case. The rest are ordinary.
        const int kind = static_cast<int>(rng() % 10);
        const glm::vec2 size = kind == 0   ? glm::vec2(0.0f)
                               : kind == 1 ? glm::vec2(uni(1, 3), 0.0f)
                               : kind == 2 ? glm::vec2(uni(8, 20), uni(8, 20))
                                           : glm::vec2(uni(0.2f, 2), uni(0.2f, 2));
        for (int n = kind == 3 ? 2 : 1; n > 0; --n) {
            auto* v = o->add<TouchVolume>();
            v->size = size;
            v->center = {uni(-0.5f, 0.5f), uni(-0.5f, 0.5f)};
            v->pickable = rng() % 8 != 0;
        }
        if (rng() % 10 == 0) o->set_active(false);
        parts.emplace_back(o);
    };
    for (int i = 0; i < 60; ++i) add_part();
    int hits = 0;
    for (int step = 0; step < 600; ++step) {
        Object* o = parts[rng() % parts.size()].get();
        switch (rng() % 7) {
            case 0:
                add_part();
                break;
            case 1:
                if (o) app.scene().destroy_now(o);
                // The object is gone at once, so the pointer is cleared to keep the corner step
                // below from using it.
                o = nullptr;
                break;
            case 2:
                if (o) o->set_active(!o->active_self());
                break;
            case 3:
                if (o) o->get<TouchVolume>()->set_enabled(rng() % 2);
                break;
            case 4:
                if (o) o->set_local_scale({uni(0.3f, 3), uni(0.3f, 3), 1});
                break;
            default:
                if (o) o->set_local_position({uni(-8, 8), uni(-5, 5), uni(-2, 2)});
                break;
        }
        std::vector<glm::vec2> points;
        for (int k = 0; k < 6; ++k) points.push_back({uni(0, 1280), uni(0, 720)});
        // Corners lie on the very edge of a volume, where rounding decides containment, so a
        // lookup that narrows its candidates too tightly would show up here.
        if (o)
            for (const auto& c : o->get<TouchVolume>()->corners()) {
                const glm::vec3 s = cam->world_to_screen({c, 0.0f});
                points.push_back({s.x, s.y});
            }
        for (const glm::vec2 p : points) {
            TouchVolume* want = pick_by_walking(app, *cam, p);
            ASSERT_EQ(app.volumes().pick(*cam, p), want) << "step " << step;
            const auto list = app.volumes().pick_all(*cam, p);
            // The front of the full list has to be the single pick, with an empty list standing
            // for null.
            ASSERT_EQ(list.empty() ? nullptr : list.front(), want) << "step " << step;
            hits += want != nullptr;
        }
    }
    // Each step tries at least six points, 3600 or more in all. Without this floor the test could
    // pass on comparisons of null with null.
    EXPECT_GT(hits, 500) << "the points should often land on parts";
}

// Has no late update of its own, so its registry flag must stay false even though Derived, built
// on it, has one.
class Base : public Behaviour {
  public:
    GR_COMPONENT(Base)
};
// The order pointer must be set before a frame runs, since late_update uses it unchecked.
class Derived : public Base {
  public:
    GR_COMPONENT(Derived)
    void late_update() override { order->push_back(label); }
    std::vector<std::string>* order = nullptr;
    std::string label;
};
// Derives from Component directly, so a Behaviour lookup has to pass over it even where it was
// added first.
class Plain : public Component {
  public:
    GR_COMPONENT(Plain)
};

TEST(ClassLookup, FindsAClassThroughItsBasesAndNeverAnUnrelatedOne) {
    App app(headless_config());
    Object* o = app.scene().create("o");
    auto* plain = o->add<Plain>();
    auto* d = o->add<Derived>();
    auto* rec = o->add<Recorder>();
    for (int again = 0; again < 2; ++again) {  // the second round answers from what was learnt
        EXPECT_EQ(o->get<Plain>(), plain);
        // All three components match here, and the one added first is returned.
        EXPECT_EQ(o->get<Component>(), plain);
        EXPECT_EQ(o->get<Behaviour>(), d);
        EXPECT_EQ(o->get<Base>(), d);
        EXPECT_EQ(o->get<Derived>(), d);
        EXPECT_EQ(o->get<Recorder>(), rec);
        EXPECT_EQ(o->get<TouchVolume>(), nullptr);
        // Derived and Recorder count as behaviours; the Component count below adds Plain.
        EXPECT_EQ(o->get_all<Behaviour>().size(), 2u);
        EXPECT_EQ(o->get_all<Component>().size(), 3u);
    }
    EXPECT_TRUE(app.registry().info<Derived>().late_update);
    EXPECT_TRUE(app.registry().info<Recorder>().late_update);
    EXPECT_FALSE(app.registry().info<Base>().late_update);
}

// Only behaviours with a late update are walked at that step, in the order they went live,
// also when some leave and come back between frames or are destroyed.
TEST(LateUpdate, RunsForTheClassesThatHaveOneInTheOrderTheyWentLive) {
    App app(headless_config());
    std::vector<std::string> order;
    std::vector<Derived*> ds;
    // Each object carries a Base beside its Derived: ten live behaviours, of which five write a
    // label.
    for (int i = 0; i < 5; ++i) {
        Object* o = app.scene().create("o" + std::to_string(i));
        o->add<Base>();
        auto* d = o->add<Derived>();
        d->order = &order;
        d->label = std::to_string(i);
        ds.push_back(d);
    }
    app.step(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(app.scene().live_behaviour_count(), 10u);
    order.clear();
    // Disabling and enabling again moves 1 behind 4, while 3 drops out. Destruction through
    // destroy() is deferred, so 0 still runs in the coming frame and is missing only from the one
    // after.
    ds[1]->set_enabled(false);
    ds[3]->object()->set_active(false);
    ds[1]->set_enabled(true);
    app.scene().destroy(ds[0]->object());
    app.step(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "2", "4", "1"}));
    order.clear();
    // Coming back counts as going live anew, so 3 lands behind 1 instead of regaining its old
    // place.
    ds[3]->object()->set_active(true);
    app.step(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"2", "4", "1", "3"}));
}

}  // namespace
}  // namespace gr::test
