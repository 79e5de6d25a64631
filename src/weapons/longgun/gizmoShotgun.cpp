/*
 * Runs the reloading action of a long gun and keeps the shared flags that tell whether it is open
 * and whether a live round is chambered. A lever swipe or tool button 2 goes through
 * ReloadBackReflect and ReloadFwdReflect, while a dragged pump reaches the same state through
 * position thresholds in TouchDragged, update and TouchEnded. Opening feeds a round, starts the
 * throwing out of a fired case and, with gatling set, of a live round; closing clears the open
 * state. The LongGunStoppages calls sit at the start of the strokes and can take them over, so
 * they must stay ahead of the state changes.
 */
#include "weapons/longgun/gizmoShotgun.h"

#include <glm/geometric.hpp>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/shell_view.h"
#include "weapons/longgun/lg_util.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/stoppages.h"
#include "weapons/magazine/mguntrigger.h"

namespace gr {

namespace {
constexpr const char* kBack = "rel_part_back2";
constexpr const char* kFwd = "rel_part_fwd2";
constexpr const char* kFeed = "UbaciMetak";
constexpr const char* kLeverOpen = "repetirLevo";
constexpr const char* kLeverClosed = "repetirDesno";
constexpr const char* kFullCock = "orozFullCock";
constexpr const char* kAdvert = "SarzerReklama";
}  // namespace

void gizmoShotgun::describe(ClassBuilder<gizmoShotgun>& c) {
    using T = gizmoShotgun;
    GR_FIELDS(c, XlockMin, XlockMax, leverAction, sacmara, gatling, Transp, invert, vertical,
              metakCev, Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall);
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded, ReloadBack, ReloadFwd);
    c.finds(kRounds);
    c.finds(kCases);
    c.finds(kPortSmoke);
    c.finds(kCaseSprite);
    c.finds(kSelf);
    c.plays_own_clip(kBack);
    c.plays_own_clip(kFwd);
    c.plays_own_clip(kFeed, [](const T& t) { return !t.leverAction; });
    c.plays_state(kLever, kLeverOpen, [](const T& t) { return t.leverAction; });
    c.plays_state(kLever, kLeverClosed, [](const T& t) { return t.leverAction; });
    c.plays_state(kHammer, kFullCock, [](const T& t) { return t.leverAction; });
    c.sends_to_scene(kInit, kAdvert);
    for (const char* n : shotguntrigger::kTube) c.finds(n, [](const T& t) { return t.Transp; });
}

void gizmoShotgun::on_enable() {
    MetakEff = Ref<Object>(find(kRounds));
    CauraEff = Ref<Object>(find(kCases));
    SmokeC = Ref<Object>(find(kPortSmoke));
}

void gizmoShotgun::start() {
    auto& s = shared<gizmoShotgun>();
    s.leverOpen = false;
    // The action starts closed: desno set means the next stroke may open it, and done clear means
    // a lever swipe is read as opening.
    desno = true;
    done = false;
    animRun = NaKlik = false;
    s.MaxLeftPos = false;
    only(true, false, false);
    // Set, this says there is nothing left to throw out. A forward stroke clears it, which arms
    // the next ejection.
    metakOut = true;
    s.prstDole = false;
    cev(false);
    repetA = Ref<AnimController>(object()->get<AnimController>());
    relAnim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
    if (auto* a = aud.get()) a->set_pitch(1.1f);
    s.reloaded = s.OnceReloaded = false;
    // A magazine gun's slide held back on its last round belongs to that gun's view: left set,
    // it would turn this gun's tool button 2 into a slide release for a slide that is not here.
    app().shared<mguntrigger>().zadnjiMetak = false;
    LongGunStoppages::reset(app());  // malfunctions: nothing drawn waits from another rig
}

float gizmoShotgun::x() const {
    return object()->local_position().x;
}

int gizmoShotgun::count() const {
    return app().shared<bulletsNo>().Bullets;
}

// Goes through the bulletsNo component when the scene has one. Otherwise it lowers the shared
// count itself, leaving it alone under unlimited ammo and stopping at zero.
void gizmoShotgun::dec_count() {
    if (Object* gui = find("gui_bullets"))
        if (auto* b = gui->get<bulletsNo>()) return b->dec_bulets();
    if (!rig::shell(app()).unlimited_ammo()) {
        auto& n = app().shared<bulletsNo>().Bullets;
        if (n > 0) --n;
    }
}

void gizmoShotgun::cev(bool on) {
    lg::set_drawn(metakCev, on);
}

// Hides the sprite numbered like the count, so a count of 3 hides the third, kTube[2]. A count of
// 2 hides the second and the first together; counts of 1 or above 4 change nothing.
void gizmoShotgun::tube_sprites(Behaviour& part, int n) {
    auto hide = [&](int k) { lg::set_drawn(part.find(shotguntrigger::kTube[k - 1]), false); };
    if (n == 2) {
        hide(2);
        hide(1);
    } else if (n == 3) {
        hide(3);
    } else if (n == 4) {
        hide(4);
    }
}

void gizmoShotgun::advert_check(Behaviour& part) {
    auto& p = part.app().shared<shotguntrigger>().P;
    // With max_bullets 5 the message goes out once P reaches 10, and P then starts again from 0.
    if (p >= 2 * part.app().shared<bulletsNo>().max_bullets) {
        part.send_message(part.find(kInit), kAdvert, {}, false);
        p = 0;
    }
}

// The pointer in the frame of the part's parent, at the part's depth: the fore-end follows the
// finger along its own axis whatever the rig's scale.
glm::vec3 gizmoShotgun::pointer_local() const {
    const Camera* cam = app().main_camera();
    if (!cam) return object()->local_position();
    const glm::vec2 p = app().input().pointer_position();
    const glm::vec3 w = cam->screen_to_world({p.x, screenPoint.y, screenPoint.z});
    // Without a parent, local and world space are the same, so the world point serves as it is.
    Object* parent = object()->parent();
    return parent ? parent->inverse_transform_point(w) : w;
}

// ---- strokes -----------------------------------------------------------------------------

void gizmoShotgun::ReloadBackReflect() {
    if (LongGunStoppages::opening(*this)) return;  // malfunctions: a drill's stroke
    // The controller stays off while the stroke's clip plays; TouchEnded turns it on again for a
    // pump without sacmara.
    if (auto* a = repetA.get()) a->set_enabled(false);
    // desno is clear while the action is open, so a second opening stroke stops here and cannot
    // feed or eject twice.
    if (!desno) return;
    auto& s = shared<gizmoShotgun>();
    if (auto* p = relAnim.get()) p->play(kBack);
    if (s.OnceReloaded && count() > 0) cev(true);
    desno = false;
    start_routine(SettleOpen());
    if (leverAction) {
        lg::play_state(find(kLever), kLeverOpen);
        s.leverOpen = true;
        auto& oz = app().shared<orozShotgun>();
        if (!oz.cocked) {
            lg::play_state(find(kHammer), kFullCock);
            oz.cocked = true;
        }
    }
    rig::one_shot(aud, Gun_Reload_Back);
    lg::tilt(app(), 0.88f, 0.016f);
    if (count() > 0) s.reloaded = true;
    if (Transp) tube_sprites(*this, count());
    // Must run before OnceReloaded is set below, because it asks about the round chambered before
    // this stroke. Opening on an empty chamber then only feeds; opening again with that round
    // still chambered throws it out.
    if (count() > 0 && s.OnceReloaded && gatling && !s.MaxLeftPos)
        start_routine("WaitReload", WaitReload());
    auto& t = app().shared<shotguntrigger>();
    if (t.Shooted) {
        start_routine("CaureAnim", CaureAnim());
        // Cleared at once, so that the next opening does not throw out the same case again.
        t.Shooted = false;
    }
    // The round being fed counts as chambered from here on, although reloaded still marks the
    // action as open until it closes.
    if (count() > 0 && s.reloaded) s.OnceReloaded = true;
    LongGunStoppages::opened(*this);  // malfunctions: one drawn for the last shot holds now
}

void gizmoShotgun::ReloadFwdReflect() {
    if (LongGunStoppages::closing(*this)) return;  // malfunctions: the action will not close
    // Closing an action that is already closed does nothing: no sound, no clip, and no rearming of
    // the ejection.
    if (desno) return;
    auto& s = shared<gizmoShotgun>();
    if (auto* p = relAnim.get()) p->play(kFwd);
    desno = true;
    start_routine(SettleClosed());
    if (leverAction) {
        lg::play_state(find(kLever), kLeverClosed);
        s.leverOpen = false;
    }
    rig::one_shot(aud, Gun_Reload_Fwd);
    s.MaxLeftPos = false;
    s.reloaded = false;
    lg::tilt(app(), 0.0f, 0.055f);
    // Arms WaitReload again, which ejects only while this is clear.
    metakOut = false;
    app().shared<mguntrigger>().zadnjiMetak = false;
    if (count() > 0) cev(true);
}

// done follows the stroke by 0.1 s, and TouchEnded reads it to choose between opening and closing.
// A closing swipe made sooner than that after an opening is therefore ignored.
Routine gizmoShotgun::SettleOpen() {
    co_await seconds(0.1f);
    done = true;
}

Routine gizmoShotgun::SettleClosed() {
    co_await seconds(0.1f);
    done = false;
}

// ---- touches -------------------------------------------------------------------------------

void gizmoShotgun::TouchBegan() {
    if (!enabled()) return;  // the rotary lever has the part
    auto& s = shared<gizmoShotgun>();
    s.prstDole = true;
    lg::tilt(app(), 0.25f, 0.05f);
    if (leverAction) {
        firstPressPos = app().input().pointer_position();
        return;
    }
    L2 = true;
    s.isOn = true;
    if (auto* a = repetA.get()) {
        a->speed = 0.0f;
        a->set_enabled(false);
    }
    lockedYPosition = 0.0f;
    if (const Camera* cam = app().main_camera()) {
        screenPoint = cam->world_to_screen(object()->position());
        // The depth is the distance along world z between part and camera. pointer_local needs it,
        // so it has to be set before the offset is taken below.
        screenPoint.z = object()->position().z - cam->object()->position().z;
    }
    // Keeps the fore-end from jumping to the finger. With the part at -0.2 and the pointer at 0.3
    // the offset is -0.5, so moving the pointer to 0.1 puts the part at -0.4.
    offset = object()->local_position() - pointer_local();
}

// Follows the finger and fires events as the fore-end crosses fractions of its travel. XlockMax is
// negative, so a smaller x is further back: with limits 0 and -1, 0.9 * XlockMax is -0.9. isOn is
// the latch that lets the back-stop event and the closing sound happen once per pass.
void gizmoShotgun::TouchDragged() {
    if (!enabled()) return;  // the rotary lever has the part
    auto& s = shared<gizmoShotgun>();
    s.prstDole = true;
    if (leverAction) return;
    const glm::vec3 w = pointer_local();
    object()->set_local_position({w.x + offset.x, 0.0f, 0.0f});
    // malfunctions: held short of closing
    object()->set_local_position({LongGunStoppages::pump_rest(*this, x(), true), 0.0f, 0.0f});
    const float px = x();
    const int n = count();
    auto& zm = app().shared<mguntrigger>();
    if (px <= 0.9f * XlockMax && !s.MaxLeftPos) {
        s.MaxLeftPos = true;
        animRun = false;
    }
    // animRun lets the feed clip start once per pull; reaching home clears it. The test for
    // MaxLeftPos keeps it from starting near the back stop.
    if (px <= 0.2f * XlockMax && !s.MaxLeftPos && !animRun && s.OnceReloaded && n > 0) {
        cev(true);
        lg::play_from(relAnim, kFeed, 1.0, -1.5f);
        animRun = true;
    }
    // With limits 0 and -1 this is the zone from -0.31 to -0.1. Leaving home disarms the back-stop
    // event and arms the ejection.
    if (0.31f * XlockMax < px && px < XlockMin - 0.1f) {
        s.isOn = false;
        only(false, true, false);
        metakOut = false;
    }
    if (0.55f * XlockMax <= px && px < 0.33f * XlockMax) {
        s.isOn = false;
        lg::tilt(app(), 0.52f, 0.016f);
    }
    // Between -0.77 and -0.63, with limits 0 and -1, the back-stop event is armed. A drag quick
    // enough to skip this zone can still be armed by update, between -1 and about -0.78.
    if (0.77f * XlockMax <= px && px <= 0.63f * XlockMax) {
        s.isOn = true;
        only(false, false, true);
        if (n > 0 && s.OnceReloaded) cev(true);
        lg::tilt(app(), 0.88f, 0.016f);
    }
    if (s.isOn && px <= XlockMax) {
        only(true, false, false);
        s.MaxLeftPos = true;
        rig::one_shot_at(aud, Gun_Reload_Back, 0.7f);
        // The finger may stay past the stop for many drag events, and clearing the latch keeps
        // them from feeding again.
        s.isOn = false;
        lg::tilt(app(), 1.1f, 0.03f);
        if (!LongGunStoppages::opening(*this, false)) {  // malfunctions: a drill's stroke
            if (count() > 0 && !s.reloaded) s.reloaded = true;
            if (Transp) tube_sprites(*this, count());
            if (count() > 0 && s.OnceReloaded && gatling && !metakOut) {
                metakOut = true;
                start_routine("MeciAnim", MeciAnim());
                start_routine(RoundLanding());
                dec_count();
                // The thrown-out round has left the chamber. The test further down sets the flag
                // again if another round follows: a count of 3 drops to 2 and chambers the next, a
                // count of 1 drops to 0 and leaves the chamber empty.
                s.OnceReloaded = false;
            }
            auto& t = app().shared<shotguntrigger>();
            if (t.Shooted) {
                start_routine("CaureAnim", CaureAnim());
                t.Shooted = false;
            }
            // Asks for the count afresh instead of using n, since dec_count may have lowered it
            // just above.
            if (count() > 0 && s.reloaded) s.OnceReloaded = true;
            LongGunStoppages::opened(*this);  // malfunctions
        }
    }
    // This can be met only while dragging, before update clamps the position back to XlockMin.
    if (px > XlockMin) {
        lg::tilt(app(), 0.0f, 0.03f);
        only(false, false, true);
        metakOut = false;
        s.MaxLeftPos = false;
        animRun = false;
        zm.zadnjiMetak = false;
        // isOn is clear here only after the fore-end has been away from home, so resting at the
        // front does not repeat the sound.
        if (!s.isOn) {
            rig::one_shot_at(aud, Gun_Reload_Fwd, 0.45f);
            s.reloaded = false;
        }
        s.isOn = true;
        if (count() > 0 && s.reloaded) s.OnceReloaded = true;
    }
}

void gizmoShotgun::update() {
    if (leverAction) return;
    auto& s = shared<gizmoShotgun>();
    const float px = LongGunStoppages::pump_rest(*this, x(), false);  // malfunctions: held short
    // Does the latching of TouchDragged for movement without a finger too, with slightly different
    // zones: for limits 0 and -1 it disarms between about -0.38 and -0.05 and arms between -1 and
    // about -0.78.
    if (XlockMax / 2.61f < px && px < XlockMin - 0.05f && s.isOn) {
        only(false, true, false);
        s.isOn = false;
    }
    if (XlockMax < px && px < XlockMax / 1.28f && !s.isOn) {
        only(false, false, true);
        s.isOn = true;
    }
    object()->set_local_position({glm::clamp(px, XlockMax, XlockMin), 0.0f, 0.0f});
    // The action's state follows the fore-end: once it is home with no finger on it (sprung
    // forward after a release, or let go there) the action is closed and the gun may fire. A
    // stroke of tool button 2 (`desno` clear) closes with its own forward stroke.
    if (desno && !s.prstDole && px >= XlockMin - 0.02f && (s.MaxLeftPos || s.reloaded)) {
        s.MaxLeftPos = false;
        s.reloaded = false;
        s.isOn = true;
        app().shared<mguntrigger>().zadnjiMetak = false;
    }
}

void gizmoShotgun::TouchEnded() {
    if (!enabled()) return;  // the rotary lever has the part
    auto& s = shared<gizmoShotgun>();
    if (leverAction) {
        s.prstDole = false;
        advert_check(*this);
        const glm::vec2 d = app().input().pointer_position() - firstPressPos;
        const float len = glm::length(d);
        // A tap has almost no length and would divide by zero. It becomes a zero vector, which
        // matches neither swipe direction.
        currentSwipe = len <= 0.00001f ? glm::vec2(0.0f) : d / len;
        const glm::vec2 sw = currentSwipe;
        // malfunctions: a stoppage takes the lever's swipes
        if (sw.x != 0 && -0.9f < sw.y && sw.y < 0.9f && !vertical &&
            LongGunStoppages::lever_swiped(*this, (sw.x > 0) != invert))
            return;
        // The vertical limit refuses steep swipes. A move of (30, 40) gives (0.6, 0.8) and passes;
        // (10, 40) gives about (0.24, 0.97) and does not.
        if (sw.x > 0 && -0.9f < sw.y && sw.y < 0.9f) {
            if (invert) {
                if (done) {
                    ReloadFwdReflect();
                }
            } else if (!done && !vertical) {
                ReloadBackReflect();
            }
        }
        if (sw.x < 0 && -0.9f < sw.y && sw.y < 0.9f) {
            if (invert) {
                if (!done) ReloadBackReflect();
            } else if (done && !vertical) {
                ReloadFwdReflect();
            }
        }
        return;
    }
    LongGunStoppages::pump_released(*this);  // malfunctions: nothing chambered on the way
    const float px = x();
    if (px < XlockMin - 0.12f) s.isOn = false;
    // Until this is cleared, update does not treat a fore-end at home as closed.
    s.prstDole = false;
    advert_check(*this);
    if (!sacmara) {
        if (auto* a = repetA.get()) {
            a->speed = 1.0f;
            a->set_enabled(true);
        }
        metakOut = false;
    }
    // Letting go ends the feeding, so the round moves from being fed to being chambered and the
    // block on firing is lifted.
    if (count() > 0 && s.reloaded) {
        s.reloaded = false;
        s.OnceReloaded = true;
    }
    // Released within 0.02 of the back stop. Without sacmara the forward clip brings the fore-end
    // home; with it the action stays open.
    if (px < XlockMax + 0.02f) {
        lg::tilt(app(), 0.0f, 0.03f);
        metakOut = true;
        if (!sacmara) {
            if (count() > 0 && s.OnceReloaded) cev(true);
            if (auto* p = relAnim.get()) p->play(kFwd);
            app().shared<mguntrigger>().zadnjiMetak = false;
            animRun = true;
        }
    }
    if (!s.isOn) {
        // The last zone entered sets the loudness: quietest near home, 0.45 from the middle, 0.7
        // from the back stop.
        const float vol = L2 ? 0.2f : L3 ? 0.45f : 0.7f;
        if (!sacmara) rig::one_shot_at(aud, Gun_Reload_Fwd, vol);
    }
    lg::tilt(app(), 0.0f, 0.055f);
    start_routine("ChamberSprite", ChamberSprite(L2, L3));
}

// ---- tool button 2 -------------------------------------------------------------------------

void gizmoShotgun::ReloadBack() {
    if (!enabled()) return;  // the rotary lever has the part
    NaKlik = true;
    auto& s = shared<gizmoShotgun>();
    if (!sacmara) {
        const auto& m = app().shared<mguntrigger>();
        // With zadnjiMetak set the button only moves the kSelf part and makes no stroke, which is
        // why start and every closing clear that flag.
        if (m.zadnjiMetak) {
            if (Object* rb = find(kSelf)) rb->set_local_position(m.BoltPos * 1.07f);
        } else {
            ReloadBackReflect();
        }
    } else if (s.MaxLeftPos) {
        ReloadFwdReflect();
    } else {
        ReloadBackReflect();
        // Set after the stroke, because ReloadBackReflect ejects a live round only while this is
        // clear.
        s.MaxLeftPos = true;
    }
}

void gizmoShotgun::ReloadFwd() {
    if (!enabled()) return;  // the rotary lever has the part
    advert_check(*this);
    NaKlik = false;
    // With sacmara set and MaxLeftPos clear the action is not held open, so letting go of the
    // button has nothing to close.
    if (!(sacmara && !shared<gizmoShotgun>().MaxLeftPos)) ReloadFwdReflect();
}

// ---- timed routines ------------------------------------------------------------------------

Routine gizmoShotgun::WaitReload() {
    co_await seconds(0.025f);
    // Tested after the wait, since another routine may have marked the chamber as emptied in the
    // meantime.
    if (!metakOut) {
        metakOut = true;
        // Started before the count drops, yet MeciAnim sees the lowered count because it waits
        // 0.01 s before reading it.
        start_routine("MeciAnim", MeciAnim());
        start_routine(RoundLanding());
        if (!rig::shell(app()).unlimited_ammo()) dec_count();
    }
}

Routine gizmoShotgun::MeciAnim() {
    co_await seconds(0.01f);
    lg::emit(MetakEff, 1);
    cev(false);
    lg::set_drawn(find(kCaseSprite), false);
    // The last round has gone, so neither flag may go on claiming a round that is fed or
    // chambered.
    if (count() == 0) {
        auto& s = shared<gizmoShotgun>();
        s.reloaded = s.OnceReloaded = false;
    }
    co_await seconds(0.05f);
}

// The case leaves 0.19 s after the opening and is heard landing a second later. Setting metakOut
// stops a later ejection until the action has closed.
Routine gizmoShotgun::CaureAnim() {
    co_await seconds(0.17f);
    co_await seconds(0.02f);
    cev(false);
    lg::set_drawn(find(kCaseSprite), false);
    lg::emit(CauraEff, 1);
    lg::emit(SmokeC, 18);
    metakOut = true;
    co_await seconds(1.0f);
    rig::one_shot_at(aud, Shell_Fall, 0.5f);
}

Routine gizmoShotgun::RoundLanding() {
    co_await seconds(0.8f);
    rig::one_shot_at(aud, Bull_Fall, 0.5f);
}

// The flags are passed by value, so a new touch that changes the zone cannot alter a running
// routine. With later alone the sprite goes at 0.05 s and animRun clears at 0.45 s, which allows
// the feed clip on the next pull.
Routine gizmoShotgun::ChamberSprite(bool now, bool later) {
    if (now) cev(false);
    if (later) {
        co_await seconds(0.05f);
        cev(false);
    }
    co_await seconds(0.4f);
    cev(false);
    animRun = false;
}

}  // namespace gr
