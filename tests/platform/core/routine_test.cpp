#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"

namespace gr::test {
namespace {

class Worker : public Behaviour {
  public:
    GR_COMPONENT(Worker)
    bool raise = false;  // restart "step" every frame while raised
    int progress = 0;
    std::vector<double> stamps;
    void update() override {
        if (raise) {
            // The stop comes first so that the new start replaces the waiting instance. A
            // one-frame wait ends only after the next frame's updates, so while the flag is up
            // this update cuts off each instance before it can count.
            stop_routine("step");
            start_routine("step", step());
        }
    }
    Routine step() {
        co_await next_frame();
        ++progress;
    }
    Routine timed(float t) {
        co_await seconds(t);
        stamps.push_back(time());
        // The second wait begins when the first one resumes, not at a fixed multiple of t, so any
        // overshoot of the first wait carries into the second stamp.
        co_await seconds(t);
        stamps.push_back(time());
    }
    Routine forever() {
        for (;;) {
            co_await next_frame();
            ++progress;
        }
    }
    Routine self_stopping() {
        ++progress;
        stop_routine("self");
        co_await next_frame();
        ++progress;  // never reached: the stop takes effect at the wait
    }
    Routine inner() {
        co_await seconds(0.5f);
        stamps.push_back(time());
    }
    Routine outer() {
        co_await inner();
        // The -1 is a marker between the two inner runs; it shows that the outer body continues
        // only after the awaited routine has finished.
        stamps.push_back(-1);
        co_await inner();
    }
    Routine throwing() {
        co_await next_frame();
        throw std::runtime_error("the part is gone");
    }
    Routine awaits_throwing() {
        co_await throwing();
        ++progress;  // never reached: a routine that threw ends the one that awaited it
    }
};

struct RoutineTest : ::testing::Test {
    App app{headless_config()};
    Worker* w = nullptr;
    void SetUp() override {
        app.register_class<Worker>();
        w = app.scene().create("w")->add<Worker>();
        app.step(1.0 / 60);
    }
};

TEST_F(RoutineTest, RestartedByNameEveryFrameMakesNoProgressUntilTheFlagDrops) {
    w->raise = true;
    app.run_frames(30);
    EXPECT_EQ(w->progress, 0);
    // Thirty restarts leave one instance, not thirty.
    EXPECT_EQ(w->routines_named("step"), 1u);
    w->raise = false;
    // With the flag down nobody restarts "step", so the instance from the last raised frame
    // finishes its wait, counts once and leaves the list.
    app.step(1.0 / 60);
    EXPECT_EQ(w->progress, 1);
    EXPECT_EQ(w->routines_named("step"), 0u);
}

// A routine that throws, directly or in a routine it awaits, ends there and the log names the
// routine, the component and the object; the listing shows only what still waits.
TEST_F(RoutineTest, AThrowingRoutineEndsLoggedAndTheListingShowsTheRest) {
    w->start_routine("doomed", w->awaits_throwing());
    w->start_routine("tick", w->forever());
    w->start_routine("later", w->timed(2.0f));
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& r : app.routines().list()) n.push_back(r.name + " " + r.wait);
        return n;
    };
    // The list is in start order. "doomed" shows the wait of the routine it awaits, under its own
    // name.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"doomed next frame", "tick next frame", "later 2.000 s"}));
    app.step(1.0 / 60);
    app.step(1.0 / 60);
    EXPECT_EQ(w->routines_named("doomed"), 0u);
    EXPECT_EQ(w->progress, 2);  // two ticks of "tick", nothing after the throw
    EXPECT_TRUE(
        app.log().contains("routine 'doomed' of Worker on 'w' threw and ended: the part is gone"))
        << (app.log().lines().empty() ? std::string() : app.log().lines().back());
    // "tick" and "later" remain: two frames are about 0.033 s of the 2 s wait.
    EXPECT_EQ(names().size(), 2u);
}

// A routine started without a name is logged under the function it runs, and it still has no
// name to be stopped or counted by.
TEST_F(RoutineTest, AnUnnamedRoutineIsLoggedUnderItsFunction) {
    w->start_routine(w->awaits_throwing());
    EXPECT_EQ(w->routines_named("Worker::awaits_throwing"), 0u);
    app.step(1.0 / 60);
    EXPECT_TRUE(app.log().contains("Worker::awaits_throwing' of Worker on 'w' threw and ended"))
        << (app.log().lines().empty() ? std::string() : app.log().lines().back());
    EXPECT_FALSE(app.log().contains("(unnamed)"));
}

TEST_F(RoutineTest, OneFrameWaitEndsAfterTheNextFramesUpdates) {
    w->start_routine("step", w->step());
    EXPECT_EQ(w->progress, 0);
    app.step(1.0 / 60);
    EXPECT_EQ(w->progress, 1);
}

TEST_F(RoutineTest, SecondsFollowScaledTime) {
    app.set_time_scale(0.5f);
    const double t0 = app.time();
    w->start_routine(w->timed(0.25f));
    app.run_frames(29);  // 29/60 s real = 0.2417 s scaled
    EXPECT_TRUE(w->stamps.empty());
    // 31 frames make 0.2583 s scaled, so the 0.25 s wait has ended even if rounding costs it one
    // more frame of 1/120 s.
    app.run_frames(2);
    ASSERT_EQ(w->stamps.size(), 1u);
    EXPECT_NEAR(w->stamps[0] - t0, 0.25, 1.0 / 120 + 1e-9);
    app.run_frames(31);
    ASSERT_EQ(w->stamps.size(), 2u);
    // Two waits may each end one scaled frame late, so the tolerance is 2/120 = 1/60 s.
    EXPECT_NEAR(w->stamps[1] - t0, 0.5, 1.0 / 60 + 1e-9);
}

// A frame walks the waiting routines only when some wait may be over: short waits end on
// their own frame beside long ones, after others ended or were stopped, and a wait started
// in the middle of the list's quiet spell is not missed.
TEST_F(RoutineTest, EachWaitEndsOnItsFrameWhateverElseIsWaiting) {
    Worker* slow = app.scene().create("slow")->add<Worker>();
    Worker* late = app.scene().create("late")->add<Worker>();
    app.step(1.0 / 60);
    const double t0 = app.time();
    slow->start_routine("long", slow->timed(30.0f));
    w->start_routine(w->timed(0.25f));
    app.run_frames(10);
    slow->stop_routine("long");
    late->start_routine(late->timed(0.1f));
    const double t1 = app.time();
    app.run_frames(40);
    ASSERT_EQ(w->stamps.size(), 2u);
    EXPECT_NEAR(w->stamps[0] - t0, 0.25, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(w->stamps[1] - t0, 0.5, 1.0 / 60 + 1e-9);
    ASSERT_EQ(late->stamps.size(), 2u);
    EXPECT_NEAR(late->stamps[0] - t1, 0.1, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(slow->stamps.empty());
    EXPECT_EQ(app.routines().running_count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
    w->start_routine("f", w->forever());
    app.run_frames(3);
    EXPECT_EQ(w->progress, 3);
    // No frame runs between the two calls: switching off is enough to end the routine, and
    // switching on again does not bring it back.
    w->object()->set_active(false);
    w->object()->set_active(true);
    app.run_frames(3);
    EXPECT_EQ(w->progress, 3);
    EXPECT_EQ(w->routines_named("f"), 0u);
    w->start_routine("f", w->forever());
    app.scene().destroy(w->object());
    app.run_frames(3);
    EXPECT_EQ(app.routines().running_count(), 0u);
    // Starting on an inactive object is refused and logged.
    Object* off = app.scene().create("off");
    auto* w2 = off->add<Worker>();
    off->set_active(false);
    w2->start_routine("f", w2->forever());
    EXPECT_EQ(app.routines().running_count(), 0u);
    EXPECT_TRUE(app.log().contains("inactive"));
}

TEST_F(RoutineTest, StoppingItselfTakesEffectAtItsNextWait) {
    w->start_routine("self", w->self_stopping());
    app.run_frames(3);
    EXPECT_EQ(w->progress, 1);
    EXPECT_EQ(app.routines().running_count(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsASubStep) {
    const double t0 = app.time();
    w->start_routine(w->outer());
    app.run_seconds(1.2);
    ASSERT_EQ(w->stamps.size(), 3u);
    EXPECT_NEAR(w->stamps[0] - t0, 0.5, 1.0 / 60 + 1e-9);
    EXPECT_EQ(w->stamps[1], -1);
    // Each of the two half-second waits can overshoot by a frame, hence 2/60 s here against 1/60 s
    // for the first stamp.
    EXPECT_NEAR(w->stamps[2] - t0, 1.0, 2.0 / 60 + 1e-9);
}

struct U : Behaviour {
    GR_COMPONENT(U)
    bool* go = nullptr;
    int done = 0;
    Routine r() {
        // The predicate reads through the pointer, so the test must set go before it starts this
        // routine and keep the flag alive while the routine waits.
        co_await until([this] { return *go; });
        ++done;
    }
};

TEST_F(RoutineTest, UntilWaitsForThePredicate) {
    bool go = false;
    auto* u = app.scene().create("u")->add<U>();
    u->go = &go;
    u->start_routine(u->r());
    app.run_frames(5);
    EXPECT_EQ(u->done, 0);
    go = true;
    app.step(1.0 / 60);
    EXPECT_EQ(u->done, 1);
}

}  // namespace
}  // namespace gr::test
