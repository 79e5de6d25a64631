#pragma once
// Particle systems: small sprites (sparks, smoke, shells' dust) emitted from an object, moved by
// their speed and gravity, fading from a start to an end colour over their lifetime, and
// optionally growing and fading by curves over that lifetime (a puff of smoke). Stepped
// with the scaled delta at frame step 7, after clips. Leaving the active hierarchy (or being
// disabled) stops the system and removes its particles.
#include <memory>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

class App;

struct Particle {
    // World coordinates for world-space systems, else the system object's local ones.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0;        // as drawn now: the start size times the size curve at this age
    float start_size = 0;  // drawn at birth
    Color color{1.0f};
    float rotation = 0;  // degrees about Z
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
  public:
    GR_COMPONENT(ParticleSystem)
    static void describe(ClassBuilder<ParticleSystem>& c);
    ~ParticleSystem() override;

    int max_particles = 100;
    // Seconds of emission per run; a looping system starts a new run (and burst) each time.
    // Zero or less: no timed emission, only the burst.
    float duration = 1.0f;
    bool looping = true;
    // Starts playing at the first step after the system is enabled.
    bool play_on_awake = false;
    float emission_rate = 10.0f;  // per second while playing
    int burst = 0;                // emitted at the start of each run
    // Ranges (min, max) drawn per particle, ends included.
    glm::vec2 start_lifetime{1.0f, 1.0f};
    glm::vec2 start_speed{1.0f, 1.0f};
    glm::vec2 start_size{0.1f, 0.1f};
    glm::vec2 start_rotation{0.0f, 0.0f};
    Color start_color{1.0f};
    Color end_color{1.0f};
    // Curves over a particle's life, as values spaced evenly from birth (first) to death (last)
    // and joined by straight lines: the size is the start size times size_over_life, the alpha
    // the colour's alpha times alpha_over_life. Empty: the size stays and the alpha is the
    // colour's. A single value holds for the whole life.
    std::vector<float> size_over_life;
    std::vector<float> alpha_over_life;
    glm::vec2 gravity{0.0f, 0.0f};  // world units / s^2
    // Emission direction in the object's frame and the full width of the cone around it.
    glm::vec2 direction{0.0f, 1.0f};
    float spread_degrees = 0.0f;
    // Particles start anywhere in a disc of this radius around the object.
    float shape_radius = 0.0f;
    // World-space particles stay where they were emitted when the object moves; local ones
    // move with it.
    bool world_space = true;
    std::shared_ptr<const Sprite> sprite;
    int order = 0;

    // Starts a run (emitting its burst); a playing system starts over. The systems on the
    // object's active children start with it (the layers of one effect).
    void play();
    // Stops emitting; the live particles finish their lives.
    void stop();
    // Removes every live particle.
    void clear();
    // Emits n particles now, playing or not, as many as there is room for.
    void emit(int n);
    // Emitting, or a non-looping run that ended by itself and still has live particles.
    bool is_playing() const;
    int particle_count() const { return static_cast<int>(particles_.size()); }
    void set_start_size(float size) { start_size = {size, size}; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in the world, whichever space it lives in.
    glm::vec3 world_position(const Particle& p) const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class Particles;
    void simulate(float dt);
    void spawn();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool finishing_ = false;  // a run ended by itself; playing until the last particle dies
    bool awake_pending_ = false;
    bool registered_ = false;
    float run_time_ = 0;
    float emit_debt_ = 0;
};

// Every particle system enabled in the active hierarchy; the renderer draws them from here.
class Particles {
  public:
    explicit Particles(App& app) : app_(app) {}
    void update(float dt);  // frame step 7, after clips
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

  private:
    friend class ParticleSystem;
    App& app_;
    std::vector<ParticleSystem*> systems_;
};

}  // namespace gr
