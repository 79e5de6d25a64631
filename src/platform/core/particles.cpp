/*
 * Emits particles, moves them and ages them out. An enabled ParticleSystem puts a raw pointer to
 * itself in the App's Particles list, and Particles::update calls simulate on each entry once per
 * step. simulate starts a pending run, ages and moves the live particles, then emits what the
 * elapsed time is worth. emitting_ means a run is on, while finishing_ covers the time between its
 * natural end and the death of the last particle.
 */
#include "platform/core/particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/app.h"

namespace gr {

namespace {
constexpr int kMaxRunsPerStep = 1000;

// A curve of values spaced evenly over t in [0, 1], joined by straight lines.
float curve_at(const std::vector<float>& c, float t) {
    // The curve must not be empty. One value is handled apart because size() - 2 below would wrap
    // around.
    if (c.size() == 1) return c[0];
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(c.size() - 1);
    // The cap keeps i + 1 in range at t = 1. For {0, 1, 0}, t = 0.75 gives x = 1.5, i = 1 and the
    // value 0.5.
    const size_t i = std::min(static_cast<size_t>(x), c.size() - 2);
    return glm::mix(c[i], c[i + 1], x - static_cast<float>(i));
}
}  // namespace

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
    GR_FIELDS(c, max_particles, duration, looping, play_on_awake, emission_rate, burst,
              start_lifetime, start_speed, start_size, start_rotation, start_color, end_color,
              size_over_life, alpha_over_life, gravity, direction, spread_degrees, shape_radius,
              world_space, sprite, order);
}

ParticleSystem::~ParticleSystem() {
    // on_disable has already unlisted a disabled system; this is for one destroyed while still
    // listed.
    if (!registered_ || !object()) return;
    auto& v = app().particles().systems_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void ParticleSystem::on_enable() {
    if (!registered_) {
        app().particles().systems_.push_back(this);
        registered_ = true;
    }
    // Fields may be filled in after the component is added, so the choice waits for the step.
    awake_pending_ = true;
}

void ParticleSystem::on_disable() {
    if (registered_) {
        auto& v = app().particles().systems_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        registered_ = false;
    }
    // Nothing half-finished reappears when the object comes back.
    emitting_ = false;
    finishing_ = false;
    awake_pending_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    // Cleared so that the next step does not start the run again with a second burst.
    awake_pending_ = false;
    emitting_ = true;
    finishing_ = false;
    run_time_ = 0;
    emit_debt_ = 0;
    emit(burst);
    // The systems on active children are parts of one effect and start with it.
    if (Object* o = object())
        for (Object* c : o->children())
            if (c->active_self())
                if (auto* p = c->get<ParticleSystem>()) p->play();
}

void ParticleSystem::stop() {
    awake_pending_ = false;
    emitting_ = false;
    finishing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

bool ParticleSystem::is_playing() const {
    return emitting_ || (finishing_ && !particles_.empty());
}

void ParticleSystem::emit(int n) {
    if (!object()) return;
    const int room = std::max(0, max_particles) - particle_count();
    // Room is negative when max_particles was lowered below the live count; the loop then does
    // nothing, as for a negative n.
    n = std::min(n, room);
    for (int i = 0; i < n; ++i) spawn();
}

glm::vec3 ParticleSystem::world_position(const Particle& p) const {
    return world_space ? p.position : object()->transform_point(p.position);
}

void ParticleSystem::spawn() {
    // Draws only where there is a choice, so that fixed settings leave the App's random
    // sequence alone.
    Random& rnd = app().random();
    auto draw = [&](glm::vec2 r) { return r.x == r.y ? r.x : rnd.range(r.x, r.y); };
    Particle p;
    glm::vec3 pos(0.0f);
    if (shape_radius > 0) {
        const float a = rnd.range(0.0f, glm::two_pi<float>());
        const float r = shape_radius * std::sqrt(rnd.value());  // uniform over the disc
        pos = glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
    }
    glm::vec2 dir = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec2(0, 1);
    if (spread_degrees > 0) {
        const float off = glm::radians(rnd.range(-spread_degrees * 0.5f, spread_degrees * 0.5f));
        const float c = std::cos(off), s = std::sin(off);
        dir = glm::vec2(dir.x * c - dir.y * s, dir.x * s + dir.y * c);
    }
    glm::vec3 vel(dir * draw(start_speed), 0.0f);
    if (world_space) {
        pos = object()->transform_point(pos);
        // Only rotated, so the object's scale changes where a particle starts but not its speed.
        vel = object()->rotation() * vel;
    }
    p.position = pos;
    p.velocity = vel;
    p.start_size = draw(start_size);
    p.rotation = draw(start_rotation);
    // Kept above zero because simulate divides the age by it.
    p.lifetime = std::max(draw(start_lifetime), 1e-4f);
    // Size and colour get their birth values now, since a particle emitted late in a step is seen
    // before simulate first updates it.
    p.size = size_over_life.empty() ? p.start_size : p.start_size * curve_at(size_over_life, 0);
    p.color = start_color;
    if (!alpha_over_life.empty()) p.color.a *= curve_at(alpha_over_life, 0);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    // Comes before the dt test, so a system starts even in a step of zero length.
    if (std::exchange(awake_pending_, false) && play_on_awake) play();
    if (!(dt > 0) || !object()) return;

    // Gravity is given in world units; local particles feel it in the object's frame.
    glm::vec3 g(gravity, 0.0f);
    if (!world_space) {
        const glm::mat3 m(object()->world_matrix());
        // A flattened object, say with a scale of 0, has no inverse; its local particles then feel
        // no gravity.
        g = std::fabs(glm::determinant(m)) > 1e-12f ? glm::inverse(m) * g : glm::vec3(0.0f);
    }
    for (auto& p : particles_) p.age += dt;
    // Dead particles go before the move, so the rest have age below lifetime.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    for (auto& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = glm::mix(start_color, end_color, t);
        if (!size_over_life.empty()) p.size = p.start_size * curve_at(size_over_life, t);
        if (!alpha_over_life.empty()) p.color.a *= curve_at(alpha_over_life, t);
    }

    float left = dt;
    // One step may span several runs. With duration 1, run_time_ 0.9 and dt 0.3, the first pass
    // spends 0.1 and restarts, the second spends 0.2. The cap bounds the work when duration is
    // tiny.
    for (int runs = 0; emitting_ && left > 0 && runs < kMaxRunsPerStep; ++runs) {
        if (duration <= 0) {  // a burst only
            emitting_ = false;
            finishing_ = true;
            break;
        }
        const float step = std::min(left, duration - run_time_);
        // Fractions carry over: at 10 per second and steps of 0.016 each adds 0.16, so the seventh
        // reaches 1.12, emits one and keeps 0.12.
        emit_debt_ += std::max(0.0f, emission_rate) * step;
        const float whole = std::floor(emit_debt_);
        emit_debt_ -= whole;
        // Capped while still a float, as converting a value too large for int is undefined.
        const int n = static_cast<int>(std::min(whole, static_cast<float>(max_particles)));
        emit(n);
        run_time_ += step;
        left -= step;
        if (run_time_ < duration) break;
        if (looping) {
            run_time_ = 0;
            emit(burst);
        } else {
            emitting_ = false;
            finishing_ = true;
        }
    }
    // Otherwise a later emit by hand would make is_playing true again.
    if (finishing_ && particles_.empty()) finishing_ = false;
}

void Particles::update(float dt) {
    // Simulation runs no game code, so the list cannot change under the loop.
    for (ParticleSystem* s : systems_) s->simulate(dt);
    (void)app_;
}

}  // namespace gr
