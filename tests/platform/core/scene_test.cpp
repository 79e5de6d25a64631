/*
 * Checks the scene's object tree: lookup by name and path, deferred destruction, cloning, and how
 * transforms behave when angles are read back or a parent changes. Each test builds its own
 * headless app, shapes a small tree through app.scene() and compares what the objects then report.
 * Only the destruction test steps a frame, because the other effects show at once. Recorder serves
 * as a component with a text field and an object reference.
 */
#include <gtest/gtest.h>

#include "platform/core/prefabs.h"
#include "platform/core/sprite.h"
#include "test_support.h"

namespace gr::test {
namespace {

TEST(Scene, FindReturnsActiveObjectsOnlyAndFollowsRenames) {
    App app(headless_config());
    auto& s = app.scene();
    Object* a = s.create("gun");
    Object* holder = s.create("holder");
    Object* b = s.create("gun", holder);
    EXPECT_EQ(s.find("gun"), a);
    a->set_active(false);
    // The search passes over the inactive first match and goes on to the one under holder.
    EXPECT_EQ(s.find("gun"), b);
    holder->set_active(false);
    EXPECT_EQ(s.find("gun"), nullptr) << "inactive parent hides the child";
    holder->set_active(true);
    b->set_name("pistol");
    EXPECT_EQ(s.find("gun"), nullptr);
    EXPECT_EQ(s.find("pistol"), b);
    EXPECT_EQ(s.find("holder/pistol"), b);
    // The one object still named "gun" is a, which is inactive: find_all counts it although find
    // does not return it.
    EXPECT_EQ(s.find_all("gun").size(), 1u);
}

TEST(Scene, DestroyIsDeferredAndHandlesGoEmpty) {
    App app(headless_config());
    Object* root = app.scene().create("root");
    Object* kid = app.scene().create("kid", root);
    auto* r = kid->add<Recorder>();
    // Handles to the root, its child and the child's component show that destroying the root takes
    // the whole subtree with it.
    Ref<Object> rroot(root), rkid(kid);
    Ref<Recorder> rr(r);
    app.scene().destroy(root);
    EXPECT_TRUE(rroot && rkid && rr) << "still there until the end of the frame";
    app.step(1.0 / 60);
    EXPECT_FALSE(rroot);
    EXPECT_FALSE(rkid);
    EXPECT_FALSE(rr);
    EXPECT_EQ(rr.get(), nullptr);
    // A new object in the freed slot does not revive the old handle.
    Object* fresh = app.scene().create("fresh");
    EXPECT_FALSE(rroot);
    EXPECT_TRUE(Ref<Object>(fresh));
}

TEST(Scene, CloneCopiesTheTreeRemapsInnerReferencesAndKeepsOuterOnes) {
    App app(headless_config());
    Object* outside = app.scene().create("outside");
    Object* tpl = app.scene().create("Casing");
    tpl->set_local_position({1, 2, 3});
    Object* inner = app.scene().create("inner", tpl);
    auto* rec = tpl->add<Recorder>();
    rec->label = "tpl";
    // This reference points inside the cloned tree and rec2's points outside it, so the copy must
    // redirect the first to its own child and leave the second alone.
    rec->target = Ref<Object>(inner);
    auto* rec2 = inner->add<Recorder>();
    rec2->target = Ref<Object>(outside);
    inner->add<SpriteRenderer>()->color = {1, 0, 0, 0.5f};

    Object* copy = app.clone(*tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Casing(Clone)");
    EXPECT_EQ(copy->position(), glm::vec3(1, 2, 3));
    Object* copy_inner = copy->find_child("inner");
    ASSERT_NE(copy_inner, nullptr);
    EXPECT_NE(copy_inner, inner);
    EXPECT_EQ(copy->get<Recorder>()->label, "tpl");
    EXPECT_EQ(copy->get<Recorder>()->target.get(), copy_inner);
    EXPECT_EQ(copy_inner->get<Recorder>()->target.get(), outside);
    EXPECT_EQ(copy_inner->get<SpriteRenderer>()->color, glm::vec4(1, 0, 0, 0.5f));
}

TEST(Scene, EulerAnglesReadBackInRangeAndReparentingKeepsTheWorldPlace) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles read back from 0 up to but not including 360: -90 becomes 270, 370 becomes 10 and 360
    // becomes 0.
    const Case cases[] = {{{0, 0, -90}, {0, 0, 270}},
                          {{10, 20, 30}, {10, 20, 30}},
                          {{0, 370, 0}, {0, 10, 0}},
                          {{0, 0, 360}, {0, 0, 0}}};
    App app(headless_config());
    Object* o = app.scene().create("o");
    for (const auto& c : cases) {
        o->set_local_euler(c.in);
        const glm::vec3 e = o->local_euler();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << i;
    }
    // Rotation about Z, then X, then Y: a point on x turned 90 about z lands on y.
    o->set_local_euler({0, 0, 90});
    const glm::vec3 p = o->transform_point({1, 0, 0});
    EXPECT_NEAR(p.y, 1, 1e-5);

    Object* parent = app.scene().create("parent");
    parent->set_local_position({5, 0, 0});
    parent->set_local_scale({2, 2, 1});
    parent->set_local_euler({0, 0, 30});
    Object* k = app.scene().create("k");
    k->set_position({1, 1, 0});
    // By default the world position is kept and the local one recomputed, even under a moved,
    // scaled and turned parent.
    k->set_parent(parent);
    EXPECT_NEAR(glm::distance(k->position(), glm::vec3(1, 1, 0)), 0, 1e-4);
    // With false the local position is kept instead. Under the parent it was about (-1.48, 1.43,
    // 0), and that now becomes the world position, away from (1, 1, 0).
    k->set_parent(nullptr, false);
    EXPECT_FALSE(glm::distance(k->position(), glm::vec3(1, 1, 0)) < 1e-3);
}

}  // namespace
}  // namespace gr::test
