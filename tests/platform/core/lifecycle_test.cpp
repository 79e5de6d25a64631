/*
 * Steps a headless App frame by frame and checks the order of behaviour hooks through a Journal,
 * to which the behaviours under test append one line per hook. Each test hands the journal's
 * address to the behaviour after add and before the first step, then compares the logged lines
 * with the order it wants. Changes of active state are checked without a step, since they log at
 * once, while start, update and destruction need one.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace gr::test {
namespace {

// Logs where in the frame each of its routines resumes.
class Stepper : public Behaviour {
  public:
    GR_COMPONENT(Stepper)
    Journal* journal = nullptr;
    // Both routines begin here, so their waits count from the first frame. Each waits once and
    // then ends.
    void start() override {
        start_routine(next());
        start_routine(eof());
    }
    void update() override { journal->add("update"); }
    void late_update() override { journal->add("late_update"); }
    Routine next() {
        co_await next_frame();
        journal->add("routine");
    }
    Routine eof() {
        co_await end_of_frame();
        journal->add("end_of_frame");
    }
};

TEST(Lifecycle, HooksRunInFrameOrder) {
    App app(headless_config());
    Journal j;
    Object* o = app.scene().create("o");
    auto* s = o->add<Stepper>();
    s->journal = &j;
    app.step(1.0 / 60);  // start, update; the end-of-frame wait resumes this frame
    app.step(1.0 / 60);  // update, then the one-frame wait
    // The second frame has no end_of_frame line because that routine finished in the first. The
    // one-frame wait resumes between update and late_update.
    const std::vector<std::string> want{"update", "late_update", "end_of_frame",
                                        "update", "routine",     "late_update"};
    EXPECT_EQ(j.lines, want);
}

TEST(Lifecycle, AwakeEnableStartDisableDestroy) {
    App app(headless_config());
    Journal j;
    Object* parent = app.scene().create("p");
    // With the parent inactive before the child exists, adding the Recorder runs no hook, so the
    // journal is in place in time to catch awake.
    parent->set_active(false);
    Object* o = app.scene().create("o", parent);
    auto* r = o->add<Recorder>();
    r->journal = &j;
    EXPECT_TRUE(j.lines.empty()) << "no hooks while the parent is inactive";
    parent->set_active(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.awake", "r.on_enable"}));
    app.step(1.0 / 60);
    EXPECT_EQ(j.index_of("r.start"), 2);
    EXPECT_EQ(j.index_of("r.update"), 3);
    j.lines.clear();
    parent->set_active(false);
    parent->set_active(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.on_disable", "r.on_enable"}))
        << "awake and start run once";
    app.step(1.0 / 60);
    EXPECT_FALSE(j.has("r.start"));
    j.lines.clear();
    app.scene().destroy(parent);
    EXPECT_TRUE(j.lines.empty()) << "destruction waits for the end of the frame";
    app.step(1.0 / 60);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.on_disable", "r.on_destroy"}))
        << "an object on its way out gets no more updates";
}

// Creates one child from inside update. Without the done flag, a second child made in the next
// step would start in the third and break the final check that nothing is logged.
struct Spawner : Behaviour {
    GR_COMPONENT(Spawner)
    Journal* j = nullptr;
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        auto* r = scene().create("child")->add<Recorder>();
        r->label = "c";
        r->journal = j;
    }
};

TEST(Lifecycle, DisabledBehaviourSkipsUpdateAndCreatedDuringUpdateStartsNextFrame) {
    App app(headless_config());
    Journal j;
    auto* sp = app.scene().create("s")->add<Spawner>();
    sp->j = &j;
    app.step(1.0 / 60);
    Object* child = app.scene().find("child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->get<Recorder>()->started()) << "made during update: starts next frame";
    app.step(1.0 / 60);
    EXPECT_TRUE(child->get<Recorder>()->started());
    // No c.awake or c.on_enable is listed: the Spawner sets the child's journal only after add has
    // returned.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.start", "c.update", "c.late_update"}));
    child->get<Recorder>()->set_enabled(false);
    j.lines.clear();
    app.step(1.0 / 60);
    EXPECT_TRUE(j.lines.empty());
}

}  // namespace
}  // namespace gr::test

namespace gr::test {
namespace {

TEST(Lifecycle, ATreeMarkedForDestructionDoesNotEnterAgain) {
    App app(headless_config());
    Journal j;
    Object* holder = app.scene().create("holder");
    Object* doomed = app.scene().create("doomed", holder);
    auto* r = doomed->add<Recorder>();
    r->journal = &j;
    app.step(1.0 / 60);
    app.scene().destroy(doomed);
    j.lines.clear();
    holder->set_active(false);
    holder->set_active(true);  // as a view re-shows its anchor while the old rig is doomed
    // Switching the holder off reaches the doomed child at once, but switching it on skips the
    // child, although it is not destroyed until the next step.
    EXPECT_EQ(j.lines, std::vector<std::string>{"r.on_disable"});
    app.step(1.0 / 60);
    EXPECT_FALSE(j.has("r.on_enable"));
}

}  // namespace
}  // namespace gr::test
