/*
 * Opens catalogue rows in a test shell and checks what the gun view makes of them: rig scale, tool
 * panel, zoom pan, effects, tips, slow motion, Back, the round counter, host calls and the
 * first-entry vibration. Tests act through pointer and back-key input, component calls or session
 * scripts, then run frames, because queued input shows its effect only once a frame has run.
 * Results are read from scene objects, from the stored settings and from the app's shared
 * component state, which can differ on purpose. The catalogue order is fixed before a row is
 * opened wherever a test depends on which weapon a row number names.
 */
#include <gtest/gtest.h>

#include "app/_drag.h"
#include "app/btn_Zoom.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/ui.h"
#include "rig/bulletsNo.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// The gun view of a catalogue row after its set-up (the order is fixed to the identity).
struct GunView {
    Shell s;
    // The order is set before the row opens, so a row number names the same weapon on every run.
    // The half second then carries the view through its set-up; a test that needs an earlier
    // moment has to use Shell directly.
    GunView(int row, int w = 1280, int h = 720) : s({}, w, h) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(0.5);
    }
    Object* find(const std::string& n) { return s.app->scene().find(n); }
    // MasterParent must exist, as it is dereferenced unchecked; an empty one gives null here,
    // which is how a closed view looks.
    Object* rig() { return find("MasterParent")->child(0); }
};

TEST(GunView, RigScaleFollowsTheScreenShape) {
    struct Case {
        int row, w, h;
        // The expected parent scale grows one for one with the screen's width over height and is 1
        // at 16:9. For 2100x1000 that is 2.1 - 1.7778 + 1 = 1.3222, and for 1024x768 it is 1.3333
        // - 1.7778 + 1 = 0.5556.
        float parent, rx, ry, cam;
    };
    // The long guns and the musket are drawn larger at 16:9 only.
    const Case cases[] = {{12, 1920, 1080, 1.0f, 0.83f, 0.85f, 5.0f},
                          {12, 1024, 768, 0.5556f, 1.0f, 1.0f, 4.1f},
                          {12, 2100, 1000, 1.3222f, 0.70f, 0.71f, 5.0f},
                          {12, 2400, 1000, 1.6222f, 0.58f, 0.56f, 5.0f},
                          {0, 1920, 1080, 1.0f, 0.913f, 0.935f, 5.0f},
                          {3, 1920, 1080, 1.0f, 0.913f, 0.935f, 5.0f},
                          {0, 1024, 768, 0.5556f, 1.0f, 1.0f, 4.1f},
                          {4, 2100, 1000, 1.3222f, 0.70f, 0.71f, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        GunView v(c.row, c.w, c.h);
        Object* mp = v.find("MasterParent");
        EXPECT_NEAR(mp->local_scale().x, c.parent, 1e-3) << c.w;
        EXPECT_EQ(mp->local_position(), glm::vec3(-0.5f, 0, -3));
        ASSERT_NE(v.rig(), nullptr);
        EXPECT_EQ(v.rig()->child_count() > 0, true);
        EXPECT_NEAR(v.rig()->local_scale().x, c.rx, 1e-4) << c.w;
        EXPECT_NEAR(v.rig()->local_scale().y, c.ry, 1e-4) << c.w;
        EXPECT_EQ(v.rig()->local_position(), glm::vec3(0));
        EXPECT_FLOAT_EQ(v.s.app->main_camera()->size, c.cam);
        // The suffix marks temporary clones, and the test of leftover clones counts names that
        // hold it across the whole scene, so a rig that kept it would be counted as one.
        EXPECT_EQ(v.rig()->name().find("(Clone)"), std::string::npos);
    }
}

TEST(GunView, ToolPanelOfRowThreeStacksItsThreeButtons) {
    GunView v(3);
    Object* panel = v.find("panel_gun_menu");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text_of(panel->find_child("txt_gun_name")), "OSTRA LEVER");
    // Indexed by button number less one. The zeros for buttons 3 and 4 only hold their places:
    // those buttons are hidden, so their positions are not compared, and no entry is needed past
    // button 5.
    const float want[] = {-55, -90, 0, 0, -125};
    for (int i = 1; i <= 9; ++i) {
        Object* b = panel->find_child("btn_gun_meny_" + std::to_string(i));
        ASSERT_NE(b, nullptr);
        const bool shown = i == 1 || i == 2 || i == 5;
        EXPECT_EQ(b->active_self(), shown) << i;
        auto* img = b->get<UIImage>();
        ASSERT_TRUE(img->sprite);
        if (shown) {
            EXPECT_FLOAT_EQ(b->get<RectTransform>()->anchored_position.y, want[i - 1]) << i;
            // Picture names count from zero while button names count from one, so button 5 carries
            // picture 04.
            EXPECT_EQ(img->sprite->path, "scene_gun/Menu_Guns/0" + std::to_string(i - 1));
        } else {
            EXPECT_EQ(img->sprite->path, "scene_gun/Menu_Guns/xx");
        }
    }
}

TEST(GunView, DraggingTheGroundWhenZoomedPansTheWeaponWithinTheUnzoomedView) {
    GunView v(8);
    Object* mp = v.find("MasterParent");
    Camera* cam = v.s.app->main_camera();
    const glm::vec3 rest = mp->local_position();
    // Presses, moves in ten equal steps with a frame after each, then releases. A drag of 100
    // pixels is thus seen as ten moves of 10, as a finger would make it, and not as one jump.
    auto drag = [&](glm::vec2 from, glm::vec2 by) {
        Input& in = v.s.app->input();
        in.pointer_move(from);
        in.pointer_down(from);
        v.s.frames(1);
        for (int i = 1; i <= 10; ++i) {
            in.pointer_move(from + by * (static_cast<float>(i) / 10.0f));
            v.s.frames(1);
        }
        in.pointer_up(from + by);
        v.s.frames(1);
    };
    const glm::vec2 ground{640, 40};  // below the weapon, clear of the panels
    drag(ground, {100, 0});
    EXPECT_EQ(mp->local_position(), rest) << "no pan without zoom";

    auto* zoom = v.find("menu_Zoom")->get<btn_Zoom>();
    zoom->klik_zoom();
    zoom->klik_zoom();  // step 2
    v.s.frames(1);
    // Taken afresh after zooming instead of reusing the rest position, so that the differences
    // below measure the pan alone and not any shift the zoom itself makes.
    const glm::vec3 before = mp->local_position();
    // The camera size is half the height of the view in world units, so 720 pixels span twice
    // that. At size 5 a pixel would be 10 / 720 = 0.0139 units; the size must therefore be read
    // after the zoom has changed it.
    const float units_per_px = 2.0f * cam->size / 720.0f;
    drag(ground, {100, 0});
    EXPECT_NEAR(mp->local_position().x - before.x, 100 * units_per_px, 0.05f)
        << "the weapon follows the finger";
    // A long drag stops where the zoomed view meets the edge of the unzoomed one.
    drag(ground, {-1200, 600});
    // The 5.0 is the camera size without zoom at 16:9, the same value the scale test expects for
    // wide screens.
    const glm::vec2 limit = _drag::pan_limit(cam->size, 5.0f, cam->aspect());
    EXPECT_NEAR(v.s.app->shared<_drag>().pan.x, -limit.x, 1e-3f);
    EXPECT_NEAR(v.s.app->shared<_drag>().pan.y, limit.y, 1e-3f);
    // Measured from before both drags: the limit holds for the total pan, so the 100 pixels of the
    // earlier drag must not remain as an offset.
    EXPECT_NEAR(mp->local_position().x - before.x, -limit.x, 1e-3f);
    // Back to no zoom: the weapon is where it was, the pan gone.
    zoom->klik_zoom();
    v.s.frames(1);
    // The pan lives in shared state, so it has to be cleared explicitly; otherwise the next zoom
    // would start from an old offset.
    EXPECT_EQ(v.s.app->shared<_drag>().pan, glm::vec2(0.0f));
    EXPECT_NEAR(mp->local_position().y, rest.y, 1e-4f);
}

TEST(GunView, TheEffectsPanelSwitchesAndStoresTheEffectsAtOnce) {
    GunView v(8);
    Object* media = nullptr;
    // More than one object may bear this name, so the one wanted is recognised by the rain switch
    // it contains.
    for (Object* o : v.s.app->scene().find_all("PanelMediaMenu"))
        if (o->find_child("RainSwitch")) media = o;
    ASSERT_NE(media, nullptr);
    media->set_active(true);
    v.s.frames(1);
    auto* init = v.find("_init")->get<main_init>();
    // Press and release fall in separate frames, and the rectangle is read at each tap, so the
    // panel must already be active and have had a frame.
    auto tap = [&](const char* name) {
        const glm::vec2 at = media->find_child(name)->get<RectTransform>()->screen_rect().center();
        v.s.app->input().pointer_move(at);
        v.s.app->input().pointer_down(at);
        v.s.frames(1);
        v.s.app->input().pointer_up(at);
        v.s.frames(1);
    };
    // Pairs a toggle with the indices it governs in the checkKontrole array; the sounds toggle
    // drives five of them together.
    struct Case {
        const char* toggle;
        std::vector<int> switches;
    };
    for (const Case& c : {Case{"RainSwitch", {10}}, Case{"FogSwitch", {11}},
                          Case{"SparksSwitch", {12}}, Case{"SoundsSwitch", {6, 7, 8, 9, 18}}}) {
        // On comes first because each toggle is expected to start off, and each tap flips it. The
        // second pass leaves everything off again for the rain check after the loop.
        for (bool want : {true, false}) {
            tap(c.toggle);
            // Read straight after the tap with the panel still open, so a change that was stored
            // only on closing the panel would fail here.
            const auto stored = v.s.st().get_bools("checkKontrole", 20);
            for (int i : c.switches) {
                EXPECT_EQ(stored[static_cast<size_t>(i)], want) << c.toggle << " " << i;
                EXPECT_EQ(v.s.app->shared<main_init>().checkKontrole_b[static_cast<size_t>(i)],
                          want)
                    << c.toggle << " applied";
            }
        }
    }
    // Rain on shows the rain's particles.
    tap("RainSwitch");
    // The loop left the fog and sparks switched off and only the rain was tapped on again, so a
    // single active entry is enough. Empty references are skipped.
    bool rain_shown = false;
    for (auto& p : init->Particle_Media_Effect)
        if (Object* o = p.get()) rain_shown |= o->active_self();
    EXPECT_TRUE(rain_shown);
}

// Fog drifts on both sides of the weapon, the far layer behind it and a fainter one in front;
// the rain's splashes and their crowns land on one ground line below it, across the view.
TEST(GunView, FogOnBothSidesOfTheWeaponAndSplashesOnTheGroundLine) {
    GunView v(0);
    v.s.set_switch(10, true);
    v.s.set_switch(11, true);
    // Gives the emitters time to fill the view before particles are counted and measured.
    v.s.seconds(3.0);
    const float rig_z = v.rig()->position().z;
    // Returns the first system whose object is active along with all its parents, passing over
    // namesakes that are switched off, or null when there is none.
    auto system = [&](const char* name) -> const ParticleSystem* {
        for (Object* o : v.s.app->scene().find_all(name))
            if (o->active_in_hierarchy())
                if (auto* p = o->get<ParticleSystem>()) return p;
        return nullptr;
    };
    const ParticleSystem* far = system("Fog");
    const ParticleSystem* near = system("FogNear");
    ASSERT_TRUE(far && near);
    // A larger z lies further from the camera, so behind the weapon means greater than the rig's z
    // and in front means smaller.
    EXPECT_GT(far->object()->position().z, rig_z) << "the fog is behind the weapon";
    EXPECT_LT(near->object()->position().z, rig_z) << "and in front of it";
    EXPECT_GT(near->particle_count(), 0);
    EXPECT_LT(near->start_color.a, far->start_color.a) << "the near fog is the fainter";

    const ParticleSystem* drops = system("RainSplash");
    const ParticleSystem* crowns = system("Crowns");
    ASSERT_TRUE(drops && crowns);
    const float ground = drops->object()->position().y;
    EXPECT_LT(ground, v.rig()->position().y - 1.0f) << "the ground is below the weapon";
    float left = 1e9f, right = -1e9f;
    int seen = 0;
    // The frame is advanced in the loop header, after the particles have been looked at. A
    // particle that lives for several frames is counted in each, so the 100 below are sightings, a
    // little over three a frame, and not separate splashes.
    for (int frame = 0; frame < 30; ++frame, v.s.frames(1))
        for (const Particle& p : crowns->particles()) {
            EXPECT_NEAR(crowns->world_position(p).y, ground, 0.2f);
            left = std::min(left, p.position.x), right = std::max(right, p.position.x);
            ++seen;
        }
    EXPECT_GT(seen, 100);
    EXPECT_GT(right - left, 8.0f) << "the splashes spread across the view";
    // The droplets leap from the line and fall back to it within their short lives.
    for (const Particle& p : drops->particles())
        EXPECT_NEAR(drops->world_position(p).y, ground, 0.35f);
}

TEST(GunView, SettingsOpenedRightAfterEnteringStayOpenThroughTheSettingsRefresh) {
    Shell s;
    s.identity_order();
    open_gun_view(*s.app, 8);
    s.seconds(0.3);
    // The full path is tried first; failing that, the last object of that name is taken.
    Object* panel = s.app->scene().find("InitMenuMain/GunCanvas/PanelSettings");
    if (!panel)
        for (Object* o : s.app->scene().find_all("PanelSettings")) panel = o;
    ASSERT_NE(panel, nullptr);
    panel->set_active(true);
    // With the 0.3 seconds already run this reaches 1.8 seconds after entry, safely past the
    // refresh at one second.
    s.seconds(1.5);
    EXPECT_TRUE(panel->active_self()) << "the refresh a second after entry closed it";
}

TEST(GunView, TheTipSaysWhatThisWeaponNeeds) {
    struct Case {
        int row;
        const char* words;
    };
    for (const Case c : {Case{12, "half cock"}, Case{8, "swing the cylinder out"},
                         Case{10, "ramrod"}, Case{0, "pump"}}) {
        GunView v(c.row);
        Object* tips = v.find("_init")->get<main_init>()->Tips.get();
        ASSERT_NE(tips, nullptr);
        // Switching the object off and on runs its activation again. No frame follows before the
        // text is read, so the words must be in place as soon as the object is active.
        tips->set_active(false);
        tips->set_active(true);
        EXPECT_NE(text_of(tips).find(c.words), std::string::npos) << c.row << ": " << text_of(tips);
    }
}

TEST(GunView, SlowMotionHalvesTimeAndPitchAndBackRestoresFullSpeed) {
    GunView v(12);
    v.s.st().set_float("slider", 10.0f);
    // Writing the slider only changes the store; this call reads the settings again and applies
    // them to the running view.
    v.find("_init")->get<main_init>()->init_obj_after_settings();
    EXPECT_FLOAT_EQ(v.s.app->time_scale(), 0.5f);
    // Without this the loop over the sources would pass with nothing checked.
    ASSERT_FALSE(v.s.app->audio().sources().empty());
    for (auto* src : v.s.app->audio().sources()) EXPECT_FLOAT_EQ(src->effective_pitch(), 0.5f);
    v.s.app->input().back_key();
    v.s.frames(1);
    // Time scale belongs to the whole app and not to the view, so it would stay at half speed in
    // the catalogue if Back did not restore it.
    EXPECT_FLOAT_EQ(v.s.app->time_scale(), 1.0f);
    EXPECT_EQ(v.find("_init"), nullptr) << "the gun view is closed";
}

TEST(GunView, BackWithTheSettingsPanelOpenOnlyClosesIt) {
    GunView v(12);
    Object* panel = nullptr;
    for (Object* o : v.s.app->scene().find_all("PanelSettings")) panel = o;
    ASSERT_NE(panel, nullptr);
    panel->set_active(true);
    // Drops what was recorded during set-up, so the event looked for below can only come from
    // closing the panel.
    v.s.app->events().clear();
    v.s.app->input().back_key();
    v.s.frames(1);
    EXPECT_FALSE(panel->active_self());
    ASSERT_NE(v.find("_init"), nullptr) << "still in the gun view";
    bool applied = false;
    for (auto& e : v.s.app->events().peek()) applied |= e["name"] == "init_obj_after_settings";
    EXPECT_TRUE(applied);
    v.s.app->input().back_key();
    v.s.frames(1);
    EXPECT_EQ(v.find("_init"), nullptr);
    EXPECT_EQ(v.find("MasterParent")->child_count(), 0);
}

TEST(GunView, ClonesLeftByThePreviousWeaponAreGoneAfterTheNextSetUp) {
    GunView v(12);
    // One clone is put at the top of the scene and one under the rig. The second can go with its
    // rig, but the first has no parent that is being removed, so the clean-up has to find it by
    // itself.
    Object* casing = v.s.app->scene().create("Caura(Clone)");
    Object* marker = v.s.app->scene().create("HelpMe(Clone)", v.rig());
    (void)marker;
    // A reference turns false once its object is destroyed, whereas the raw pointer would dangle
    // after the next row opens.
    Ref<Object> rc(casing);
    open_gun_view(*v.s.app, 8);
    v.s.seconds(0.5);
    EXPECT_FALSE(rc);
    int clones = 0;
    v.s.app->scene().for_each(
        [&](Object& o) { clones += o.name().find("(Clone)") != std::string::npos; });
    EXPECT_EQ(clones, 0);
    EXPECT_EQ(v.find("MasterParent")->child_count(), 1);
    EXPECT_EQ(text_of(v.find("txt_gun_name")), "Corvan Black Finish");
}

TEST(GunView, CounterShowsRoundsOverCapacity) {
    GunView v(7);  // a rig whose parts leave the counter alone
    EXPECT_EQ(text_of(v.find("txt_bullets_num")), "0/30");
    auto* counter = v.find("gui_bullets")->get<bulletsNo>();
    counter->set_bulets(3);
    v.s.frames(1);
    EXPECT_EQ(text_of(v.find("txt_bullets_num")), "3/30");
    counter->dec_bulets();
    counter->dec_bulets();
    counter->dec_bulets();
    // The fourth decrement from 3 is the one that tests the clamp: 3, 2, 1, 0 and again 0.
    counter->dec_bulets();
    EXPECT_EQ(v.s.app->shared<bulletsNo>().Bullets, 0) << "clamped at 0";
    // The flag is shared state read at each decrement, so it takes effect without a frame or a new
    // set-up, and the count stays at 30.
    v.s.app->shared<main_init>()._unlimitAmmo = true;
    counter->set_bulets(30);
    counter->dec_bulets();
    EXPECT_EQ(v.s.app->shared<bulletsNo>().Bullets, 30) << "unlimited ammunition";
}

TEST(GunView, AdvertRequestAndHostCallsSkippedInDevelopmentOrFailing) {
    GunView v(12);
    Object* init = v.find("_init");
    v.s.app->send_message(init, "SarzerReklama");
    EXPECT_EQ(v.s.host->count("reklama_Home_NoAdmob"), 1);
    EXPECT_EQ(v.s.host->calls.back().args, HostArgs{""});
    // The call is still recorded when it fails, but the failure must end in the log and not escape
    // from the message.
    v.s.host->fail("reklama_Home_NoAdmob");
    v.s.app->send_message(init, "SarzerReklama");  // swallowed
    EXPECT_TRUE(v.s.app->log().contains("reklama_Home_NoAdmob"));
    host(*v.s.app).set_development(true);
    v.s.app->send_message(init, "SarzerReklama");
    // Two is the first call plus the failing one; the third message never reaches the host.
    EXPECT_EQ(v.s.host->count("reklama_Home_NoAdmob"), 2)
        << "skipped in the development environment";
}

TEST(GunView, FirstEntrySwitchesVibrationOnForTheRunInMemoryOnly) {
    Shell s;  // the scene opens on the gun view: the first entry
    s.frames(2);
    // Reads the value in memory on each call, not the store, since the two are meant to disagree
    // here.
    auto vibrate = [&] { return s.app->shared<save_load_GlobalSettings>().checkKontrole_b[0]; };
    EXPECT_EQ(s.st().get_int("FirstTimeInApp", 0), 1);
    EXPECT_TRUE(vibrate());
    // The settings refresh a second later and another weapon's entry keep it on.
    s.seconds(1.5);
    EXPECT_TRUE(vibrate()) << "the settings refresh undid it";
    open_gun_view(*s.app, 12);
    s.seconds(1.5);
    EXPECT_TRUE(vibrate());
    EXPECT_FALSE(s.st().get_bools("checkKontrole", 20)[0]) << "the stored switch stays off";
    // The user turning the switch off in the panel ends it.
    Object* panel = nullptr;
    for (Object* o : s.app->scene().find_all("PanelSettings")) panel = o;
    ASSERT_NE(panel, nullptr);
    panel->set_active(true);
    s.frames(1);
    auto* sl = panel->get<save_load_GlobalSettings>();
    // The settings component may sit on the panel itself or on its first child.
    if (!sl) sl = panel->child(0)->get<save_load_GlobalSettings>();
    ASSERT_NE(sl, nullptr);
    EXPECT_TRUE(sl->checkKontrole[0].get()->is_on) << "the panel shows what applies";
    // Changing the toggle alone is not the end of it: the panel is then closed and a frame run
    // before the value in force is checked.
    sl->checkKontrole[0].get()->set_is_on(false);
    panel->set_active(false);
    s.frames(1);
    EXPECT_FALSE(vibrate());
}

}  // namespace
}  // namespace gr::test

#include <sstream>

#include "app/PanelUp.h"
#include "app/SndChange.h"
#include "app/showTips.h"
#include "platform/session/listing.h"
#include "platform/session/session.h"

namespace gr::test {
namespace {

// A rig on its way out (Back, another row, Back queued in the frame of a key) takes no input and
// starts nothing: its parts neither start nor look for each other, its routines end, and a key
// that held a button of the gun view lets go of it silently.
TEST(GunView, ARigThatIsLeavingTakesNoInputAndStartsNothing) {
    struct Case {
        const char* what;
        const char* script;
    };
    // In the first case the press on Back starts on row 4 and the release comes after row 11 has
    // opened, so it is the new rig that must be gone at the end. In the others, a queued Back
    // meets the following key or the wait in the same frame.
    const Case cases[] = {
        {"Back released over a new row", "row 4\nwait 0.6\npress btn_back\nrow 11\nup\nwait 1\n"},
        {"Back right after a round is dropped in",
         "row 8\nwait 0.6\ntap otvarac\nwait 0.4\ndrop metakdummy barel3d 0.3\nqueue back\n"
         "wait 1\n"},
        {"Back right after the ejection",
         "row 8\nwait 0.6\ntool 3 tap\nwait 0.5\ntool 2 tap\nqueue back\nwait 1\n"},
        {"Back and a controller button in one frame",
         "row 1\nwait 1\nqueue back\nkey pad_lefttrigger\nwait 1\n"},
        {"a key holding the trigger across Back",
         "row 8\nwait 1\nkeydown 1\nframes 3\nqueue back\nframes 1\nkeyup 1\nwait 0.5\n"},
    };
    for (const Case& c : cases) {
        // A fresh shell for each case keeps the log to that case's own lines, since a single
        // warning fails it.
        Shell s;
        s.st().set_string("PrviPut", "no");
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        std::istringstream script(c.script);
        ASSERT_EQ(session.run(script, err), 0) << c.what << ": " << err.str();
        std::string said;
        // A reverse search limited to position 0 is a test for the prefix, so a line that merely
        // mentions the word further on does not count.
        for (const auto& line : s.app->log().lines())
            if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0)
                said += line + "\n";
        EXPECT_EQ(said, "") << c.what;
        EXPECT_EQ(s.app->scene().find("MasterParent")->child(0), nullptr) << c.what;
    }
}

TEST(ShellSessionCommands, RowSwitchSliderThemeAndTips) {
    Shell s;
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream script(
        "row 9\nwait 0.5\nswitch 5 on\nslider 10\ntheme glass\ntips on\ntool 5 tap\ndump\n");
    ASSERT_EQ(session.run(script, err), 0) << err.str();
    // The output may hold other lines before the dump, so parsing starts at the last object that
    // opens with a frame field; this needs dump to be the script's final command.
    const auto d = nlohmann::json::parse(out.str().substr(out.str().rfind("{\"frame\"")));
    EXPECT_EQ(d["view"], "gun");
    EXPECT_EQ(d["row"], 9);
    EXPECT_EQ(d["shared"]["main_init"]["_unlimitAmmo"], true);
    EXPECT_EQ(d["shared"]["SndChange"]["glassSnd"], true);
    // The themes exclude each other: choosing glass must also clear the default.
    EXPECT_EQ(d["shared"]["SndChange"]["defaultSnd"], false);
    EXPECT_EQ(d["shared"]["showTips"]["tipsOn"], true);
    EXPECT_FLOAT_EQ(s.app->time_scale(), 0.5f);
    std::istringstream bad("theme loud\n");
    EXPECT_EQ(session.run(bad, err), 2);
    EXPECT_NE(err.str().find("line 1: usage: theme"), std::string::npos);
}

// A script written as a user writes it starts wherever the program starts (the intro card) and
// names the row it wants; bad lines stop it with their line number.
TEST(ShellSessionCommands, RowOpensTheGunViewFromTheIntroCardAndBadLinesStopTheScript) {
    Shell s({}, 1280, 720, true, Entry::intro);
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    // This script also uses parts and routines, so the listing commands are registered beside the
    // app's own.
    add_listing_commands(session);
    add_app_commands(session);
    std::istringstream script("row 8\nwait 0.5\nparts\nroutines\ndump\n");
    ASSERT_EQ(session.run(script, err), 0) << err.str();
    const std::string o = out.str();
    const auto d = nlohmann::json::parse(o.substr(o.rfind("{\"frame\"")));
    EXPECT_EQ(d["view"], "gun");
    EXPECT_EQ(d["row"], 8);
    EXPECT_NE(o.find("{\"parts\":["), std::string::npos);
    EXPECT_NE(o.find("\"name\":\"trigger\""), std::string::npos) << o.substr(0, 400);
    EXPECT_NE(o.find("{\"routines\":["), std::string::npos);
    struct Bad {
        const char* line;
        const char* says;
    };
    // The cases cover both ends of the slider range, an open quote, a missing duration and numbers
    // too large to use: 1e300 parses but is out of range, and 2147483648 is one more than a 32-bit
    // int can hold.
    for (const Bad& b :
         {Bad{"slider 0", "usage: slider V (1 to 100)"},
          Bad{"slider 101", "usage: slider V (1 to 100)"},
          Bad{"press \"Clip moon_0", "a quote is not closed"},
          Bad{"tool 1 hold 1e300", "tool: a duration must be from 0 to 14400"},
          Bad{"tool 1 hold -1", "tool: a duration must be from 0"},
          Bad{"tool 1 hold", "usage: tool N"}, Bad{"tool 2147483648 tap", "usage: tool N"}}) {
        std::ostringstream e;
        std::istringstream bad(std::string("wait 0\n") + b.line + "\n");
        const auto frame = s.app->frame();
        EXPECT_EQ(session.run(bad, e), 2) << b.line;
        EXPECT_NE(e.str().find(std::string("line 2: ") + b.says), std::string::npos) << e.str();
        EXPECT_EQ(s.app->frame(), frame) << b.line << ": refused before any frame ran";
    }
}

}  // namespace
}  // namespace gr::test
