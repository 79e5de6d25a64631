/*
 * Plays the gun view through simulated pointer input and checks what the tool buttons, shot
 * feedback, zoom, drag and side panel do. Most tests build a RigView, which loads the main scene
 * and puts a small fixture rig made of the three test classes below in the weapon's place. A test
 * then moves and presses the pointer at a widget's or part's screen point, runs frames so that the
 * input reaches the handlers, and reads the counters those handlers keep. The loader and the
 * trigger are linked only by the loader's shared flag. The flash permission test needs no rig and
 * works on a bare Shell with scripted host answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/PanelUp.h"
#include "app/_initScript_globalVar.h"
#include "app/_toolScript.h"
#include "app/btn_Zoom.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "app/start_init.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/prefabs.h"
#include "platform/core/ui.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// The parts of a rig in their simplest form: a loader whose finger-down flag keeps the trigger
// from firing, a trigger that counts the frames it is held, and a slide that notes its strokes.
struct TestLoader : Behaviour {
    GR_COMPONENT(TestLoader)
    struct Shared {
        // Set by down() and cleared by up(). It lives in the shared state rather than in the
        // component, so the trigger can read it without a pointer to the loader.
        bool prstDole = false;
    };
    static void describe(ClassBuilder<TestLoader>& c) {
        c.handler("TouchBegan", &TestLoader::down)
            .handler("TouchEnded", &TestLoader::up)
            .handler("DodajMetak", &TestLoader::add)
            .handler("PrstGore", &TestLoader::up)
            .handler("StaviKapislu", &TestLoader::cap)
            .handler("DodajBarut", &TestLoader::powder);
    }
    // The first three count one message each; lifts counts TouchEnded and PrstGore together, since
    // both are bound to up().
    int adds = 0, caps = 0, powders = 0, lifts = 0;
    void down() { shared<TestLoader>().prstDole = true; }
    void up() {
        shared<TestLoader>().prstDole = false;
        ++lifts;
    }
    void add() { ++adds; }
    void cap() { ++caps; }
    void powder() { ++powders; }
};

// Counts the frames on which it may fire and turns them into shots at a fixed rate. The count is
// not reset on release, so a second press goes on from where the first one stopped.
struct TestTrigger : Behaviour {
    GR_COMPONENT(TestTrigger)
    static void describe(ClassBuilder<TestTrigger>& c) {
        c.handler("TouchHeld", &TestTrigger::held).handler("TouchEnded", &TestTrigger::ended);
    }
    int shots = 0;
    int held_frames = 0;
    void held() {
        if (!app().input().button_held()) return;
        if (shared<TestLoader>().prstDole) return;  // another part is being handled
        ++held_frames;
        // One shot on the first held frame and then on every sixth: frames 1, 7, 13, 19, 25 and
        // 31. Thirty-one to thirty-six held frames therefore give six shots.
        if (held_frames % 6 == 1) {
            ++shots;
            _initScript_globalVar::a_PucajnEfekti(app());
        }
    }
    void ended() {}
};

// Keeps the strokes in order of arrival, so a test can tell a missing, repeated or swapped stroke
// from the right pair.
struct TestSlide : Behaviour {
    GR_COMPONENT(TestSlide)
    static void describe(ClassBuilder<TestSlide>& c) {
        c.handler("ReloadBack", &TestSlide::back).handler("ReloadFwd", &TestSlide::fwd);
    }
    std::vector<std::string> strokes;
    void back() { strokes.push_back("back"); }
    void fwd() { strokes.push_back("fwd"); }
};

// The main scene with the fixture rig under MasterParent, plus helpers that find parts and the
// screen points to press.
struct RigView {
    Shell s{{}, 1280, 720, false};
    Object* rig = nullptr;
    RigView() {
        // The three classes are registered before the fixture is instantiated, because their
        // components come from the rig's JSON and are not added in code.
        s.app->register_class<TestLoader>();
        s.app->register_class<TestTrigger>();
        s.app->register_class<TestSlide>();
        s.app->assets().roots();
        s.app->prefabs().load_scene("mainScene");
        s.frames(30);
        // The fixture rig takes the catalogue rig's place and is bound like one.
        Object* mp = s.app->scene().find("MasterParent");
        // MasterParent may be empty here; only an existing first child is removed.
        if (Object* old = mp->child(0)) s.app->scene().destroy(old);
        s.frames(1);
        auto asset = std::make_shared<PrefabAsset>();
        std::ifstream in(std::string(GR_SOURCE_DIR) + "/tests/app/shell/fixtures/test_rig.json");
        asset->path = "test_rig";
        asset->doc = json::parse(in);
        // The asset is filled by hand from the source tree, so the fixture needs no entry among
        // the game's own prefabs.
        rig = s.app->prefabs().instantiate(*asset, mp, false);
        s.frames(1);
        rig->get<_toolScript>()->bind_all();
        // Every tool button shown, whatever the catalogue row.
        for (int i = 1; i <= 9; ++i)
            s.app->scene().find_all("btn_gun_meny_" + std::to_string(i))[0]->set_active(true);
        s.frames(1);
    }
    // The name must exist in the fixture, since the found object is used unchecked.
    template <class T>
    T* part(const char* name) {
        return rig->find_child(name)->get<T>();
    }
    // Centre of tool button n, 1 to 9, in the screen coordinates the pointer calls take.
    glm::vec2 widget(int n) {
        return s.app->scene()
            .find("btn_gun_meny_" + std::to_string(n))
            ->get<RectTransform>()
            ->screen_rect()
            .center();
    }
    // Projects the part's present position through the main camera. Ask again after the part or
    // the camera has moved, as an earlier result does not follow.
    glm::vec2 part_screen(const char* name) {
        const auto w = s.app->main_camera()->world_to_screen(rig->find_child(name)->position());
        return {w.x, w.y};
    }
    Input& in() { return s.app->input(); }
};

TEST(ToolPanel, HeldFireButtonFiresEachFrameUntilThePointerSlidesOff) {
    RigView v;
    auto* trig = v.part<TestTrigger>("trigger");
    v.in().pointer_move(v.widget(1));
    v.in().pointer_down(v.widget(1));
    v.s.frames(30);
    EXPECT_GE(trig->held_frames, 30) << "press plus every held frame";
    EXPECT_EQ(trig->shots, 6) << "at the trigger's own rate";
    // The pointer stays down but 200 pixels to the right, so an unchanged count shows that holding
    // alone is not enough: the pointer must also be over the button.
    const int before = trig->held_frames;
    v.in().pointer_move(v.widget(1) + glm::vec2(200, 0));  // still down, off the button
    v.s.frames(10);
    EXPECT_EQ(trig->held_frames, before);
    v.in().pointer_up(v.widget(1) + glm::vec2(200, 0));
    v.s.frames(1);
}

TEST(ToolPanel, ReloadAndReleaseMessagesFollowTheTable) {
    RigView v;
    auto* slide = v.part<TestSlide>("rel_button");
    auto* loader = v.part<TestLoader>("loader");
    v.in().pointer_move(v.widget(2));
    v.in().pointer_down(v.widget(2));
    v.s.frames(3);
    // Three held frames give a single stroke: this button acts on the press, unlike the fire
    // button, which repeats.
    EXPECT_EQ(slide->strokes, std::vector<std::string>{"back"});
    v.in().pointer_up(v.widget(2));
    v.s.frames(1);
    EXPECT_EQ(slide->strokes, (std::vector<std::string>{"back", "fwd"}));
    for (int n : {7, 8}) {
        // Read afresh for each button, so the check covers that button's release alone.
        const int lifts = loader->lifts;
        v.in().pointer_move(v.widget(n));
        v.in().pointer_down(v.widget(n));
        v.s.frames(1);
        v.in().pointer_up(v.widget(n));
        v.s.frames(1);
        EXPECT_EQ(loader->lifts, lifts) << "button " << n << " sends nothing on release";
    }
    EXPECT_EQ(loader->caps, 1);
    EXPECT_EQ(loader->powders, 1);
    v.in().pointer_move(v.widget(5));
    v.in().pointer_down(v.widget(5));
    v.s.frames(1);
    v.in().pointer_up(v.widget(5));
    v.s.frames(1);
    EXPECT_EQ(loader->adds, 1);
    EXPECT_EQ(loader->lifts, 1) << "button 5 lifts the finger on release";
}

// The global pitch is the time scale with a floor of 0.5: 0.2 gives 0.5, while 0.8 and 1.0 pass
// unchanged.
TEST(ToolPanel, PitchFollowsSlowMotionButNeverBelowHalf) {
    RigView v;
    struct Case {
        float scale, pitch;
    };
    for (const Case c : {Case{0.2f, 0.5f}, Case{0.8f, 0.8f}, Case{1.0f, 1.0f}}) {
        v.s.app->set_time_scale(c.scale);
        v.in().pointer_move(v.widget(2));
        v.in().pointer_down(v.widget(2));
        v.s.frames(1);
        v.in().pointer_up(v.widget(2));
        v.s.frames(1);
        EXPECT_FLOAT_EQ(v.s.app->audio().pitch_scale(), c.pitch) << c.scale;
        for (auto* src : v.s.app->audio().sources()) {
            // A source keeps its own pitch times the scale, never below 0.5 (a latch pitched
            // 0.85 at half speed plays at 0.5, not 0.425).
            for (const float own : {1.0f, 0.85f, 1.3f}) {
                src->set_pitch(own);
                // The floor applies to the product as well as to the global scale: 0.85 at 0.8
                // gives 0.68, and 1.3 at 0.5 gives 0.65, both above it.
                EXPECT_FLOAT_EQ(src->effective_pitch(), std::max(own * c.pitch, 0.5f))
                    << c.scale << " own " << own;
            }
            src->set_pitch(1.0f);
        }
    }
}

// The message starts the idle wait. The checks at 3.5 and 4.7 seconds lie on either side of the
// four-second limit, leaving room for the fade. Button 1 is watched while button 2 is tapped,
// which shows that a touch on one button wakes the others.
TEST(ToolPanel, ButtonsFadeAfterFourIdleSecondsAndWakeOnTouch) {
    RigView v;
    Object* b1 = v.s.app->scene().find("btn_gun_meny_1");
    v.s.app->send_message(v.s.app->scene().find("panel_gun_menu"), "SET_cekaj_smanji_alpha");
    v.s.seconds(3.5);
    EXPECT_FLOAT_EQ(b1->get<UIImage>()->color.a, 1.0f);
    v.s.seconds(1.2);
    EXPECT_FLOAT_EQ(b1->get<UIImage>()->color.a, 0.2f);
    v.in().pointer_move(v.widget(2));
    v.in().pointer_down(v.widget(2));
    v.s.frames(1);
    v.in().pointer_up(v.widget(2));
    v.s.frames(1);
    EXPECT_FLOAT_EQ(b1->get<UIImage>()->color.a, 1.0f);
}

// The pointer is not lifted between the two parts. The flag set by the loader's down() makes
// held() return before it counts, so no shot may come from the slide.
TEST(RigConventions, PressingALoaderAndSlidingOntoTheTriggerDoesNotFire) {
    RigView v;
    auto* trig = v.part<TestTrigger>("trigger");
    v.in().pointer_move(v.part_screen("loader"));
    v.in().pointer_down(v.part_screen("loader"));
    v.s.frames(2);
    v.in().pointer_move(v.part_screen("trigger"));
    v.s.frames(10);
    EXPECT_EQ(trig->shots, 0);
    v.in().pointer_up(v.part_screen("trigger"));
    v.s.frames(1);
}

TEST(ShotFeedback, RequestsFollowTheVibrationSwitchAndTheFlashSetting) {
    RigView v;
    // A reference to the shared list, so each change below applies to the next shot without
    // reloading any settings.
    auto& sw = v.s.app->shared<save_load_GlobalSettings>().checkKontrole_b;
    auto fire = [&] {
        // Cleared before each shot, so the counts belong to that shot alone.
        v.s.host->calls.clear();
        _initScript_globalVar::a_PucajnEfekti(*v.s.app);
    };
    sw.assign(20, false);
    fire();
    EXPECT_TRUE(v.s.host->calls.empty()) << "switch 0 off and flash off: no request";
    sw[0] = true;
    fire();
    EXPECT_EQ(v.s.host->count("Vibrate"), 1);
    EXPECT_EQ(v.s.host->count("Flash"), 0);
    // An empty list differs from switches that are off: entry 0 does not exist, and the shot must
    // cope with that.
    sw.clear();
    fire();
    EXPECT_TRUE(v.s.host->calls.empty()) << "no switches loaded yet: no request at all";
}

TEST(ShotFeedback, FlashPermissionIsCheckedRequestedAndWithdrawn) {
    Shell s({}, 1280, 720, false);
    s.frames(1);
    Object* menu = s.app->scene().create("menu");
    Object* check = s.app->scene().create("check1", menu);
    auto* si = menu->add<start_init>();
    // The menu is built by hand, so the check mark that a scene would supply is linked here.
    si->check1 = Ref<Object>(check);
    auto& sh = s.app->shared<start_init>();
    // Flash on with the permission, then the permission is withdrawn.
    s.st().set_int("FlashUkljucen", 1);
    s.host->answer("HasCameraaPremission", "True");
    si->provereZaFlash();
    EXPECT_TRUE(check->active_self());
    EXPECT_EQ(si->FlashTurnedOn, 1);
    s.host->answer("HasCameraaPremission", "False");
    si->provereZaFlash();
    EXPECT_FALSE(check->active_self());
    EXPECT_EQ(si->FlashTurnedOn, 0);
    // The default of -1 tells a stored 0 from a missing key: withdrawal must write the setting,
    // not just hide the mark.
    EXPECT_EQ(s.st().get_int("FlashUkljucen", -1), 0);
    // Without the permission the toggle asks for it and changes nothing...
    s.host->calls.clear();
    si->AskForCameraPremission();
    EXPECT_EQ(s.host->count("RequestCameraPremission"), 1);
    EXPECT_EQ(s.st().get_int("FlashUkljucen", -1), 0);
    EXPECT_FALSE(sh.hasCameraPremission);
    // ...until the host answers "True".
    host(*s.app).callback("GivePremissionToCameraFromAS", "tRUE");
    // The mixed case of "tRUE" shows that the answer is compared without regard to case. The
    // answer also switches the flash on by itself, with no second toggle.
    EXPECT_TRUE(sh.hasCameraPremission);
    EXPECT_EQ(si->FlashTurnedOn, 1);
    EXPECT_EQ(s.st().get_int("FlashUkljucen", -1), 1);
    EXPECT_TRUE(check->active_self());
    // With the permission the toggle flips the stored value, even in the development
    // environment where no host call is made.
    host(*s.app).set_development(true);
    s.host->calls.clear();
    si->AskForCameraPremission();
    EXPECT_EQ(s.st().get_int("FlashUkljucen", -1), 0);
    EXPECT_FALSE(check->active_self());
    EXPECT_TRUE(s.host->calls.empty());
}

TEST(ViewControls, ThreeZoomClicksReturnToTheFirstStepAndDragNeedsZoom) {
    RigView v;
    Object* zoom = v.s.app->scene().create("menu_Zoom");
    auto* z = zoom->add<btn_Zoom>();
    v.s.frames(1);
    Camera* cam = v.s.app->main_camera();
    // Camera sizes after the first, second and third click; the third brings zoom_ratio back to 0
    // and the weapon to its resting place.
    const float sizes[] = {4.0f, 2.0f, 5.0f};
    for (float want : sizes) {
        z->klik_zoom();
        EXPECT_FLOAT_EQ(cam->size, want);
    }
    EXPECT_EQ(v.s.app->shared<btn_Zoom>().zoom_ratio, 0);
    EXPECT_EQ(v.s.app->scene().find("MasterParent")->local_position(), glm::vec3(0, 0, -3));
    // Drag: nothing at step 0, the weapon follows the pointer when zoomed.
    Object* drag = v.s.app->scene().find("MasterParent");
    const glm::vec2 corner(250, 40);  // bare ground, right of the camera buttons
    v.in().pointer_move(corner);
    v.in().pointer_down(corner);
    v.s.frames(1);
    v.in().pointer_move(corner + glm::vec2(100, 0));
    v.s.frames(2);
    EXPECT_EQ(drag->position(), glm::vec3(0, 0, -3));
    // Ends the first drag, so the same movement can be repeated from a fresh press after one zoom
    // click.
    v.in().pointer_up(corner + glm::vec2(100, 0));
    v.s.frames(1);
    z->klik_zoom();
    v.in().pointer_move(corner);
    v.in().pointer_down(corner);
    v.s.frames(1);
    v.in().pointer_move(corner + glm::vec2(100, 0));
    v.s.frames(2);
    EXPECT_GT(drag->position().x, 0.5f);
    EXPECT_EQ(v.s.app->scene().find("MasterParent_drag")->position(), glm::vec3(0, 0, 1))
        << "the touch area stays where it is";
    v.in().pointer_up(corner + glm::vec2(100, 0));
    v.s.frames(1);
}

TEST(ViewControls, EachPanelTapPlaysBothPanelSounds) {
    RigView v;
    v.s.frames(1);
    // Here open is the panel's state before the tap. The order of the two sounds depends on it:
    // "on", "off" when opening and "off", "on" when closing.
    for (bool open : {false, true}) {
        // Drops the events of the setup and of the previous tap, so that only this tap's sounds
        // are compared.
        v.s.app->events().clear();
        v.in().pointer_move(v.part_screen("PanelUp"));
        v.in().pointer_down(v.part_screen("PanelUp"));
        v.s.frames(1);
        v.in().pointer_up(v.part_screen("PanelUp"));
        v.s.frames(1);
        std::vector<std::string> sounds;
        for (auto& e : v.s.app->events().peek())
            if (e["type"] == "sound" && e["kind"] == "one_shot") sounds.push_back(e["sound"]);
        EXPECT_EQ(sounds, (open ? std::vector<std::string>{"off", "on"}
                                : std::vector<std::string>{"on", "off"}));
        EXPECT_EQ(v.s.app->shared<PanelUp>().panelOpen, !open);
    }
}

}  // namespace
}  // namespace gr::test
