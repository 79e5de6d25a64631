#pragma once
// Clips, the clip player (named clips played, cross-faded and stopped by code) and the
// animation controller (states with bool-driven transitions). Both are evaluated once a frame at
// frame step 7 with the scaled delta, after routines and before late updates.
//
// Clip JSON (a prefab file's "clips": {NAME: CLIP}; the clip's path is "PREFAB#NAME"):
//
//   {"length": 0.5,                 seconds; optional, default the last key or event time
//    "wrap": "once",                once | loop | pingpong | clamp; optional, default once
//    "tracks": [TRACK, ...],
//    "events": [EVENT, ...]}
//
//   TRACK: {"path": "Frame/Hammer",  the target below the player's object; "" = the object
//           "property": "rotation",  position | rotation | scale | color | active | visible |
//                                    sprite
//           "interpolation": "linear",  linear | step; optional, default linear (step for
//                                    active, visible and sprite, which only step)
//           "keys": [[TIME, VALUE], ...]}   times in seconds, not decreasing, within length
//   VALUE by property: position [x, y] or [x, y, z] (local); rotation [ex, ey, ez] local Euler
//   degrees (Z, then X, then Y; interpolated as numbers, so 0 -> 350 turns the long way);
//   scale [x, y] or [x, y, z] (z defaults to 1); color [r, g, b] or [r, g, b, a]; active and
//   visible true / false; sprite an asset path ("" = no picture).
//   EVENT: {"time": 0.5, "handler": "Done", "arg": 3}   arg optional: number, text or bool
//
// Wrap modes: once plays to the end, holds the last pose and stops playing; clamp holds the
// last pose too but stays playing until stopped; loop starts over (events fire every lap);
// pingpong runs forward, then backward, and so on.
//
// Events fire as named messages on the player's object (no receiver is fine) when playing time
// crosses them in the direction of play: an event at the start fires when playing starts there,
// one at the end when the end is reached. They are sent after the frame's pose is applied.
//
// Controller JSON (a prefab file's "controllers": {NAME: CONTROLLER}):
//
//   {"default": "Idle",                     optional, default the first state
//    "parameters": {"Open": false},          bool parameters with their defaults
//    "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true}, ...],
//    "transitions": [{"from": "Idle", "to": "Open", "conditions": {"Open": true},
//                     "exit_time": 0.9, "duration": 0.1}, ...]}
//
//   A state's "clip" names a clip of the controller component's `clips` field (by name or by
//   path), or is a clip definition in place. "loop" (optional) overrides the clip's wrap: true
//   loops, false plays once and holds. "speed" defaults to 1.
//   A transition goes from a state or from "any" (any other state) when every condition holds
//   and, with an exit time, once the state's normalised time has reached it (for looping states
//   with an exit time below 1: each lap as it passes that point). It needs conditions, an exit
//   time, or both. "duration" blends the two states over that many seconds. Transitions are
//   tried in file order, at most one a frame. A controller never leaves a state that plays
//   once: it holds the last pose until a transition or play() moves on.
//
// Members not listed above are errors in both forms, so that a misspelt name is reported
// rather than ignored.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/registry.h"
#include "platform/core/value.h"

namespace gr {

class App;

enum class WrapMode { once, loop, pingpong, clamp };
enum class ClipProperty { position, rotation, scale, color, active, visible, sprite };

struct ClipKey {
    float time = 0;
    glm::vec4 value{0.0f};  // vectors in xyz(w); active and visible as 0 / 1 in x
    std::string sprite;     // sprite tracks: the asset path
};

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::position;
    bool step = false;
    std::vector<ClipKey> keys;  // at least one, times not decreasing

    // The interpolated value at a time (clamped to the first and last key).
    glm::vec4 value_at(float t) const;
    // The key in force at a time: the last one at or before it (the first before it starts).
    const ClipKey& key_at(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string handler;
    MsgArg arg;
};

struct Clip {
    std::string path;  // "PREFAB#NAME"
    std::string name;  // the part after '#'
    float length = 0;
    WrapMode wrap = WrapMode::once;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time
};

// Parses a clip definition. Null with `err` naming the place inside the definition
// ("tracks[2].keys[0]: expected [time, value]") when it is not valid.
std::shared_ptr<Clip> parse_clip(const std::string& path, const nlohmann::json& def,
                                 std::string& err);

class Assets;
// What a clip would not find when played by a player on `root`: track paths with no object
// and sprite keys with no picture, one line each ("tracks[1]: no object 'Frame/Hammer'"). For
// the build-time asset check; at run time these are logged once and skipped.
std::vector<std::string> check_clip(const Clip& clip, const Object& root, const Assets& assets);

struct ControllerState {
    std::string name;
    std::string clip_ref;              // a clip of the component's `clips` field
    std::shared_ptr<const Clip> clip;  // or one defined in place
    float speed = 1.0f;
    std::optional<bool> loop;  // absent: the clip's own wrap
};

struct ControllerTransition {
    int from = -1;  // state index, -1 = any state
    int to = 0;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, wanted value
    std::optional<float> exit_time;                // normalised time of the source state
    float duration = 0;
};

struct ControllerDef {
    std::string path;  // "PREFAB#NAME"
    std::string name;
    std::vector<ControllerState> states;
    int default_state = 0;
    std::vector<std::pair<std::string, bool>> parameters;  // name, default
    std::vector<ControllerTransition> transitions;

    int state_index(std::string_view name) const;
    int parameter_index(std::string_view name) const;
};

std::shared_ptr<ControllerDef> parse_controller(const std::string& path, const nlohmann::json& def,
                                                std::string& err);

std::string asset_path_of(const Clip& c);
std::string asset_path_of(const ControllerDef& c);

// One clip as played: where it is, how fast, how much it counts in the blend.
class ClipState {
  public:
    ClipState() = default;
    explicit ClipState(std::shared_ptr<const Clip> clip);

    // Seconds into the clip. Looping clips count on past the length (time / length is the
    // number of laps), like normalised time.
    double time = 0;
    // Negative runs backwards; a clip that runs back to its start stops there.
    float speed = 1.0f;
    float weight = 0;
    // Playing. Setting it resumes from `time` without rewinding.
    bool enabled = false;

    const std::string& name() const;
    float length() const;
    // time / length; a clip that ended reads 1 (0 when it ran backwards to its start).
    double normalized_time() const;
    void set_normalized_time(double t);
    const std::shared_ptr<const Clip>& clip() const { return clip_; }

  private:
    friend class ClipPlayer;
    friend class AnimController;
    friend struct ClipRuntime;
    std::shared_ptr<const Clip> clip_;
    WrapMode wrap_ = WrapMode::once;
    bool fresh_ = false;  // just (re)started: an event exactly at the starting time fires
    uint64_t generation_ = 0;
    // Cross-fade: weight goes from fade_from_ to fade_to_ over fade_duration_ seconds.
    bool fading_ = false;
    float fade_from_ = 0, fade_to_ = 0, fade_elapsed_ = 0, fade_duration_ = 0;
};

// What an animated property was when a fade began: weights short of 1 blend with it.
struct RestPose {
    Ref<Object> target;
    ClipProperty property = ClipProperty::position;
    glm::vec4 value{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The common part of the clip player and the controller: joins the animation system while
// enabled in the active hierarchy.
class ClipDriver : public Component {
  public:
    ~ClipDriver() override;
    void on_enable() override;
    void on_disable() override;

  protected:
    friend class Animation;
    virtual void advance(float dt) = 0;

  private:
    bool registered_ = false;
};

// Plays named clips on an object and its descendants, like a legacy animation component.
class ClipPlayer : public ClipDriver {
  public:
    GR_COMPONENT(ClipPlayer)
    static void describe(ClassBuilder<ClipPlayer>& c);

    std::vector<std::shared_ptr<const Clip>> clips;
    // Plays the default clip at the first evaluation after the player is enabled.
    bool play_automatically = false;
    std::string default_clip;  // empty: the first clip

    // Plays a clip and stops every other. A clip that is not playing starts over (from its
    // end when its speed is negative); one already playing goes on. False for an unknown name.
    bool play(std::string_view name);
    // Fades the clip in and every other playing clip out over `fade_seconds`.
    bool crossfade(std::string_view name, float fade_seconds);
    // Stops and rewinds; the pose stays as it is.
    void stop(std::string_view name);
    void stop();
    bool is_playing(std::string_view name);
    bool is_playing();
    // The state of a clip by name, null when there is none.
    ClipState* state(std::string_view name);
    // Applies the pose of the playing clips now, without advancing or firing events.
    void sample();

    void on_enable() override;

  private:
    void advance(float dt) override;
    void sync_states();
    ClipState* find(std::string_view name);
    void rewind(ClipState& s);
    void halt(ClipState& s);
    void record(const std::string& clip, const char* action);
    void apply_pose();

    std::vector<ClipState> states_;
    std::vector<RestPose> rest_;
    uint64_t next_generation_ = 1;
    bool auto_pending_ = false;
};

// Named states each playing a clip, switched by bool parameters and exit times.
class AnimController : public ClipDriver {
  public:
    GR_COMPONENT(AnimController)
    static void describe(ClassBuilder<AnimController>& c);

    std::shared_ptr<const ControllerDef> controller;
    // The clips the controller's states name.
    std::vector<std::shared_ptr<const Clip>> clips;
    // Multiplies every state's speed.
    float speed = 1.0f;

    // Switches at once, no blend, from the start; the current state restarts.
    bool play(std::string_view state);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name);
    // Empty without a controller.
    const std::string& current_state();
    double normalized_time();
    bool is_in_state(std::string_view name);

  private:
    void advance(float dt) override;
    bool bind();
    void enter(int state, float blend);
    std::shared_ptr<const Clip> clip_of(const ControllerState& s);
    bool exit_reached(const ControllerTransition& t, double nt0, double nt1) const;

    std::shared_ptr<const ControllerDef> bound_;
    std::vector<bool> params_;
    int current_ = -1;
    ClipState cur_;
    ClipState prev_;  // the state blended out, while blending_
    std::vector<RestPose> rest_;
    float blend_elapsed_ = 0, blend_duration_ = 0;
    bool blending_ = false;
    uint64_t next_generation_ = 1;
};

// Every clip player and controller enabled in the active hierarchy.
class Animation {
  public:
    explicit Animation(App& app) : app_(app) {}
    void evaluate(float dt);  // frame step 7
    size_t driver_count() const { return drivers_.size(); }

  private:
    friend class ClipDriver;
    App& app_;
    std::vector<ClipDriver*> drivers_;
    std::vector<Ref<Component>> snapshot_;
};

}  // namespace gr
