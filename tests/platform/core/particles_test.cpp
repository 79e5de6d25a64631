/*
 * Drives particle systems through an App in simulated time and checks how many particles live, how
 * they move and fade, and where they are drawn from. Particles come from direct emit calls, from a
 * rate or from a burst; tests that only emit read the result with no step in between, while the
 * others let run_seconds pass first. Checks after a run carry a tolerance, because time moves in
 * frames. Ranges such as lifetime and speed are mostly given two equal ends, which makes the drawn
 * value exact.
 */
#include "platform/core/particles.h"

#include <gtest/gtest.h>

#include "platform/core/app.h"

namespace gr {
namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    // The order of these members matters: fx is created in app's scene and ps is added to fx, and
    // members are initialised in the order they are declared.
    App app;
    Object* fx = app.scene().create("Fx");
    ParticleSystem* ps = make(fx);

    // Turns off steady emission and speed, so particles appear only when a test asks for them and
    // stay where they were born. It is static and takes the object, so tests that build their own
    // App use it too.
    static ParticleSystem* make(Object* o) {
        auto* p = o->add<ParticleSystem>();
        p->emission_rate = 0;
        p->start_speed = {0, 0};
        return p;
    }
};

TEST_F(ParticlesTest, EmitIsCappedAtMaxParticles) {
    struct Case {
        int max, first, second, want;
    };
    // A request beyond the cap is cut short, not refused: with a cap of 10, the second emit of 6
    // finds 4 places free and fills them. A negative count adds nothing.
    for (const Case& c : {Case{10, 5, 0, 5}, Case{10, 15, 0, 10}, Case{10, 6, 6, 10},
                          Case{0, 3, 0, 0}, Case{10, -2, 0, 0}}) {
        SCOPED_TRACE(c.first);
        // The cases share one system, so particles left by the previous case would use up this
        // one's cap.
        ps->clear();
        ps->max_particles = c.max;
        ps->emit(c.first);
        ps->emit(c.second);
        EXPECT_EQ(ps->particle_count(), c.want);
    }
}

TEST_F(ParticlesTest, LifetimeEndsParticles) {
    ps->start_lifetime = {0.5f, 0.5f};
    ps->emit(3);
    app.run_seconds(0.4);
    EXPECT_EQ(ps->particle_count(), 3);
    EXPECT_NEAR(ps->particles()[0].age, 0.4f, 0.02f);
    // The total is now 0.55 s, just past the 0.5 s lifetime.
    app.run_seconds(0.15);
    EXPECT_EQ(ps->particle_count(), 0);
}

TEST_F(ParticlesTest, GravityBendsThePath) {
    ps->direction = {1, 0};
    ps->start_speed = {2, 2};
    ps->start_lifetime = {5, 5};
    ps->gravity = {0, -10};
    ps->emit(1);
    app.run_seconds(0.5);
    const Particle& p = ps->particles()[0];
    // Gravity has no x part, so x is speed times time: 2 * 0.5 = 1. The y speed reaches about -10
    // * 0.5 = -5.
    EXPECT_NEAR(p.position.x, 1.0f, 0.02f);
    EXPECT_NEAR(p.position.y, -1.25f, 0.1f);  // -g t^2 / 2
    EXPECT_LT(p.velocity.y, -4.9f);
}

TEST_F(ParticlesTest, ColourFadesToEndColour) {
    ps->start_lifetime = {1, 1};
    ps->start_color = {1, 1, 1, 1};
    ps->end_color = {1, 0, 0, 0};
    ps->emit(1);
    app.run_seconds(0.5);
    const Color c = ps->particles()[0].color;
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // Red is 1 at both ends, so blending must leave it unchanged, whereas green and alpha are
    // halfway from 1 to 0.
    EXPECT_FLOAT_EQ(c.r, 1.0f);
}

TEST_F(ParticlesTest, SizeAndAlphaFollowTheirCurvesOverALife) {
    struct Case {
        std::vector<float> size, alpha;
        // Sizes are the curve's value times the start size of 0.2. For {1, 4} the curve gives 2.5
        // at half the life and 3.25 at three quarters, hence 0.5 and 0.65.
        float born_size, half_size, late_size;     // at ages 0, 0.5 and 0.75 of a 1 s life
        // The colour's own alpha runs from 0.8 to 0.2, so it is 0.5 at half the life and 0.35 at
        // three quarters. With {0, 1, 0} the last value is 0.5 * 0.35 = 0.175.
        float born_alpha, half_alpha, late_alpha;  // times the colour's own alpha
    };
    // No curve leaves a particle as it was born; one value holds for the whole life; a curve of
    // three values has its middle at half the life.
    for (const Case& c : {Case{{}, {}, 0.2f, 0.2f, 0.2f, 0.8f, 0.5f, 0.35f},
                          Case{{2}, {0.5f}, 0.4f, 0.4f, 0.4f, 0.4f, 0.25f, 0.175f},
                          Case{{1, 4}, {}, 0.2f, 0.5f, 0.65f, 0.8f, 0.5f, 0.35f},
                          Case{{1, 3, 2}, {0, 1, 0}, 0.2f, 0.6f, 0.5f, 0.0f, 0.5f, 0.175f}}) {
        SCOPED_TRACE(c.size.size() * 10 + c.alpha.size());
        App a;
        auto* p = make(a.scene().create("Puff"));
        p->start_lifetime = {1, 1};
        p->set_start_size(0.2f);
        p->start_color = {1, 1, 1, 0.8f};
        p->end_color = {1, 1, 1, 0.2f};
        p->size_over_life = c.size;
        p->alpha_over_life = c.alpha;
        p->emit(1);
        const Particle& born = p->particles()[0];
        // No step has run yet: the curves already apply when a particle is emitted.
        EXPECT_NEAR(born.size, c.born_size, 1e-5f);
        EXPECT_NEAR(born.color.a, c.born_alpha, 1e-5f);
        a.run_seconds(0.5);
        EXPECT_NEAR(p->particles()[0].size, c.half_size, 0.02f);
        EXPECT_NEAR(p->particles()[0].color.a, c.half_alpha, 0.02f);
        a.run_seconds(0.25);
        EXPECT_NEAR(p->particles()[0].size, c.late_size, 0.02f);
        EXPECT_NEAR(p->particles()[0].color.a, c.late_alpha, 0.02f);
        // The birth size must stay as it was, since the curve scales it afresh; scaling the
        // current size would compound from frame to frame.
        EXPECT_FLOAT_EQ(p->particles()[0].start_size, 0.2f);
    }
}

TEST_F(ParticlesTest, StopLetsLiveParticlesFinish) {
    ps->emission_rate = 60;
    ps->start_lifetime = {0.5f, 0.5f};
    ps->play();
    app.run_seconds(0.25);
    const int live = ps->particle_count();
    // 60 a second for 0.25 s gives 15, and none has reached its 0.5 s lifetime yet.
    EXPECT_NEAR(live, 15, 1);
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    app.run_seconds(0.1);
    // After stop the count may only fall. The oldest particle is about 0.35 s old here, so some
    // must still live; the next 0.5 s outlasts the youngest.
    EXPECT_LE(ps->particle_count(), live);
    EXPECT_GT(ps->particle_count(), 0);
    app.run_seconds(0.5);
    EXPECT_EQ(ps->particle_count(), 0);
}

TEST_F(ParticlesTest, SetStartSizeAppliesToNewParticles) {
    ps->set_start_size(0.1f);
    ps->emit(1);
    ps->set_start_size(0.5f);
    ps->emit(1);
    // The setter writes both ends of the range, and the particle already emitted keeps its 0.1.
    EXPECT_EQ(ps->start_size, glm::vec2(0.5f, 0.5f));
    ASSERT_EQ(ps->particle_count(), 2);
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 0.1f);
    EXPECT_FLOAT_EQ(ps->particles()[1].size, 0.5f);
}

TEST_F(ParticlesTest, RunsEmitAtTheirRateAndBurst) {
    struct Case {
        bool looping;
        float time_scale;
        // Looping, 1.5 s holds one full run (5 + 20) and half of a second (5 + 10). At half time
        // scale only 0.75 s passes for the system: 5 + 15.
        int want;  // after 1.5 s of real time
    };
    // 20 a second over runs of 1 s, with a burst of 5 at the start of each run.
    for (const Case& c :
         {Case{true, 1.0f, 5 + 20 + 5 + 10}, Case{false, 1.0f, 5 + 20}, Case{true, 0.5f, 5 + 15}}) {
        SCOPED_TRACE(c.looping);
        App a;
        auto* p = make(a.scene().create("Fx"));
        p->emission_rate = 20;
        p->burst = 5;
        p->duration = 1;
        p->looping = c.looping;
        // A lifetime of 10 s and a cap of 1000 keep deaths and the limit out of the count, which
        // is then the number emitted.
        p->start_lifetime = {10, 10};
        p->max_particles = 1000;
        a.set_time_scale(c.time_scale);
        p->play();
        // The burst comes out inside play itself, before any step.
        EXPECT_EQ(p->particle_count(), 5);
        a.run_seconds(1.5);
        EXPECT_NEAR(p->particle_count(), c.want, 1);
        EXPECT_TRUE(p->is_playing());  // a finished run still counts while particles live
    }
}

TEST_F(ParticlesTest, PlayOnAwakeAndDeactivation) {
    Object* o = app.scene().create("Auto");
    auto* p = o->add<ParticleSystem>();
    p->play_on_awake = true;
    p->burst = 4;
    app.step(1.0 / 60);
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(p->particle_count(), 4);
    o->set_active(false);
    // Deactivating takes the system off the list and drops its particles at once, with no step
    // needed. Destroying the object later must not take a second entry off.
    EXPECT_EQ(app.particles().systems().size(), 1u);  // only the fixture's system is left
    EXPECT_EQ(p->particle_count(), 0);
    app.scene().destroy(o);
    app.run_frames(2);
    EXPECT_EQ(app.particles().systems().size(), 1u);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    auto* local = make(app.scene().create("Local", fx));
    local->world_space = false;
    fx->set_local_position({1, 0, 0});
    ps->emit(1);
    local->emit(1);
    fx->set_local_position({5, 0, 0});
    // Both particles were emitted with the emitter at x = 1 and have no speed. The world-space one
    // keeps that place, while the local one follows the emitter to 5.
    EXPECT_FLOAT_EQ(ps->world_position(ps->particles()[0]).x, 1.0f);
    EXPECT_FLOAT_EQ(local->world_position(local->particles()[0]).x, 5.0f);
}

TEST_F(ParticlesTest, SpreadAndShapeStayInsideTheirBounds) {
    ps->direction = {0, 1};
    ps->spread_degrees = 60;
    ps->shape_radius = 0.5f;
    ps->start_speed = {1, 1};
    // The cap has to admit all 200, or fewer samples would be tested.
    ps->max_particles = 200;
    ps->emit(200);
    for (const auto& p : ps->particles()) {
        // The emitter stands at the origin and no time has passed, so the length of the position
        // is the distance from the emitter at birth. At speed 1, velocity.y is the cosine of the
        // angle from straight up.
        EXPECT_LE(glm::length(glm::vec2(p.position)), 0.5f + 1e-5f);
        // Within 30 degrees of straight up.
        EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

}  // namespace
}  // namespace gr
