#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/calendar.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace gr {

class Input;
class Volumes;
class Animation;
class Particles;
class Audio;
class AudioBackend;
class Assets;
class Prefabs;
class Camera;
class Canvas;
class RenderBackend;

struct AppConfig {
    uint64_t seed = 1;
    int width = 1280;  // screen size in pixels
    int height = 720;
    // Asset folders searched in order (source assets first, then generated ones).
    std::vector<std::filesystem::path> asset_roots;
    // The user's data folder (stored settings, caches).
    std::filesystem::path data_dir;
    // Running as the development environment: host calls are skipped.
    bool development = false;
    // Keep a listing of sounds, clips, messages and host calls for `events`.
    bool record_events = true;
    bool echo_log = false;
    std::unique_ptr<AudioBackend> audio;  // none: the recording back-end
    // Registration of component classes of modules above the engine.
    std::vector<std::function<void(class App&)>> modules;
};

// One running program: scene, clock, class-wide state, random source, back-ends. Tests create
// as many as they like; nothing lives outside it.
class App {
  public:
    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // One frame of the frame loop with the given real time since the last frame.
    void step(double real_delta);
    void run_frames(int n, double dt = 1.0 / 60.0);
    void run_seconds(double seconds, double dt = 1.0 / 60.0);

    Scene& scene() { return *scene_; }
    Registry& registry() { return registry_; }
    Routines& routines() { return *routines_; }
    Input& input() { return *input_; }
    Volumes& volumes() { return *volumes_; }
    Animation& animation() { return *animation_; }
    Particles& particles() { return *particles_; }
    Audio& audio() { return *audio_; }
    Assets& assets() { return *assets_; }
    Prefabs& prefabs() { return *prefabs_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    EventLog& events() { return events_; }
    const AppConfig& config() const { return config_; }

    template <class T>
    typename T::Shared& shared() {
        return registry_.shared<T>();
    }
    template <class T>
    void register_class() {
        registry_.add<T>();
    }

    // Clock. time() and delta_time() are scaled; unscaled ones follow real time.
    double time() const { return time_; }
    float delta_time() const { return static_cast<float>(delta_); }
    double unscaled_time() const { return unscaled_time_; }
    float unscaled_delta() const { return static_cast<float>(unscaled_delta_); }
    uint64_t frame() const { return frame_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    int target_frame_rate = 60;

    // The local date (a test may set its own source).
    LocalDate local_date() const { return date_source_ ? date_source_() : local_date_now(); }
    void set_date_source(std::function<LocalDate()> fn) { date_source_ = std::move(fn); }

    // Screen.
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    void set_screen_size(int w, int h);
    // The camera named "Main Camera" (or the first enabled one).
    Camera* main_camera();

    // Named messages: every behaviour of the object that has a handler of that name.
    // Returns whether any handler ran.
    bool send_message(Object* target, std::string_view name, const MsgArg& arg = {},
                      bool need_receiver = true);

    // Replaces every object by those of another scene file at the end of this frame (a scene
    // loaded by name, as the intro card loads the main scene).
    void load_scene(std::string name) { pending_scene_ = std::move(name); }
    const std::string& scene_name() const { return scene_name_; }
    // Loads a scene at once, keeping what is there (start-up, tests).
    void open_scene(const std::string& name);

    // Clone a live object tree (its root is named with "(Clone)") or a template.
    Object* clone(Object& original, Object* parent = nullptr);

    // Work handed from worker threads; run at the start of the next frame.
    void post(std::function<void()> fn);

    // Services of modules above the engine (host bridge, settings...), one per type.
    template <class T>
    T* service() {
        const uint32_t t = type_index<T>();
        return t < services_.size() ? static_cast<T*>(services_[t].get()) : nullptr;
    }
    template <class T>
    T& set_service(std::shared_ptr<T> s) {
        T& ref = *s;
        const uint32_t t = type_index<T>();
        if (services_.size() <= t) services_.resize(t + 1);
        services_[t] = std::move(s);
        return ref;
    }

    void set_renderer(RenderBackend* r) { renderer_ = r; }
    RenderBackend* renderer() const { return renderer_; }
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Hooks run at frame step 9 before drawing (camera mirroring and the like).
    void add_pre_draw_hook(std::function<void()> fn) { pre_draw_.push_back(std::move(fn)); }

  private:
    void drain_posted();

    AppConfig config_;
    Log log_;
    Random random_;
    EventLog events_;
    Registry registry_;
    double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0;
    uint64_t frame_ = 0;
    float time_scale_ = 1.0f;
    int width_ = 1280, height_ = 720;
    bool quit_requested_ = false;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Volumes> volumes_;
    std::unique_ptr<Animation> animation_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<Prefabs> prefabs_;
    std::unique_ptr<Scene> scene_;
    RenderBackend* renderer_ = nullptr;
    std::vector<std::function<void()>> pre_draw_;
    std::function<LocalDate()> date_source_;
    std::string pending_scene_;
    std::string scene_name_;
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::shared_ptr<void>> services_;  // by type_index
};

template <class T>
T* Object::add() {
    return static_cast<T*>(add(app().registry().info<T>()));
}

template <class T>
typename T::Shared& Behaviour::shared() const {
    return app().shared<T>();
}

// The rendering back-end draws a frame of the App; the window and the screenshot paths use it.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void draw(App& app) = 0;
    // The next frame is drawn and presented even if its quads are those on screen: for a screen
    // that may have lost its picture (uncovered, resized). Live pictures need no call: the
    // renderer notes the pixels each one shows.
    virtual void invalidate() {}
};

}  // namespace gr
