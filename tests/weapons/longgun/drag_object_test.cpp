// The cartridge drag on a small rig of its own: a chamber volume, a flare sprite, a loading
// gate and one cartridge, worked as the flare pistol's flare and as a long gun's tube round.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "../../app/shell/shell_support.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "rig/bulletsNo.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/longgun/gizmoShotgun.h"

namespace gr::test {
namespace {

// Points the asset folders of the next Shell at the fixtures of these tests as well.
struct FixtureRoots {
    // Runs for its side effect alone: it sets the asset path in the environment, so an instance
    // has to exist before the Shell that should see the fixtures is built.
    FixtureRoots() {
        const std::string src = GR_SOURCE_DIR, bin = GR_BINARY_DIR;
        const std::string roots = src + "/assets/prefabs:" + src + "/assets/scenes:" + src +
                                  "/assets:" + bin + "/assets:" + src +
                                  "/tests/weapons/longgun/fixtures";
        // The last argument makes setenv replace a value that is already there; with 0 an
        // inherited GUNROOM_ASSETS would win and drag_rig might not be found.
        setenv("GUNROOM_ASSETS", roots.c_str(), 1);
    }
};

// One Shell with the drag_rig prefab in it and the flare pistol's barrel and trigger replaced by
// plain flags. Tests set the flags or the shared state, send messages to the round, let time run,
// then count recorded events.
struct DragRig {
    // Members are built in the order they are declared, so this one must stay above the Shell: its
    // constructor sets the asset path that the Shell is then created with.
    FixtureRoots roots;
    Shell s{{}, 1280, 720, false};
    Object* rig = nullptr;
    DragObject* drag = nullptr;
    // Read through the gate callbacks at the moment they are called, so a test can change them at
    // any time after construction.
    bool barrel_open = false, barrel_busy = false, trigger_busy = false;

    DragRig(bool flare, bool lever) {
        // The Shell already exists here, so the variable can go; left set, it would carry the
        // fixture folders over to Shells that later tests create in the same process.
        unsetenv("GUNROOM_ASSETS");
        std::vector<LoadError> errors;
        rig = s.app->prefabs().instantiate("drag_rig", nullptr, false, &errors);
        for (const auto& e : errors) ADD_FAILURE() << e.str();
        drag = rig->find_child("round")->get<DragObject>();
        drag->FlarePistol = flare;
        drag->leverAction = lever;
        auto& gate = DragObject::flare_gate(app());
        // The callbacks capture this, so a DragRig must stay at one address while its app runs;
        // copying or moving it would leave them reading the old object's flags.
        gate.barrel_open = [this](App&) { return barrel_open; };
        gate.barrel_busy = [this](App&) { return barrel_busy; };
        gate.trigger_busy = [this](App&) { return trigger_busy; };
        // Set-up may record events of its own; after two frames they are dropped, so that each
        // test counts from zero.
        s.frames(2);
        app().events().clear();
    }
    App& app() { return *s.app; }
    DragObject::Shared& sh() { return app().shared<DragObject>(); }
    // Returned by reference so that a test can preset the count as well as read it.
    int& bullets() { return app().shared<bulletsNo>().Bullets; }
    Object* round() { return rig->find_child("round"); }
    glm::vec2 screen_of(const char* name) {
        const glm::vec3 p = app().main_camera()->world_to_screen(rig->find_child(name)->position());
        return {p.x, p.y};
    }
    // A finger takes the cartridge, drags it to `to` and lets go there.
    void drag_to(const char* to) {
        // The messages go straight to the round without a hit test, and the pointer stands at the
        // target from the first drag step on. The pointer therefore only decides where the round
        // is dropped, not whether it is picked up.
        app().send_message(round(), "TouchBegan");
        app().input().pointer_down(screen_of(to));
        for (int i = 0; i < 3; ++i) {
            app().send_message(round(), "TouchDragged");
            s.frames(1);
        }
        EXPECT_TRUE(sh().prstDole);
        // No frame runs after the release, so a caller sees the state exactly as TouchEnded left
        // it and measures its waits from that moment.
        app().input().pointer_up(screen_of(to));
        app().send_message(round(), "TouchEnded");
    }
    // Events are peeked at, not taken, so counts add up until a test clears them. An event lacking
    // the field reads as an empty string and is passed over. Stop events are not filtered out
    // here.
    int count(const std::string& type, const std::string& key, const std::string& name) {
        int n = 0;
        for (const auto& e : app().events().peek())
            n += e.value("type", "") == type && e.value(key, "") == name;
        return n;
    }
    int sounds(const std::string& name) { return count("sound", "sound", name); }
    int clips(const std::string& name) { return count("clip", "clip", name); }
    int states(const std::string& name) { return count("state", "state", name); }
    bool flare_shown() { return rig->find_child("gPart")->get<SpriteRenderer>()->enabled(); }
};

TEST(DragObjectFlare, DropIntoTheOpenChamberSeatsTheFlare) {
    DragRig r(true, false);
    r.barrel_open = true;
    r.drag_to("chamber");
    EXPECT_FALSE(r.sh().prstDole);
    EXPECT_EQ(r.bullets(), 1);
    EXPECT_TRUE(r.sh().animRun);
    EXPECT_EQ(r.clips("GranUlazi"), 1);
    r.s.seconds(0.12);
    EXPECT_EQ(r.sounds("grenadeIn"), 1) << "the seat sound 0.1 s after a drop";
    // The sound comes before the flag: at 0.12 s the flare is heard but not yet seated, and by
    // 0.12 + 0.25 = 0.37 s it is.
    EXPECT_FALSE(r.sh().grIn);
    r.s.seconds(0.25);
    EXPECT_TRUE(r.sh().grIn);
    EXPECT_TRUE(r.flare_shown());
    EXPECT_FALSE(r.sh().animRun);
    EXPECT_EQ(text_of(r.rig->find_child("gui_bullets")->find_child("txt_bullets_num")), "1/1");
    r.s.seconds(1.0);
    EXPECT_EQ(r.clips("GranSpawn"), 0) << "the flare stays in the chamber";

    // A second flare does not go into a loaded chamber.
    r.app().events().clear();
    // The barrel is still open, so only the loaded chamber can be the ground for this refusal.
    r.drag_to("chamber");
    EXPECT_EQ(r.bullets(), 1);
    EXPECT_EQ(r.sounds("PatronOff"), 1);
    EXPECT_EQ(r.clips("GranSpawn"), 1);
}

TEST(DragObjectFlare, RefusedDropsGoBackToTheStart) {
    struct Case {
        const char* name;
        bool open;
        const char* to;
    };
    // Each case breaks one condition only: the first has the right place but a shut barrel, the
    // second an open barrel but the wrong place.
    const Case cases[] = {{"barrel shut", false, "chamber"},
                          {"outside the chamber", true, "LoadingGate1"}};
    for (const auto& c : cases) {
        DragRig r(true, false);
        r.barrel_open = c.open;
        if (std::string(c.to) != "chamber")
            r.rig->find_child("LoadingGate1")->set_local_position({-1, 3, 0});
        r.drag_to(c.to);
        r.s.frames(1);
        EXPECT_EQ(r.bullets(), 0) << c.name;
        EXPECT_EQ(r.sounds("PatronOff"), 1) << c.name;
        EXPECT_EQ(r.clips("GranSpawn"), 1) << c.name;
        EXPECT_FALSE(r.sh().animRun) << c.name;
        EXPECT_NEAR(r.round()->position().x, -3.0f, 1e-3) << c.name << ": back at its start";
    }
}

TEST(DragObjectFlare, ToolButtonInsertsOnlyIntoAnOpenIdleBarrel) {
    struct Case {
        const char* name;
        bool open, barrel_busy, trigger_busy, seated;
        bool inserts;
    };
    // The first row is the one that inserts; each other row differs from it in a single flag, so a
    // failure points at the condition that was not honoured.
    const Case cases[] = {{"open and idle", true, false, false, false, true},
                          {"shut", false, false, false, false, false},
                          {"barrel moving", true, true, false, false, false},
                          {"trigger running", true, false, true, false, false},
                          {"already loaded", true, false, false, true, false}};
    for (const auto& c : cases) {
        DragRig r(true, false);
        r.barrel_open = c.open;
        r.barrel_busy = c.barrel_busy;
        r.trigger_busy = c.trigger_busy;
        // Only the flag is set, not the count, which is why the loaded case still expects 0
        // bullets after its refusal.
        r.sh().grIn = c.seated;
        r.app().send_message(r.round(), "DodajMetak");
        EXPECT_TRUE(r.sh().prstDole) << c.name;
        r.app().send_message(r.round(), "PrstGore");
        EXPECT_FALSE(r.sh().prstDole) << c.name;
        EXPECT_EQ(r.bullets(), c.inserts ? 1 : 0) << c.name;
        EXPECT_EQ(r.clips("GranUlazi2"), c.inserts ? 1 : 0) << c.name;
        EXPECT_EQ(r.sounds("PatronOff"), c.inserts ? 0 : 1) << c.name;
        EXPECT_EQ(r.clips("GranSpawn"), 0) << c.name << ": a refused button only clicks";
        // Together the two waits place the button's seat sound between 0.45 and 0.55 s, against
        // 0.1 s for a flare dropped by hand.
        r.s.seconds(0.45);
        EXPECT_EQ(r.sounds("grenadeIn"), 0) << c.name << ": the button's seat sound comes late";
        r.s.seconds(0.1);
        EXPECT_EQ(r.sounds("grenadeIn"), c.inserts ? 1 : 0) << c.name;
        // Pressed again while the first one is still going in: only the click.
        if (c.inserts) {
            // The seated flag is cleared so that it cannot be what refuses the second press. The
            // insertion itself made no PatronOff, so the one counted below belongs to this press.
            r.sh().grIn = false;
            r.sh().animRun = true;
            r.app().send_message(r.round(), "DodajMetak");
            EXPECT_EQ(r.bullets(), 1) << c.name;
            EXPECT_EQ(r.sounds("PatronOff"), 1) << c.name;
        }
    }
}

TEST(DragObjectTube, CapacityWithAndWithoutAChamberedRound) {
    struct Case {
        int bullets, max;
        bool chambered, takes;
    };
    // The limit is max, or max + 1 with a round chambered: 4 of 4 is refused, 4 of 4 chambered
    // goes to 5, and 5 of 4 chambered is refused again.
    const Case cases[] = {{0, 4, false, true}, {3, 4, false, true}, {4, 4, false, false},
                          {4, 4, true, true},  {5, 4, true, false}, {5, 5, false, false},
                          {5, 5, true, true},  {6, 5, true, false}};
    for (const auto& c : cases) {
        DragRig r(false, false);
        r.rig->find_child("gui_bullets")->get<bulletsNo>()->brojMetkova = c.max;
        r.s.frames(1);
        r.bullets() = c.bullets;
        // Set directly in the pump's shared state, which is where the drag learns that a round is
        // chambered; no action has to be worked.
        r.app().shared<gizmoShotgun>().OnceReloaded = c.chambered;
        r.drag_to("chamber");
        const std::string name = std::to_string(c.bullets) + "/" + std::to_string(c.max) +
                                 (c.chambered ? " chambered" : "");
        EXPECT_EQ(r.bullets(), c.bullets + (c.takes ? 1 : 0)) << name;
        // The refused round's click is started twice in the same frame.
        EXPECT_EQ(r.sounds("PatronOff"), c.takes ? 0 : 2) << name;
        // Long enough for both outcomes: a round taken and a round refused each end with one
        // GranSpawn and the animation flag cleared.
        r.s.seconds(0.9);
        EXPECT_EQ(r.clips("GranSpawn"), 1) << name << ": a fresh round at the start";
        EXPECT_FALSE(r.sh().animRun) << name;
    }
}

TEST(DragObjectTube, LeverGunWorksTheLoadingGateAndTakesLonger) {
    DragRig r(false, true);
    r.rig->find_child("gui_bullets")->get<bulletsNo>()->brojMetkova = 4;
    r.s.frames(1);
    r.app().send_message(r.round(), "DodajMetak");
    EXPECT_EQ(r.bullets(), 1);
    EXPECT_EQ(r.clips("GranUlazi2"), 1);
    // While it goes in, the button does nothing at all.
    r.app().send_message(r.round(), "DodajMetak");
    EXPECT_EQ(r.bullets(), 1);
    // Differs from the flare pistol, where a press during the insertion still gives the click.
    EXPECT_EQ(r.sounds("PatronOff"), 0);
    r.s.seconds(0.52);
    EXPECT_EQ(r.states("gateOpen"), 1);
    EXPECT_EQ(r.states("gateClosed"), 0);
    r.s.seconds(0.22);
    EXPECT_EQ(r.states("gateClosed"), 1);
    EXPECT_EQ(r.sounds("grenadeIn"), 1);
    // Now at 1.04 s, past the 0.9 s by which a round without the lever action has been replaced,
    // and still inside the gate's hold.
    r.s.seconds(0.3);
    EXPECT_EQ(r.clips("GranSpawn"), 0) << "the gate holds the fresh round back 0.4 s";
    EXPECT_TRUE(r.sh().animRun);
    r.s.seconds(0.2);
    EXPECT_EQ(r.clips("GranSpawn"), 1);
    r.s.seconds(0.12);
    EXPECT_FALSE(r.sh().animRun);
    EXPECT_FALSE(r.sh().grIn) << "a tube round never reads as a seated flare";
}

}  // namespace
}  // namespace gr::test
