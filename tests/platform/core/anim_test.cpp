/*
 * Exercises clip playback and state controllers on a real App, and the parsers that feed them.
 * Clips and controllers are written as JSON, parsed, then handed to a ClipPlayer or AnimController
 * on the root of a small Rig/Arm/Hand tree, whose tracks address objects by path from that root.
 * Some tests set a state's time and call sample(), so no clock is involved; others step the App
 * and let playback advance. FakeVisual and Listener record what tracks and clip events did to
 * them, and the App's event list gives the history of plays and state changes. The parse tests at
 * the end need no App and check the error text alone.
 */
#include "platform/core/anim.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/app.h"
#include "platform/core/visual.h"

namespace gr {
namespace {

using nlohmann::json;

// Stands in for a drawable component: the color, visible and sprite tracks reach it through the
// Visual interface, and each setter just stores the value so a test can compare it. It goes on
// Hand, so tracks must use the path "Arm/Hand" to find it.
struct FakeVisual : Component, Visual {
    GR_COMPONENT(FakeVisual)
    bool visible = true;
    Color colour{1.0f};
    // Null means no picture, which is what a sprite key with an empty name leaves here.
    std::shared_ptr<const Sprite> sprite;
    void set_visible(bool v) override { visible = v; }
    void set_color(Color c) override { colour = c; }
    Color tint() const override { return colour; }
    void set_sprite(std::shared_ptr<const Sprite> s) override { sprite = std::move(s); }
};

// Receives clip events and lets a test act from inside a handler.
struct Listener : Behaviour {
    GR_COMPONENT(Listener)
    static void describe(ClassBuilder<Listener>& c) {
        // Clip events name their handler by string, so a name used in a clip's "events" list must
        // be registered here to reach this object.
        c.handler("Start", &Listener::on_start)
            .handler("Mid", &Listener::on_mid)
            .handler("End", &Listener::on_end)
            .handler("Arg", &Listener::on_arg);
    }
    std::vector<std::string> got;
    // Filled by on_arg before it calls hit(), so a hook already sees the argument that came with
    // the event.
    std::vector<MsgArg> args;
    // Optional: hit() skips it while empty. It runs inside the event dispatch, which is how a test
    // switches clips or deactivates the object in the middle of a step.
    std::function<void(const std::string&)> hook;
    void on_start() { hit("Start"); }
    void on_mid() { hit("Mid"); }
    void on_end() { hit("End"); }
    void on_arg(const MsgArg& a) {
        args.push_back(a);
        hit("Arg");
    }
    void hit(const std::string& n) {
        // The name is recorded before the hook runs, so a hook that stops playback still leaves a
        // trace of the event that triggered it.
        got.push_back(n);
        if (hook) hook(n);
    }
};

// The text after '#' becomes the clip's name, the one play() and state() take, so "rig#" + "slide"
// is played as "slide". A definition that does not parse fails the test here with the parser's
// message, but the null clip is still returned because a function with a return value cannot use
// ASSERT.
std::shared_ptr<const Clip> make_clip(const std::string& name, const json& def) {
    std::string err;
    auto c = parse_clip("rig#" + name, def, err);
    EXPECT_TRUE(c) << name << ": " << err;
    return c;
}

// x moves 0 -> 1 over the clip.
json slide(float length, const char* wrap = "once") {
    // The empty path targets the object that carries the player. With length 0.5 the x position
    // equals time / 0.5, so x reads directly as the fraction played: 0.25 s gives 0.5.
    return {
        {"length", length},
        {"wrap", wrap},
        {"tracks",
         {{{"path", ""}, {"property", "position"}, {"keys", {{0, {0, 0}}, {length, {1, 0}}}}}}}};
}

// A pose held for the whole clip.
json hold(glm::vec3 pos, float rot_z, const char* wrap = "loop") {
    // The length has to be given: with a single key at time 0 it would otherwise default to the
    // last key's time, which is 0. Tracks without a path drive the player's own object, and rot_z
    // is in degrees.
    return {{"length", 1.0},
            {"wrap", wrap},
            {"tracks",
             {{{"property", "position"}, {"keys", {{0, {pos.x, pos.y, pos.z}}}}},
              {{"property", "rotation"}, {"keys", {{0, {0, 0, rot_z}}}}}}}};
}

class AnimTest : public ::testing::Test {
  protected:
    // Declared first because the members below are initialised in order and take their objects
    // from its scene. The tree is Rig > Arm > Hand, with the listener on Rig beside the player.
    App app;
    Object* root = app.scene().create("Rig");
    Object* arm = app.scene().create("Arm", root);
    Object* hand = app.scene().create("Hand", arm);
    Listener* listener = root->add<Listener>();

    // Adds another player to root on each call, so a test that loops over cases must destroy the
    // previous one first, or two players would drive the same objects.
    ClipPlayer* player(std::vector<std::shared_ptr<const Clip>> clips) {
        auto* p = root->add<ClipPlayer>();
        p->clips = std::move(clips);
        return p;
    }
    // Copies the matching events without consuming them. They stay in the list across steps until
    // clear(), so a test sees the history since its start, in order.
    std::vector<json> events_of(const std::string& type) {
        std::vector<json> out;
        for (const auto& e : app.events().peek())
            if (e["type"] == type) out.push_back(e);
        return out;
    }
};

TEST_F(AnimTest, TracksSampleAtAndBetweenKeys) {
    auto* vis = hand->add<FakeVisual>();
    struct Case {
        const char* property;
        json keys;
        float t;
        glm::vec4 want;
    };
    // Expected values follow from the fraction between keys. At 0.1 of 0.4 s that is a quarter, so
    // -4 gives -1 and a colour channel going 1 to 0 gives 0.75. Rotation 10 to 350 at half gives
    // 180, not 0, because keys blend as plain numbers rather than the short way round. Visible
    // does not blend: it is still true at 0.19 and false exactly at its key, 0.2. A missing z
    // reads as 0 for position and 1 for scale.
    const Case cases[] = {
        {"position", {{0, {0, 0, 0}}, {0.4, {2, -4, 1}}}, 0.0f, {0, 0, 0, 0}},
        {"position", {{0, {0, 0, 0}}, {0.4, {2, -4, 1}}}, 0.1f, {0.5f, -1, 0.25f, 0}},
        {"position", {{0, {0, 0, 0}}, {0.4, {2, -4, 1}}}, 0.4f, {2, -4, 1, 0}},
        {"position", {{0.2, {3, 3}}}, 0.0f, {3, 3, 0, 0}},  // before the first key
        // Euler numbers interpolate; the read-back is in [0, 360).
        {"rotation", {{0, {0, 0, 0}}, {0.4, {0, 0, -90}}}, 0.2f, {0, 0, 315, 0}},
        {"rotation", {{0, {0, 0, 10}}, {0.4, {0, 0, 350}}}, 0.2f, {0, 0, 180, 0}},
        {"scale", {{0, {1, 1}}, {0.4, {3, 2}}}, 0.2f, {2, 1.5f, 1, 0}},
        {"color", {{0, {1, 1, 1, 1}}, {0.4, {1, 0, 0, 0}}}, 0.1f, {1, 0.75f, 0.75f, 0.75f}},
        {"visible", {{0, true}, {0.2, false}}, 0.19f, {1, 0, 0, 0}},
        {"visible", {{0, true}, {0.2, false}}, 0.2f, {0, 0, 0, 0}},
    };
    // Brings each property to a vec4 so that one comparison loop serves the whole table; unused
    // components are 0 on both sides, and visibility becomes 1 or 0 in x.
    auto read = [&](const std::string& p) -> glm::vec4 {
        if (p == "position") return glm::vec4(hand->local_position(), 0);
        if (p == "rotation") return glm::vec4(hand->local_euler(), 0);
        if (p == "scale") return glm::vec4(hand->local_scale(), 0);
        if (p == "color") return vis->colour;
        return glm::vec4(vis->visible ? 1.0f : 0.0f, 0, 0, 0);
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " at " + std::to_string(c.t));
        const std::string name = "c" + std::to_string(n++);
        auto clip = make_clip(
            name,
            {{"length", 0.4},
             {"tracks", {{{"path", "Arm/Hand"}, {"property", c.property}, {"keys", c.keys}}}}});
        auto* p = player({clip});
        ASSERT_TRUE(p->play(name));
        // Setting the time and sampling applies the pose at exactly that moment, without the
        // rounding to whole frames that stepping would bring.
        p->state(name)->time = c.t;
        p->sample();
        const glm::vec4 got = read(c.property);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-3f) << "component " << i;
        // Removes this case's player before the next one is added to the same root. The step of 0
        // runs a frame without advancing time.
        app.scene().destroy(p);
        app.step(0);
    }
}

TEST_F(AnimTest, SteppedTracksSwitchActiveAndSprite) {
    auto* vis = hand->add<FakeVisual>();
    // Three kinds of step: active and sprite keys switch by nature, while position would blend and
    // needs "interpolation": "step" to jump. The empty sprite name at 0.6 clears the picture.
    auto clip = make_clip(
        "blink", {{"length", 1.0},
                  {"tracks",
                   {{{"path", "Arm"}, {"property", "active"}, {"keys", {{0, true}, {0.5, false}}}},
                    {{"path", "Arm/Hand"},
                     {"property", "sprite"},
                     {"keys", {{0, "guns/a"}, {0.3, "guns/b"}, {0.6, ""}}}},
                    {{"path", "Arm/Hand"},
                     {"property", "position"},
                     {"interpolation", "step"},
                     {"keys", {{0, {0, 0}}, {0.3, {5, 0}}}}}}}});
    auto* p = player({clip});
    p->play("blink");
    struct Case {
        float t;
        bool active;
        const char* sprite;  // null: none
        float x;
    };
    // The value changes exactly at its key: x is 0 at 0.29 and 5 at 0.3. At 0.7 Arm is inactive,
    // yet the sprite track on its child Hand still applies. The last case goes back to 0.1, so the
    // result must depend on the time alone and not on what was sampled before.
    for (const Case& c : {Case{0.0f, true, "guns/a", 0}, Case{0.29f, true, "guns/a", 0},
                          Case{0.3f, true, "guns/b", 5}, Case{0.5f, false, "guns/b", 5},
                          Case{0.7f, false, nullptr, 5}, Case{0.1f, true, "guns/a", 0}}) {
        SCOPED_TRACE(c.t);
        p->state("blink")->time = c.t;
        p->sample();
        EXPECT_EQ(arm->active_self(), c.active);
        if (c.sprite) {
            ASSERT_TRUE(vis->sprite);
            EXPECT_EQ(vis->sprite->path, c.sprite);
        } else {
            EXPECT_FALSE(vis->sprite);
        }
        EXPECT_FLOAT_EQ(hand->local_position().x, c.x);
    }
}

TEST_F(AnimTest, EventsFireOnceWhereTheyAreCrossed) {
    // The marks sit at the start, middle and end of a 0.5 s clip, so the two edge cases are
    // covered: an event at time 0 must fire as playback begins, and one at the full length must
    // fire before the clip ends or wraps.
    const json marks = {{{"time", 0.0}, {"handler", "Start"}},
                        {{"time", 0.25}, {"handler", "Mid"}},
                        {{"time", 0.5}, {"handler", "End"}}};
    struct Case {
        const char* name;
        const char* wrap;
        float speed;
        double seconds;
        std::vector<std::string> want;
    };
    // Loop over 1.05 s makes two full laps and enters a third: the end mark and the start mark
    // both fire at the wrap, giving seven calls. Pingpong turns at 0.5 s and fires End once there,
    // passes Mid again at 0.75 s and reaches Start at 1.0 s, also once. The extra 0.05 s carries
    // playback past the turn without reaching the next mark.
    const Case cases[] = {
        {"forward", "once", 1, 1.0, {"Start", "Mid", "End"}},
        {"backward", "once", -1, 1.0, {"End", "Mid", "Start"}},
        {"clamp holds without repeats", "clamp", 1, 1.0, {"Start", "Mid", "End"}},
        {"loop laps", "loop", 1, 1.05, {"Start", "Mid", "End", "Start", "Mid", "End", "Start"}},
        {"loop backward", "loop", -1, 0.6, {"End", "Mid", "Start", "End"}},
        {"pingpong turns", "pingpong", 1, 1.05, {"Start", "Mid", "End", "Mid", "Start"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json def = {{"length", 0.5}, {"wrap", c.wrap}, {"events", marks}};
        const std::string name = "e" + std::to_string(n++);
        auto* p = player({make_clip(name, def)});
        // Set before play(), because a negative speed makes a fresh clip start from its end; that
        // is why the backward cases hear End first.
        p->state(name)->speed = c.speed;
        listener->got.clear();
        app.events().clear();
        p->play(name);
        app.run_seconds(c.seconds);
        EXPECT_EQ(listener->got, c.want);
        // Each handler call is also logged as one clip_event, so the counts must agree. This
        // relies on the list having been cleared before play().
        EXPECT_EQ(events_of("clip_event").size(), c.want.size());
        app.scene().destroy(p);
        app.step(0);
    }
}

TEST_F(AnimTest, EventArgumentsReachTheHandler) {
    // One argument each of integer, string and fraction, read back with the matching arg_
    // function. The handler receives them in time order, so the index in args follows the event
    // list.
    auto* p = player({make_clip("a", {{"length", 0.1},
                                      {"events",
                                       {{{"time", 0.05}, {"handler", "Arg"}, {"arg", 3}},
                                        {{"time", 0.06}, {"handler", "Arg"}, {"arg", "x"}},
                                        {{"time", 0.07}, {"handler", "Arg"}, {"arg", 0.5}}}}})});
    p->play("a");
    app.run_seconds(0.2);
    ASSERT_EQ(listener->args.size(), 3u);
    EXPECT_EQ(arg_int(listener->args[0]), 3);
    EXPECT_EQ(arg_string(listener->args[1]), "x");
    EXPECT_FLOAT_EQ(arg_float(listener->args[2]), 0.5f);
}

TEST_F(AnimTest, EndedClipHoldsItsPoseAndStops) {
    // The clip lasts half of the time run. Once ended it no longer counts as playing, but its
    // normalised time stays at 1 and the object keeps the last pose instead of returning to where
    // it was.
    auto* p = player({make_clip("slide", slide(0.5f))});
    p->play("slide");
    app.run_seconds(1.0);
    EXPECT_FALSE(p->is_playing("slide"));
    EXPECT_FALSE(p->is_playing());
    EXPECT_DOUBLE_EQ(p->state("slide")->normalized_time(), 1.0);
    EXPECT_FLOAT_EQ(root->local_position().x, 1.0f);
    app.run_seconds(0.5);
    EXPECT_FLOAT_EQ(root->local_position().x, 1.0f);

    // Backwards from the end: holds the first pose, normalised time 0.
    p->state("slide")->speed = -1;
    p->play("slide");
    EXPECT_DOUBLE_EQ(p->state("slide")->normalized_time(), 1.0);
    app.run_seconds(1.0);
    EXPECT_FALSE(p->is_playing());
    EXPECT_DOUBLE_EQ(p->state("slide")->normalized_time(), 0.0);
    EXPECT_FLOAT_EQ(root->local_position().x, 0.0f);
}

TEST_F(AnimTest, PlayGoesOnWhilePlayingAndStopRewinds) {
    auto* p = player({make_clip("slide", slide(1.0f)), make_clip("other", slide(1.0f))});
    p->play("slide");
    app.run_seconds(0.5);
    // Playing a clip that is already playing does not rewind it, so its time is still about 0.5.
    // The call is logged all the same, which accounts for the second "slide:play" below.
    p->play("slide");
    EXPECT_NEAR(p->state("slide")->time, 0.5, 0.02);
    p->play("other");
    EXPECT_FALSE(p->is_playing("slide"));
    EXPECT_TRUE(p->is_playing("other"));
    p->stop();
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(p->state("other")->time, 0.0);
    EXPECT_EQ(p->state("nope"), nullptr);
    EXPECT_FALSE(p->play("nope"));

    std::vector<std::string> actions;
    for (const auto& e : events_of("clip"))
        actions.push_back(e["clip"].get<std::string>() + ":" + e["action"].get<std::string>());
    // Switching to "other" ends "slide" without a stop entry, and the failed play("nope") leaves
    // no entry at all.
    EXPECT_EQ(actions,
              (std::vector<std::string>{"slide:play", "slide:play", "other:play", "other:stop"}));
}

TEST_F(AnimTest, CrossfadeBlendsHalfwayAtHalfTheFade) {
    // Both clips loop, so neither runs out during the 70 frames and what ends "a" is the fade
    // alone.
    auto* p = player({make_clip("a", hold({0, 0, 0}, 0)), make_clip("b", hold({10, 0, 0}, 270))});
    p->play("a");
    app.step(1.0 / 60);
    p->crossfade("b", 1.0f);
    // 30 frames of 1/60 s are half of the 1 s fade, so both poses weigh 0.5 and x is 0.5 * 0 + 0.5
    // * 10 = 5. The 40 frames further down take it past the full 60, after which "a" has stopped.
    app.run_frames(30);
    EXPECT_NEAR(p->state("a")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(root->local_position().x, 5.0f, 1e-2f);
    // Rotations blend the short way round (as Euler numbers 0 and 270 would give 135).
    EXPECT_NEAR(root->local_euler().z, 315.0f, 0.1f);
    app.run_frames(40);
    EXPECT_FALSE(p->is_playing("a"));
    EXPECT_TRUE(p->is_playing("b"));
    EXPECT_NEAR(root->local_position().x, 10.0f, 1e-4f);
    EXPECT_EQ(events_of("clip").back()["action"], "crossfade");
}

TEST_F(AnimTest, CrossfadeFromRestBlendsWithTheCurrentPose) {
    // With no clip playing, the fade starts from the pose the object has: halfway from 4 to 10 is
    // 7.
    root->set_local_position({4, 0, 0});
    auto* p = player({make_clip("b", hold({10, 0, 0}, 0))});
    p->crossfade("b", 1.0f);
    app.run_frames(30);
    EXPECT_NEAR(root->local_position().x, 7.0f, 0.1f);
}

TEST_F(AnimTest, SlowerSpeedOrTimeScaleTakesLonger) {
    struct Case {
        float speed, time_scale;
    };
    for (const Case& c : {Case{0.5f, 1.0f}, Case{1.0f, 0.5f}}) {
        SCOPED_TRACE(c.speed);
        // A fresh App for each case, so the time scale of one does not carry into the next.
        App a;
        Object* o = a.scene().create("o");
        auto* p = o->add<ClipPlayer>();
        p->clips = {make_clip("slide", slide(0.5f))};
        a.set_time_scale(c.time_scale);
        p->state("slide")->speed = c.speed;
        p->play("slide");
        // run_seconds counts unscaled time: at half rate 0.5 s advances the clip by 0.25 s, half
        // of its length. After 0.55 s more the clip has had 0.525 s, just past its end.
        a.run_seconds(0.5);
        EXPECT_TRUE(p->is_playing("slide"));
        EXPECT_NEAR(o->local_position().x, 0.5f, 0.02f);
        a.run_seconds(0.55);
        EXPECT_FALSE(p->is_playing("slide"));
        EXPECT_FLOAT_EQ(o->local_position().x, 1.0f);
    }
}

TEST_F(AnimTest, PlaysAutomaticallyOnceEnabled) {
    auto* p = player({make_clip("first", slide(1.0f, "loop")), make_clip("second", slide(1.0f))});
    // Set after the component was added but before the first step, which is when automatic play
    // starts. The default clip wins over the first one in the list.
    p->play_automatically = true;
    p->default_clip = "second";
    app.step(1.0 / 60);
    EXPECT_TRUE(p->is_playing("second"));
    EXPECT_FALSE(p->is_playing("first"));
}

TEST_F(AnimTest, HandlersMayStopTheClipOrDeactivateTheObject) {
    // Both events share the time 0.1, so they fall in the same step, and the second must be
    // dropped because of what the first one's handler did.
    const json def = {
        {"length", 0.2},
        {"events", {{{"time", 0.1}, {"handler", "Mid"}}, {{"time", 0.1}, {"handler", "End"}}}}};
    auto* p = player({make_clip("a", def), make_clip("b", slide(1.0f))});
    // Switching clips from a handler drops the rest of the old clip's events.
    listener->hook = [&](const std::string&) { p->play("b"); };
    p->play("a");
    app.run_seconds(0.3);
    EXPECT_EQ(listener->got, std::vector<std::string>{"Mid"});
    EXPECT_TRUE(p->is_playing("b"));

    listener->got.clear();
    listener->hook = [&](const std::string&) { root->set_active(false); };
    p->play("a");
    app.run_seconds(0.3);
    EXPECT_EQ(listener->got, std::vector<std::string>{"Mid"});
    // Deactivating the object from inside its own handler must also take its player out of the
    // animation system. Reactivating and then destroying the object must not leave an entry behind
    // either.
    EXPECT_EQ(app.animation().driver_count(), 0u);
    root->set_active(true);
    app.scene().destroy(root);
    app.run_frames(2);
    EXPECT_EQ(app.animation().driver_count(), 0u);
}

TEST_F(AnimTest, MissingTargetIsReportedNotFatal) {
    // play() accepts a clip whose track has no target; the problem shows up in the log while the
    // App goes on stepping.
    auto* p = player({make_clip(
        "ghost", {{"length", 0.1},
                  {"tracks",
                   {{{"path", "Arm/Nope"}, {"property", "position"}, {"keys", {{0, {1, 1}}}}}}}})});
    p->play("ghost");
    app.run_frames(3);
    EXPECT_TRUE(app.log().contains("no object 'Arm/Nope'"));
}

TEST_F(AnimTest, CheckListsMissingTargetsAndPictures) {
    auto clip = make_clip(
        "c",
        {{"length", 0.1},
         {"tracks",
          {{{"path", "Arm/Hand"}, {"property", "scale"}, {"keys", {{0, {1, 1}}}}},
           {{"path", "Arm/Foot"}, {"property", "scale"}, {"keys", {{0, {1, 1}}}}},
           {{"path", "Arm"}, {"property", "sprite"}, {"keys", {{0, ""}, {0.1, "nowhere/pic"}}}}}}});
    // Works on the clip and the object tree without playing anything. Problems are listed in track
    // order with their indices; the valid track 0 and the empty sprite name, which means no
    // picture, are not reported.
    EXPECT_EQ(check_clip(*clip, *root, app.assets()),
              (std::vector<std::string>{"tracks[1]: no object 'Arm/Foot' under 'Rig'",
                                        "tracks[2].keys[1]: no picture 'nowhere/pic'"}));
}

// --- Controller ------------------------------------------------------------------------------

class ControllerTest : public AnimTest {
  protected:
    AnimController* ctl = nullptr;
    void SetUp() override {
        // The three states name their clips in three ways: "#idle", plain "open" and a definition
        // in place. With no "default" given, the first state, Idle, is entered at the start. Open
        // returns to Idle only when "open" is false and the state has also played to its end;
        // Flash needs just the end.
        const json def = {
            {"parameters", {{"open", false}}},
            {"states",
             {{{"name", "Idle"}, {"clip", "#idle"}, {"loop", true}},
              {{"name", "Open"}, {"clip", "open"}},
              {{"name", "Flash"},
               {"clip", {{"length", 0.2}, {"events", {{{"time", 0.2}, {"handler", "End"}}}}}}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Open"}, {"conditions", {{"open", true}}}},
              {{"from", "Open"},
               {"to", "Idle"},
               {"conditions", {{"open", false}}},
               {"exit_time", 1.0}},
              {{"from", "Flash"}, {"to", "Idle"}, {"exit_time", 1.0}}}}};
        std::string err;
        auto c = parse_controller("rig#ctl", def, err);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with ctl
        // still null.
        ASSERT_TRUE(c) << err;
        ctl = root->add<AnimController>();
        ctl->controller = c;
        // The poses tell the states apart: Idle holds x at -1, while Open moves it from 0 to 1 in
        // 0.5 s.
        ctl->clips = {make_clip("idle", hold({-1, 0, 0}, 0)), make_clip("open", slide(0.5f))};
    }
    // One entry for each time a state is entered, including a restart of the current one.
    std::vector<std::string> states() {
        std::vector<std::string> v;
        for (const auto& e : events_of("state")) v.push_back(e["state"]);
        return v;
    }
};

TEST_F(ControllerTest, BoolParameterSwitchesState) {
    app.run_frames(5);
    EXPECT_TRUE(ctl->is_in_state("Idle"));
    EXPECT_FLOAT_EQ(root->local_position().x, -1.0f);
    ctl->set_bool("open", true);
    EXPECT_TRUE(ctl->get_bool("open"));
    // The parameter is evaluated during a step, so one frame is run before the new state is
    // checked. The 0.05 tolerance below covers a frame, which is 1/60 / 0.5 = 0.033 of this clip.
    app.step(1.0 / 60);
    EXPECT_EQ(ctl->current_state(), "Open");
    app.run_seconds(0.25);
    EXPECT_NEAR(ctl->normalized_time(), 0.5, 0.05);
    EXPECT_EQ(states(), (std::vector<std::string>{"Idle", "Open"}));
}

TEST_F(ControllerTest, ExitTimeWaitsForTheEndOfTheState) {
    ctl->set_bool("open", true);
    app.step(1.0 / 60);
    // The condition for going back holds from here on, but the exit time of 1.0 keeps the
    // controller in Open: about 0.42 s have passed at the first check and 0.62 s at the second, on
    // either side of the clip's 0.5 s.
    ctl->set_bool("open", false);
    app.run_seconds(0.4);
    EXPECT_TRUE(ctl->is_in_state("Open"));
    app.run_seconds(0.2);
    EXPECT_TRUE(ctl->is_in_state("Idle"));

    // An in-place clip with an event at its end, left by exit time.
    listener->got.clear();
    ctl->play("Flash");
    app.run_seconds(0.3);
    EXPECT_EQ(listener->got, std::vector<std::string>{"End"});
    EXPECT_TRUE(ctl->is_in_state("Idle"));
    EXPECT_EQ(states(), (std::vector<std::string>{"Idle", "Open", "Idle", "Flash", "Idle"}));
}

TEST_F(ControllerTest, DisabledControllerKeepsItsPose) {
    ctl->set_bool("open", true);
    app.run_seconds(0.25);
    // Taken about halfway through the slide, so that after re-enabling x still has room to grow.
    // Growing past this value shows that the state resumed instead of starting over from 0.
    const float x = root->local_position().x;
    const double nt = ctl->normalized_time();
    ctl->set_enabled(false);
    app.run_seconds(0.5);
    EXPECT_FLOAT_EQ(root->local_position().x, x);
    EXPECT_DOUBLE_EQ(ctl->normalized_time(), nt);
    ctl->set_enabled(true);
    app.step(1.0 / 60);
    EXPECT_GT(root->local_position().x, x);
}

TEST_F(ControllerTest, PlayRestartsTheCurrentState) {
    ctl->play("Open");
    app.run_seconds(0.3);
    EXPECT_GT(ctl->normalized_time(), 0.5);
    // Unlike ClipPlayer::play, which lets a playing clip go on, this rewinds the state and logs it
    // as entered again. An unknown name returns false and logs nothing. Idle heads the list
    // although no frame ran before the first play().
    ctl->play("Open");
    EXPECT_DOUBLE_EQ(ctl->normalized_time(), 0.0);
    EXPECT_FALSE(ctl->play("Nope"));
    EXPECT_EQ(states(), (std::vector<std::string>{"Idle", "Open", "Open"}));
}

TEST_F(ControllerTest, SpeedMultipliesAndBlendMixesStates) {
    ctl->speed = 2.0f;
    ctl->play("Open");
    // At speed 2, 0.125 s plays 0.25 s of the 0.5 s clip, hence 0.5.
    app.run_seconds(0.125);
    EXPECT_NEAR(ctl->normalized_time(), 0.5, 0.05);

    std::string err;
    auto blended = parse_controller(
        "rig#b",
        {{"parameters", {{"go", false}}},
         {"states", {{{"name", "A"}, {"clip", "idle"}}, {{"name", "B"}, {"clip", "far"}}}},
         {"transitions",
          {{{"from", "any"}, {"to", "B"}, {"conditions", {{"go", true}}}, {"duration", 0.5}}}}},
        err);
    ASSERT_TRUE(blended) << err;
    ctl->speed = 1.0f;
    ctl->clips.push_back(make_clip("far", hold({9, 0, 0}, 0)));
    ctl->controller = blended;
    // Lets the replaced controller settle in its first state, A, so that the blend starts from the
    // idle pose at x = -1.
    app.step(1.0 / 60);
    ctl->set_bool("go", true);
    app.step(1.0 / 60);  // the transition starts
    app.run_seconds(0.25);
    EXPECT_NEAR(root->local_position().x, 4.0f, 0.3f);  // halfway from -1 to 9
    app.run_seconds(0.5);
    EXPECT_FLOAT_EQ(root->local_position().x, 9.0f);
    EXPECT_TRUE(ctl->is_in_state("B"));  // "any" does not re-enter the state it is in
}

// --- Parse errors ----------------------------------------------------------------------------

TEST(ClipParse, ErrorsNameThePlaceInTheDefinition) {
    const json key_ok = {0, {0, 0}};
    // Builds a track that is valid apart from what the caller passes in, so each case has one
    // thing to complain about.
    auto track = [](json keys, const char* prop = "position") {
        return json{{"property", prop}, {"keys", std::move(keys)}};
    };
    struct Case {
        json def;
        const char* want;
    };
    // The wanted text gives the path to the offending value: in keys[1][1] the first index is the
    // key and the second picks its time (0) or value (1). Unknown members are errors, so a
    // misspelt "lenght" is reported instead of silently giving a default length.
    const Case cases[] = {
        {json::array(), "expected a clip"},
        {{{"lenght", 1}}, "unknown member \"lenght\""},
        {{{"length", -1}}, "length: expected a number >= 0"},
        {{{"wrap", "bounce"}}, "wrap: expected one of once, loop, pingpong, clamp"},
        {{{"tracks", {track({key_ok}), track({key_ok}), track({{0}})}}},
         "tracks[2].keys[0]: expected [time, value]"},
        {{{"tracks", {track({key_ok}, "size")}}}, "tracks[0].property: expected one of"},
        {{{"tracks", {track({key_ok, {0.1, {1}}})}}},
         "tracks[0].keys[1][1]: expected [x, y] or [x, y, z]"},
        {{{"tracks", {track({{0, {1, 1}}}, "color")}}}, "tracks[0].keys[0][1]: expected [r, g, b]"},
        {{{"tracks", {track({{0, 1}}, "active")}}}, "tracks[0].keys[0][1]: expected true or false"},
        {{{"tracks", {track({{0.5, {0, 0}}, {0.2, {0, 0}}})}}},
         "tracks[0].keys[1]: time goes back"},
        {{{"tracks", {track({{-1, {0, 0}}})}}}, "tracks[0].keys[0][0]: expected a number >= 0"},
        {{{"length", 0.5}, {"tracks", {track({key_ok, {0.7, {0, 0}}})}}},
         "tracks[0].keys[1][0]: past the clip's length"},
        {{{"tracks", {track(json::array())}}}, "tracks[0].keys: expected a list"},
        {{{"tracks", {{{"keys", {key_ok}}}}}}, "tracks[0]: missing \"property\""},
        {{{"tracks",
           {{{"property", "active"}, {"interpolation", "linear"}, {"keys", {{0, true}}}}}}},
         "tracks[0].interpolation: \"active\" keys only step"},
        {{{"events", {{{"time", 0.1}}}}}, "events[0].handler: expected a handler name"},
        {{{"events", {{{"time", 0.1}, {"handler", "X"}, {"arg", {1}}}}}}, "events[0].arg:"},
        {{{"length", 0.2}, {"events", {{{"time", 0.3}, {"handler", "X"}}}}},
         "events[0].time: past the clip's length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def.dump());
        std::string err;
        EXPECT_EQ(parse_clip("f#c", c.def, err), nullptr);
        // Matches the start of the message only, so the parser may add detail after it, but the
        // place must come first.
        EXPECT_EQ(err.rfind(c.want, 0), 0u) << "got: " << err;
    }
}

TEST(ClipParse, LengthDefaultsToTheLastKeyOrEvent) {
    std::string err;
    // No length is given: the last key is at 0.3 and the last event at 0.4, so the later one, 0.4,
    // is used. The events are listed out of order to show that the parser sorts them.
    auto c = parse_clip(
        "guns/rev#Fire",
        {{"tracks", {{{"property", "scale"}, {"keys", {{0, {1, 1}}, {0.3, {2, 2}}}}}}},
         {"events", {{{"time", 0.4}, {"handler", "B"}}, {{"time", 0.1}, {"handler", "A"}}}}},
        err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->name, "Fire");
    EXPECT_EQ(asset_path_of(*c), "guns/rev#Fire");
    EXPECT_FLOAT_EQ(c->length, 0.4f);
    EXPECT_EQ(c->events.front().handler, "A");            // sorted by time
    EXPECT_FLOAT_EQ(c->tracks[0].keys[0].value.z, 1.0f);  // scale z defaults to 1
}

TEST(ControllerParse, ErrorsNameThePlaceInTheDefinition) {
    const json idle = {{"name", "Idle"}, {"clip", "idle"}};
    struct Case {
        json def;
        const char* want;
    };
    // A fault inside an in-place clip keeps its own path behind the state's, as in
    // states[0].clip.tracks[0].property. Names in "default", "to" and "conditions" must refer to
    // something defined, and a transition with neither conditions nor an exit_time is refused.
    const Case cases[] = {
        {json(3), "expected a controller"},
        {{{"parameters", {{"open", false}}}}, "states: expected a list of states"},
        {{{"states", {idle, idle}}}, "states[1].name: a second state named \"Idle\""},
        {{{"states", {{{"name", "Idle"}}}}}, "states[0]: missing \"clip\""},
        {{{"states", {{{"name", "Idle"}, {"clip", {{"tracks", {{{"property", "x"}}}}}}}}}},
         "states[0].clip.tracks[0].property: expected one of"},
        {{{"states", {idle}}, {"default", "Open"}}, "default: expected the name of a state"},
        {{{"states", {idle}}, {"parameters", {{"open", 1}}}},
         "parameters.open: expected true or false"},
        {{{"states", {idle}},
          {"transitions", {{{"from", "Idle"}, {"to", "Nope"}, {"exit_time", 1}}}}},
         "transitions[0].to: no state \"Nope\""},
        {{{"states", {idle}},
          {"transitions", {{{"from", "Idle"}, {"to", "Idle"}, {"conditions", {{"open", true}}}}}}},
         "transitions[0].conditions.open: no such parameter"},
        {{{"states", {idle}}, {"transitions", {{{"from", "any"}, {"to", "Idle"}}}}},
         "transitions[0]: needs conditions or an exit_time"},
        {{{"states", {idle}}, {"transitions", {{{"to", "Idle"}, {"exit_time", 1}}}}},
         "transitions[0].from: expected a state name or \"any\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def.dump());
        std::string err;
        EXPECT_EQ(parse_controller("f#c", c.def, err), nullptr);
        EXPECT_EQ(err.rfind(c.want, 0), 0u) << "got: " << err;
    }
}

}  // namespace
}  // namespace gr
