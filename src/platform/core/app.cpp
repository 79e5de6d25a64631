/*
 * Builds a running program out of its subsystems and drives it one frame at a time. The
 * constructor creates the subsystems and registers component classes, then step() advances the
 * clock and calls each subsystem in a fixed order, so later stages see what earlier ones changed
 * in the same frame. Work posted from other threads waits in a locked queue, and a requested scene
 * change waits in a pending name; step() takes up the first near its start and the second at its
 * very end. Messages, by contrast, are delivered immediately, inside the call that sends them.
 */
#include "platform/core/app.h"

#include <algorithm>

#include "platform/core/active_switch.h"
#include "platform/core/anim.h"
#include "platform/core/assets.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/prefabs.h"
#include "platform/core/sound_player.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"

namespace gr {

// The initialisers read config_, not the parameter, which has already been moved from. This relies
// on config_ being declared before random_, width_ and height_.
App::App(AppConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      width_(config_.width),
      height_(config_.height) {
    log_.set_echo(config_.echo_log);
    events_.set_enabled(config_.record_events);
    routines_ = std::make_unique<Routines>(time_, frame_);
    assets_ = std::make_unique<Assets>(config_.asset_roots, log_);
    // Moves the back-end out of the stored configuration, so config().audio is empty from here on.
    audio_ = std::make_unique<Audio>(*this, std::move(config_.audio));
    input_ = std::make_unique<Input>(*this);
    volumes_ = std::make_unique<Volumes>(*this);
    animation_ = std::make_unique<Animation>(*this);
    particles_ = std::make_unique<Particles>(*this);
    prefabs_ = std::make_unique<Prefabs>(*this);
    scene_ = std::make_unique<Scene>(*this);
    // The engine's own component classes, so that files can name them.
    registry_.add<Camera>();
    registry_.add<SpriteRenderer>();
    registry_.add<TextMesh>();
    registry_.add<AudioSource>();
    registry_.add<TouchVolume>();
    registry_.add<Canvas>();
    registry_.add<RectTransform>();
    registry_.add<UIImage>();
    registry_.add<UIText>();
    registry_.add<UIButton>();
    registry_.add<UIToggle>();
    registry_.add<UISlider>();
    registry_.add<SoundPlayer>();
    registry_.add<ActiveSwitch>();
    registry_.add<ClipPlayer>();
    registry_.add<AnimController>();
    registry_.add<ParticleSystem>();
    // Modules run last because they receive the whole App: every subsystem exists and the engine's
    // classes are registered by then.
    for (auto& m : config_.modules) m(*this);
}

// The remaining members go after this body, in reverse order of declaration, so the other
// subsystems outlive both the scene and the routines.
App::~App() {
    // The scene goes first (its components talk to the subsystems as they go), then the
    // routines that its behaviours owned.
    scene_.reset();
    routines_.reset();
}

void App::set_screen_size(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

Camera* App::main_camera() {
    Object* o = scene_->find("Main Camera");
    if (o)
        if (auto* c = o->get<Camera>(); c && c->enabled()) return c;
    Camera* best = nullptr;
    scene_->for_each([&](Object& obj) {
        // The visit is not cut short; once a camera is found, the remaining objects are merely
        // skipped. With no match the result is null.
        if (best) return;
        if (auto* c = obj.get<Camera>(); c && c->is_active_and_enabled()) best = c;
    });
    return best;
}

bool App::send_message(Object* target, std::string_view name, const MsgArg& arg,
                       bool need_receiver) {
    if (!target) {
        if (need_receiver) log_.warn("message '" + std::string(name) + "' sent to no object");
        return false;
    }
    using K = EventField::Kind;
    static const EventShape kShape{"message",
                                   {{"object", K::text}, {"name", K::text}, {"time", K::real}}};
    // Recorded before the checks below, so the listing also holds messages that no handler
    // receives.
    events_.add(kShape, {target->name(), name, time_});
    bool any = false;
    if (target->active_in_hierarchy() && !target->destroying()) {
        Ref<Object> alive(target);
        // Handlers may add or remove components, so the loop runs over its own list of references
        // instead of the live one.
        std::vector<Ref<Component>> list;
        for (const auto& c : target->components())
            if (component_cast<Behaviour>(c.get())) list.emplace_back(c.get());
        for (auto& rc : list) {
            Component* c = rc.get();
            // An earlier handler may have destroyed this component or the whole object.
            if (!c || !alive) continue;
            if (const Handler* h = c->info().handler(name)) {
                any = true;
                (*h)(*c, arg);
            }
        }
    }
    // If nothing handled the message, no handler can have removed the target, so its path can
    // still be read.
    if (!any && need_receiver)
        log_.warn("message '" + std::string(name) + "' has no receiver on '" + target->path() +
                  "'");
    return any;
}

Object* App::clone(Object& original, Object* parent) {
    return prefabs_->clone(original, parent);
}

void App::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

void App::drain_posted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(posted_mutex_);
        // Swapping keeps the lock short and lets a task call post() itself without deadlocking;
        // what it posts runs next frame.
        work.swap(posted_);
    }
    for (auto& f : work) f();
}

void App::step(double real_delta) {
    // 1. clock
    real_delta = std::max(0.0, real_delta);
    // Limits the scaled clock's step after a long stall. With a real delta of 0.5 and a time scale
    // of 0.5, delta_ is about 0.167 while the unscaled time advances by 0.5.
    const double clamped = std::min(real_delta, 1.0 / 3.0);
    unscaled_delta_ = real_delta;
    unscaled_time_ += real_delta;
    delta_ = clamped * time_scale_;
    time_ += delta_;
    ++frame_;
    // 2. hand-over queues of worker threads
    drain_posted();
    // 3. trigger volumes
    volumes_->notify();
    // 4. pointer and key events
    input_->process();
    // 5. start, then update
    scene_->run_starts();
    scene_->run_updates();
    // 6. routines whose wait is over
    routines_->resume_timed();
    // 7. clips, controllers, particles
    animation_->evaluate(static_cast<float>(delta_));
    particles_->update(static_cast<float>(delta_));
    // 8. late updates
    scene_->run_late_updates();
    // 9. camera hooks, drawing, sound
    for (auto& h : pre_draw_) h();
    if (renderer_) renderer_->draw(*this);
    audio_->update(real_delta);
    // 10. end-of-frame waits
    routines_->resume_end_of_frame();
    // 11. deferred destruction, then a scene change asked for during the frame
    scene_->flush_destroyed();
    if (!pending_scene_.empty()) {
        // The name is cleared before loading, so a scene change requested during the load is kept
        // for the end of the next frame.
        const std::string next = std::exchange(pending_scene_, {});
        for (Object* root : std::vector<Object*>(scene_->roots()))
            if (!root->keep_across_scenes) scene_->destroy(root);
        scene_->flush_destroyed();
        open_scene(next);
    }
}

// Load errors are only logged as warnings; the scene name is set regardless.
void App::open_scene(const std::string& name) {
    std::vector<LoadError> errors;
    prefabs_->load_scene(name, &errors);
    // The built scene no longer needs its parsed text (the main scene's is a few megabytes); a
    // later change back to it reads the file again.
    assets_->forget_prefab(name);
    for (const auto& e : errors) log_.warn(e.str());
    scene_name_ = name;
}

void App::run_frames(int n, double dt) {
    for (int i = 0; i < n && !quit_requested_; ++i) step(dt);
}

void App::run_seconds(double seconds, double dt) {
    // Rounds to the nearest whole frame: 1 second at 0.3 gives 3.33 + 0.5, cut to 3 frames. dt
    // must not be zero.
    const int n = static_cast<int>(seconds / dt + 0.5);
    run_frames(n, dt);
}

}  // namespace gr
