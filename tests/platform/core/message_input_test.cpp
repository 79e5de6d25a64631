/*
 * Drives an App with messages, pointer events and moving volumes, and checks which behaviours hear
 * about it. For input, a test turns a world point into a screen point, queues pointer events there
 * and steps the App, which then calls the Touch handlers that the Recorders write to a shared
 * Journal. Overlaps are reported during a step as well, to both volumes of a pair. A long random
 * run compares those reports with a plain test of every pair. The last test covers the random
 * source that this run draws from.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "test_support.h"

namespace gr::test {
namespace {

// The return value tells whether a receiver was found. The last argument decides whether a missing
// one is logged, so both settings are tried with a name that nobody handles.
TEST(Messages, EveryBehaviourWithTheHandlerGetsItAndMissingReceiversAreLogged) {
    App app(headless_config());
    Object* o = app.scene().create("o");
    auto* a = o->add<Recorder>();
    auto* b = o->add<Recorder>();
    b->set_enabled(false);  // disabled behaviours still answer messages
    EXPECT_TRUE(app.send_message(o, "Ping"));
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
    app.send_message(o, "Count", 7);
    EXPECT_EQ(a->last_count, 7);
    EXPECT_FALSE(app.send_message(o, "Nope", {}, false));
    // Checked before "Nope2" is sent, because that name contains "Nope" and its log line would
    // match here.
    EXPECT_FALSE(app.log().contains("Nope"));
    EXPECT_FALSE(app.send_message(o, "Nope2", {}, true));
    EXPECT_TRUE(app.log().contains("'Nope2' has no receiver on 'o'"));
    // Activity of the object and the enabled flag of a behaviour count differently: b answered
    // while disabled, but an inactive object answers nothing, so a->pings stays at 1.
    o->set_active(false);
    EXPECT_FALSE(app.send_message(o, "Ping", {}, false)) << "inactive objects get nothing";
    EXPECT_EQ(a->pings, 1);
}

// A camera at the origin (size 5 over 1280x720) and parts with touch volumes.
struct TouchScene : ::testing::Test {
    App app{headless_config()};
    Journal j;
    Object* cam = nullptr;
    // The camera stands at z = -10, so a smaller z is nearer: a part at z = 1 is 11 away and wins
    // over one at z = 2, which is 12 away.
    void SetUp() override {
        cam = app.scene().create("Main Camera");
        cam->set_local_position({0, 0, -10});
        cam->add<Camera>();
    }
    // Builds an object with a volume to hit and a Recorder labelled with the same name, so that
    // journal lines read "front.TouchBegan" and can be counted per part.
    Object* part(const std::string& name, glm::vec3 pos, glm::vec2 size) {
        Object* o = app.scene().create(name);
        o->set_local_position(pos);
        auto* v = o->add<TouchVolume>();
        v->size = size;
        auto* r = o->add<Recorder>();
        r->label = name;
        r->journal = &j;
        return o;
    }
    // Goes through the main camera as it is at the time of the call, so a change such as mirroring
    // must be made before the point is computed.
    glm::vec2 screen_of(glm::vec3 w) {
        const auto s = app.main_camera()->world_to_screen(w);
        return {s.x, s.y};
    }
    // Matches whole lines, so the label has to be part of the text asked for.
    int count(const std::string& line) const {
        return static_cast<int>(std::count(j.lines.begin(), j.lines.end(), line));
    }
};

TEST_F(TouchScene, NearestPartTakesThePressAndKeepsItUntilRelease) {
    part("back", {0, 0, 2}, {4, 4});
    part("front", {0, 0, 1}, {2, 2});
    app.step(1.0 / 60);
    j.lines.clear();
    // The front part covers -1 to 1 and the back part -2 to 2 on both axes, so (0.5, 0.5) lies on
    // both, while (1.8, 1.8) further down lies on the back part alone.
    const glm::vec2 p = screen_of({0.5f, 0.5f, 0});
    app.input().pointer_move(p);
    app.input().pointer_down(p);
    app.step(1.0 / 60);
    EXPECT_EQ(count("front.TouchBegan"), 1);
    EXPECT_EQ(count("front.TouchDragged"), 0) << "not on the frame the press began";
    EXPECT_EQ(count("back.TouchBegan"), 0);
    // Slide off onto the back part: the drag stays with the front part.
    app.input().pointer_move(screen_of({1.8f, 1.8f, 0}));
    app.run_frames(3);
    // One drag for each of the three frames, although the pointer moved just once: holding the
    // press is enough. The back part, now under the pointer, gets TouchHeld but no drag.
    EXPECT_EQ(count("front.TouchDragged"), 3);
    EXPECT_GE(count("back.TouchHeld"), 3);
    // Released over the back part, yet the end goes to the front part, which took the press.
    app.input().pointer_up(screen_of({1.8f, 1.8f, 0}));
    app.step(1.0 / 60);
    EXPECT_EQ(count("front.TouchEnded"), 1);
    EXPECT_EQ(count("back.TouchEnded"), 0);
}

TEST_F(TouchScene, SwitchedOffVolumeNeitherPicksNorCollides) {
    Object* front = part("front", {0, 0, 1}, {2, 2});
    part("back", {0, 0, 2}, {4, 4});
    // With the nearer volume off, the press has to reach the part behind it instead of being
    // swallowed.
    front->get<TouchVolume>()->set_enabled(false);
    app.step(1.0 / 60);
    const glm::vec2 p = screen_of({0, 0, 0});
    app.input().pointer_move(p);
    app.input().pointer_down(p);
    app.step(1.0 / 60);
    EXPECT_EQ(count("back.TouchBegan"), 1);
    EXPECT_EQ(count("front.TouchBegan"), 0);
}

TEST_F(TouchScene, TouchAndMouseGiveTheSameHandlers) {
    part("p", {0, 0, 1}, {2, 2});
    app.step(1.0 / 60);
    // Plays press, hold and release in three steps, so one TouchDragged is expected, from the
    // middle step. TouchHeld is filtered out because it also comes from hovering, where mouse and
    // finger differ.
    auto run = [&](bool touch) {
        j.lines.clear();
        const glm::vec2 p = screen_of({0, 0, 0});
        app.input().pointer_move(p);
        app.input().pointer_down(p, touch);
        app.step(1.0 / 60);
        app.input().pointer_move(p + glm::vec2(3, 0));
        app.step(1.0 / 60);
        app.input().pointer_up(p + glm::vec2(3, 0));
        app.step(1.0 / 60);
        std::vector<std::string> touch_lines;
        for (auto& l : j.lines)
            if (l.rfind("p.Touch", 0) == 0 && l != "p.TouchHeld") touch_lines.push_back(l);
        return touch_lines;
    };
    const auto mouse = run(false);
    // The touch run has to come last: the hover check at the end depends on the latest pointer
    // having been a lifted finger.
    const auto touch = run(true);
    EXPECT_EQ(mouse, touch);
    EXPECT_EQ(mouse, (std::vector<std::string>{"p.TouchBegan", "p.TouchDragged", "p.TouchEnded"}));
    // After a lifted finger nothing is under the pointer; a mouse still hovers.
    j.lines.clear();
    app.step(1.0 / 60);
    EXPECT_EQ(count("p.TouchHeld"), 0);
}

TEST_F(TouchScene, AButtonOverAPartTakesThePressAlone) {
    // The part is large enough to lie under the button too, so its silence below shows that the
    // button kept the press for itself.
    part("p", {0, 0, 1}, {6, 6});
    Object* canvas = app.scene().create("Canvas");
    canvas->add<Canvas>();
    Object* btn = app.scene().create("btn", canvas);
    auto* rt = btn->add<RectTransform>();
    rt->size_delta = {100, 100};
    btn->add<UIImage>();
    auto* b = btn->add<UIButton>();
    int clicks = 0;
    b->clicked.push_back([&] { ++clicks; });
    // The button is heard in two ways: a C++ callback in clicked, and a binding that names a
    // target object and a handler. The binding sends Ping to the covered part, so that part logs
    // one Ping but no touch.
    Binding bind;
    bind.target = Ref<Object>(app.scene().find("p"));
    bind.handler = "Ping";
    b->on_press.push_back(bind);
    app.step(1.0 / 60);
    j.lines.clear();
    const glm::vec2 c = rt->screen_rect().center();
    app.input().pointer_move(c);
    app.input().pointer_down(c);
    app.step(1.0 / 60);
    app.input().pointer_up(c);
    app.step(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(count("p.Ping"), 1) << "the button's bound handler ran";
    EXPECT_EQ(count("p.TouchBegan"), 0);
    EXPECT_EQ(count("p.TouchHeld"), 0);
}

TEST_F(TouchScene, MirroredCameraFlipsTheTouchMapping) {
    part("right", {3, 0, 1}, {1, 1});
    app.step(1.0 / 60);
    // Set before screen_of, so the point is the mirrored one. Picking must undo the same flip:
    // read without it, the press would land near x = -3, where there is no part.
    app.main_camera()->mirror = true;
    // The right-hand part is drawn on the left half of the screen.
    const glm::vec2 p = screen_of({3, 0, 0});
    EXPECT_LT(p.x, 640);
    app.input().pointer_move(p);
    app.input().pointer_down(p);
    app.step(1.0 / 60);
    EXPECT_EQ(count("right.TouchBegan"), 1);
}

TEST_F(TouchScene, VolumesReportEnterAndLeaveToBothSides) {
    Object* mover = part("mover", {-5, 0, 0}, {1, 1});
    // A pair is reported if at least one side is marked as moving; the slot stands still, so the
    // mover needs the mark.
    mover->get<TouchVolume>()->moving = true;
    Object* slot = part("slot", {0, 0, 0}, {1, 1});
    slot->tag = "cev";
    app.step(1.0 / 60);
    EXPECT_EQ(count("mover.enter"), 0);
    // Unit boxes whose centres are 0.4 and 0.3 apart overlap, since both distances are below 1.
    mover->set_local_position({0.4f, 0.3f, 0});
    app.step(1.0 / 60);
    EXPECT_EQ(count("mover.enter"), 1);
    EXPECT_EQ(count("slot.enter"), 1);
    EXPECT_EQ(slot->get<TouchVolume>()->volume_tag(), "cev");
    app.run_frames(3);
    EXPECT_EQ(count("mover.enter"), 1) << "no repeats while they stay overlapped";
    // A rotated box: corner overlap is judged on the oriented shapes.
    mover->set_local_position({1.2f, 0, 0});
    mover->set_local_euler({0, 0, 45});
    app.step(1.0 / 60);
    EXPECT_EQ(count("mover.exit"), 0) << "the turned corner still reaches into the slot";
    mover->set_local_position({3, 0, 0});
    app.step(1.0 / 60);
    EXPECT_EQ(count("mover.exit"), 1);
    EXPECT_EQ(count("slot.exit"), 1);
    // Right on top of the slot, so the switched-off volume is the one thing that keeps the enter
    // count at 1.
    mover->set_local_position({0, 0, 0});
    slot->get<TouchVolume>()->set_enabled(false);
    app.step(1.0 / 60);
    EXPECT_EQ(count("mover.enter"), 1) << "a switched-off volume does not collide";
}

// Keeps the set of volumes its part touches, as the enter and leave reports tell it.
class PairWatch : public Behaviour {
  public:
    GR_COMPONENT(PairWatch)
    static void describe(ClassBuilder<PairWatch>&) {}
    // Shared by all watchers of a test, as is the counter, and used without a null check. An entry
    // is (own name, other name), so one overlap gives two entries, one from each side.
    std::set<std::pair<std::string, std::string>>* pairs = nullptr;
    int* twice = nullptr;
    // A failed insert means that this side was told of the same pair before without a leave in
    // between.
    void on_volume_enter(TouchVolume& o) override {
        if (!pairs->emplace(object()->name(), o.object()->name()).second) ++*twice;
    }
    void on_volume_exit(TouchVolume& o) override {
        // Nothing to erase means a leave without a matching enter, counted in the same place.
        if (!pairs->erase({object()->name(), o.object()->name()})) ++*twice;
    }
};

// Volumes of many sizes (a few much larger than the rest, so that they cover many cells of the
// broad phase's grid), turned, nested, moving and switched on and off at random: after every
// frame the reported pairs are exactly those that a test of every pair finds overlapping.
TEST_F(TouchScene, ReportedPairsMatchATestOfEveryPair) {
    // A fixed seed, so a failing frame comes up again on the next run.
    Random rng(11);
    std::set<std::pair<std::string, std::string>> reported;
    int twice = 0;
    std::vector<Object*> parts;
    std::vector<TouchVolume*> vols;
    for (int i = 0; i < 80; ++i) {
        // Position and turn go on the holder while the volume sits on a child, so the box depends
        // on the parent's transform as well as its own.
        Object* holder = app.scene().create("h" + std::to_string(i));
        holder->set_local_position({rng.range(-20.0f, 20.0f), rng.range(-12.0f, 12.0f), 0});
        holder->set_local_euler({0, 0, rng.range(0.0f, 360.0f)});
        Object* o = app.scene().create("v" + std::to_string(i), holder);
        auto* v = o->add<TouchVolume>();
        // Indices ending in 2 are the large ones, 8 of 80. Every fourth index moves, so 12, 32, 52
        // and 72 are both large and moving, and large volumes occur on either side of a pair.
        const float s = i % 10 == 2 ? rng.range(8.0f, 30.0f) : rng.range(0.05f, 2.0f);
        v->size = {s, s * rng.range(0.2f, 1.5f)};
        // An offset centre makes the box swing around its holder when turned, rather than spin in
        // place.
        v->center = {rng.range(-0.5f, 0.5f), 0};
        v->moving = i % 4 == 0;
        auto* w = o->add<PairWatch>();
        w->pairs = &reported;
        w->twice = &twice;
        parts.push_back(holder);
        vols.push_back(v);
    }
    int seen = 0;
    for (int frame = 0; frame < 150; ++frame) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!vols[i]->moving) continue;
            const glm::vec3 p = parts[i]->local_position();
            parts[i]->set_local_position(
                p + glm::vec3(rng.range(-1.5f, 1.5f), rng.range(-1.0f, 1.0f), 0));
            parts[i]->set_local_euler({0, 0, rng.range(0.0f, 360.0f)});
            // The upper end is excluded, so this is a chance of 1 in 40 for each moving volume and
            // frame.
            if (rng.range(0, 40) == 0) vols[i]->set_enabled(!vols[i]->enabled());
        }
        // In about one frame of ten any volume may be switched, which brings in the still ones
        // that the loop above skips.
        if (rng.range(0, 10) == 0) {
            const size_t i = static_cast<size_t>(rng.range(0, static_cast<int>(vols.size())));
            vols[i]->set_enabled(!vols[i]->enabled());
        }
        app.step(1.0 / 60);
        // Worked out after the step, from the same positions and switches that the reports were
        // based on.
        std::set<std::pair<std::string, std::string>> expected;
        for (size_t i = 0; i < vols.size(); ++i)
            for (size_t k = i + 1; k < vols.size(); ++k) {
                TouchVolume* a = vols[i];
                TouchVolume* b = vols[k];
                // Two still volumes are left out even when they overlap, as no report is due for
                // them.
                if (!(a->moving || b->moving) || !a->is_active_and_enabled() ||
                    !b->is_active_and_enabled() || !a->overlaps(*b))
                    continue;
                // Both orders go in, to match the two entries that the watchers make.
                expected.emplace(a->object()->name(), b->object()->name());
                expected.emplace(b->object()->name(), a->object()->name());
            }
        // Stops at the first mismatch, since the reported set carries over and later frames would
        // mostly repeat the same difference.
        ASSERT_EQ(reported, expected) << "frame " << frame;
        seen += static_cast<int>(expected.size());
    }
    EXPECT_EQ(twice, 0) << "a pair was entered or left twice";
    // Guards against a run where empty sets agree. More than 1000 entries over 150 frames is about
    // 7 a frame, or over 3 pairs, as each pair counts twice.
    EXPECT_GT(seen, 1000) << "the scene should keep pairs overlapping";
}

TEST(RandomSource, RangesAndSeeds) {
    Random a(7), b(7);
    bool lo = false, hi = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = a.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper end of an integer range is excluded";
        EXPECT_EQ(v, b.range(0, 3)) << "same seed, same sequence";
        const float f = a.range(0.0f, 1.0f);
        // The result is dropped; the draw keeps b level with a, so that the next integers can be
        // compared.
        b.range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    Random c(1);
    for (int i = 0; i < 2000000 && !(lo && hi); ++i) {
        const float f = c.range(2.0f, 2.0f + 1e-6f * 0);
        lo |= f == 2.0f;
        const int g = c.range(0, 2);
        hi |= g == 1;
    }
    EXPECT_TRUE(lo && hi);
    // An empty range gives back its lower end.
    EXPECT_EQ(c.range(5, 5), 5);
}

}  // namespace
}  // namespace gr::test
