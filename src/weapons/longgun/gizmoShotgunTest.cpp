/*
 * Works a lever that is turned by dragging, as the alternative to the swiped one, and holds the
 * switch between the two and a link that slides a part along with a lever. Dragging turns the
 * object and plays sounds on release, while the feeding and ejecting strokes come from tool button
 * 2. Those strokes write the open and chambered flags into gizmoShotgun's shared state, so code
 * that reads them there need not know which lever is in use. leverActionToggle keeps one of the
 * two components enabled at a time, and the touch and button handlers return early on a disabled
 * one.
 */
#include "weapons/longgun/gizmoShotgunTest.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/lg_util.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/stoppages.h"
#include "weapons/magazine/mguntrigger.h"

namespace gr {

namespace {
constexpr const char* kBack = "rel_part_back2";
constexpr const char* kFwd = "rel_part_fwd2";
constexpr const char* kLeverIdle = "repetirIdle";

// fmod keeps the sign of its input, so negative results are lifted by a full turn: -30 becomes
// 330, and 390 becomes 30.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void gizmoShotgunTest::describe(ClassBuilder<gizmoShotgunTest>& c) {
    GR_FIELDS(c, leverAction, sacmara, gatling, Transp, metakCev, objToDrag, maxRotation,
              invertRotation, Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall, izmedju);
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded, ReloadBack, ReloadFwd);
    c.finds(gizmoShotgun::kRounds);
    c.finds(gizmoShotgun::kCases);
    c.finds(gizmoShotgun::kPortSmoke);
    c.finds(gizmoShotgun::kCaseSprite);
    c.finds(gizmoShotgun::kSelf);
    c.plays_own_clip(kBack);
    c.plays_own_clip(kFwd);
}

void gizmoShotgunTest::on_enable() {
    MetakEff = Ref<Object>(find(gizmoShotgun::kRounds));
    CauraEff = Ref<Object>(find(gizmoShotgun::kCases));
    SmokeC = Ref<Object>(find(gizmoShotgun::kPortSmoke));
}

void gizmoShotgunTest::start() {
    _sensitivity = 2.0f;
    _isRotating = false;
    auto& s = shared<gizmoShotgunTest>();
    s.MaxLeftPos = s.prstDole = false;
    s.reloaded = s.OnceReloaded = false;
    app().shared<mguntrigger>().zadnjiMetak = false;  // as gizmoShotgun: no slide of another gun
    NaKlik = false;
    metakOut = true;
    repetA = Ref<AnimController>(object()->get<AnimController>());
    relAnim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
    if (auto* a = aud.get()) a->set_pitch(1.1f);
}

// Always within 0 to 360, so a lever turned slightly below zero reads as almost a full turn. The
// drag and release code relies on this to tell it from one turned too far forward.
float gizmoShotgunTest::angle() const {
    return wrap360(object()->local_euler().z);
}

void gizmoShotgunTest::set_angle(float degrees) {
    object()->set_local_euler({0.0f, 0.0f, degrees});
}

void gizmoShotgunTest::turn(float degrees) {
    set_angle(angle() + degrees);
}

int gizmoShotgunTest::count() const {
    return app().shared<bulletsNo>().Bullets;
}

void gizmoShotgunTest::cev(bool on) {
    lg::set_drawn(metakCev, on);
}

// ---- the rotary lever ----------------------------------------------------------------------

void gizmoShotgunTest::TouchBegan() {
    if (!enabled()) return;
    if (!leverAction) {
        // Only the lever gun carries this action; as a pump it would turn the fore-end about
        // its pivot, so a pump template gets a line in the log and no touches.
        rig::warn_once(app(), "gizmoShotgunTest pump",
                       "gizmoShotgunTest on '" + object()->name() +
                           "': the rotary action works a lever only (leverAction is off)");
        return;
    }
    _isRotating = true;
    const glm::vec2 p = app().input().pointer_position();
    // Each drag event measures its direction from this point and then moves it on, so only the
    // latest movement counts.
    _mouseReference = {p.x, p.y, 0.0f};
}

// Turns the lever in small steps while it is within maxRotation. Once it is found outside, the
// step is replaced by a correction and the drag ends until the next touch.
void gizmoShotgunTest::TouchDragged() {
    if (!enabled() || !leverAction) return;
    trenutnaRot = angle();
    if (!_isRotating) return;
    const glm::vec2 p2 = app().input().pointer_position();
    const glm::vec3 p{p2.x, p2.y, 0.0f};
    if (trenutnaRot <= maxRotation) {
        const glm::vec3 d = p - _mouseReference;
        const float len = glm::length(d);
        // Only the direction of the movement is kept, so the step does not depend on how far the
        // finger went. A move of (3, -4) becomes (0.6, -0.8), and without inversion turns the
        // lever (0.6 + 0.8) * 2 = 2.8 degrees. A finger that has not moved gives no turn.
        _mouseOffset = len <= 0.00001f ? glm::vec3(0.0f) : d / len;
        const glm::vec3 side{_mouseOffset.x, _mouseOffset.y, 0.0f};
        const float sl = glm::length(side);
        noviOffset = sl <= 0.00001f ? glm::vec3(0.0f) : side / sl;
        const float z = invertRotation ? -(_mouseOffset.x + _mouseOffset.y) * _sensitivity
                                       : (_mouseOffset.x - _mouseOffset.y) * _sensitivity;
        _rotation = {0.0f, 0.0f, z};
        turn(z);
        _mouseReference = p;
        if (Object* o = objToDrag.get()) {
            const float x = o->local_position().x;
            // Places the object by the direction of the movement, not by adding to its position,
            // so its x stays between -1 and 1.
            if (x >= -1.5f && x <= 1.5f) o->set_local_position({-noviOffset.x, 0.0f, 0.0f});
        }
    } else {
        _isRotating = false;
        // Separates the two ways out of range. With maxRotation 60, an angle of 62 is put back to
        // 59, just inside the limit; an angle of 358, which comes from turning below zero, is at
        // or above 93 and goes to 1.
        if (trenutnaRot < 1.55f * maxRotation)
            turn(-(trenutnaRot - maxRotation + 1.0f));
        else
            turn(-(trenutnaRot - 1.0f));
    }
}

void gizmoShotgunTest::TouchEnded() {
    if (!enabled() || !leverAction) return;
    _isRotating = false;
    const float a = angle();
    // The angle can still lie past the limit here, because a drag event checks it before turning
    // and the last step has not been checked. The lever then snaps to exactly maxRotation.
    if (a >= maxRotation && a < 1.55f * maxRotation) {
        set_angle(maxRotation);
        rig::one_shot(aud, Gun_Reload_Back);
    } else if (a > 250.0f && a < 360.0f) {
        set_angle(0.0f);
        rig::one_shot(aud, Gun_Reload_Fwd);
    } else if (a >= 0.0f && a < maxRotation) {
        rig::one_shot(aud, izmedju);
    } else {
        set_angle(0.0f);
    }
    if (Object* o = objToDrag.get()) o->set_local_position({-noviOffset.x, 0.0f, 0.0f});
}

// ---- tool button 2 -------------------------------------------------------------------------

void gizmoShotgunTest::ReloadBackReflect() {
    if (LongGunStoppages::opening(*this)) return;  // malfunctions: a drill's stroke
    if (auto* a = repetA.get()) a->set_enabled(false);
    auto& own = shared<gizmoShotgunTest>();
    // The round's state is kept in the swipe action's shared block, the same one
    // DragObject::tube_has_room reads, while MaxLeftPos is this class's own.
    auto& g = app().shared<gizmoShotgun>();
    if (auto* p = relAnim.get()) p->play(kBack);
    if (own.OnceReloaded && count() > 0) cev(true);
    rig::one_shot(aud, Gun_Reload_Back);
    lg::tilt(app(), 0.88f, 0.016f);
    if (count() > 0) g.reloaded = true;
    if (Transp) gizmoShotgun::tube_sprites(*this, count());
    // Has to come before OnceReloaded is set below, otherwise the round fed by this very stroke
    // would count as already chambered and be thrown out.
    if (count() > 0 && g.OnceReloaded && gatling && !own.MaxLeftPos)
        start_routine("WaitReload", WaitReload());
    auto& t = app().shared<shotguntrigger>();
    if (t.Shooted) {
        start_routine("CaureAnim", CaureAnim());
        // One shot leaves one case, so the flag is used up by the first opening.
        t.Shooted = false;
    }
    if (count() > 0 && g.reloaded) g.OnceReloaded = true;
    LongGunStoppages::opened(*this);  // malfunctions: one drawn for the last shot holds now
}

void gizmoShotgunTest::ReloadFwdReflect() {
    if (LongGunStoppages::closing(*this)) return;  // malfunctions: the action will not close
    auto& own = shared<gizmoShotgunTest>();
    if (auto* p = relAnim.get()) p->play(kFwd);
    rig::one_shot(aud, Gun_Reload_Fwd);
    own.MaxLeftPos = false;
    app().shared<gizmoShotgun>().reloaded = false;
    lg::tilt(app(), 0.0f, 0.055f);
    // Lets the next opening eject again; WaitReload does nothing while this is set.
    metakOut = false;
    app().shared<mguntrigger>().zadnjiMetak = false;
    if (count() > 0) cev(true);
}

void gizmoShotgunTest::ReloadBack() {
    if (!enabled()) return;
    NaKlik = true;
    auto& own = shared<gizmoShotgunTest>();
    if (!sacmara) {
        const auto& m = app().shared<mguntrigger>();
        if (m.zadnjiMetak)
            object()->set_local_position(m.BoltPos * 1.07f);
        else
            ReloadBackReflect();
    } else if (own.MaxLeftPos) {
        ReloadFwdReflect();
    } else {
        ReloadBackReflect();
        // Set only after the stroke, which reads it to decide on ejecting. The next press then
        // finds it set and closes.
        own.MaxLeftPos = true;
    }
}

void gizmoShotgunTest::ReloadFwd() {
    if (!enabled()) return;
    NaKlik = false;
    // Under sacmara a release closes only an action that is still marked as held back.
    if (!(sacmara && !shared<gizmoShotgunTest>().MaxLeftPos)) ReloadFwdReflect();
}

// ---- timed routines ------------------------------------------------------------------------

Routine gizmoShotgunTest::WaitReload() {
    // After the wait the chamber may already have been emptied, so metakOut is tested only then.
    // Setting it at once keeps a second routine from lowering the count again.
    co_await seconds(0.125f);
    if (!metakOut) {
        metakOut = true;
        start_routine("MeciAnim", MeciAnim());
        start_routine(RoundLanding());
        if (!rig::shell(app()).unlimited_ammo()) {
            auto& n = app().shared<bulletsNo>().Bullets;
            // The count does not go below zero.
            if (n > 0) --n;
        }
    }
}

Routine gizmoShotgunTest::MeciAnim() {
    co_await seconds(0.01f);
    lg::emit(MetakEff, 1);
    cev(false);
    lg::set_drawn(find(gizmoShotgun::kCaseSprite), false);
    if (count() == 0) {
        auto& own = shared<gizmoShotgunTest>();
        own.reloaded = own.OnceReloaded = false;
    }
    co_await seconds(0.05f);
}

// The case and the smoke appear after 0.19 s, and the sound of the landing follows a second later.
Routine gizmoShotgunTest::CaureAnim() {
    co_await seconds(0.19f);
    cev(false);
    lg::set_drawn(find(gizmoShotgun::kCaseSprite), false);
    lg::emit(CauraEff, 1);
    lg::emit(SmokeC, 5);
    metakOut = true;
    co_await seconds(1.0f);
    rig::one_shot_at(aud, Shell_Fall, 0.5f);
}

Routine gizmoShotgunTest::RoundLanding() {
    co_await seconds(0.8f);
    rig::one_shot_at(aud, Bull_Fall, 0.5f);
}

// ---- the toggle between the two levers -----------------------------------------------------

void leverActionToggle::describe(ClassBuilder<leverActionToggle>& c) {
    GR_FIELDS(c, action, markSwipe, markRotary, click, rotary);
    GR_HANDLERS(c, TouchBegan);
    c.finds(gizmoShotgun::kLever);
    c.plays_state(gizmoShotgun::kLever, kLeverIdle);
}

// Sets both components from the one rotary flag, so they cannot start enabled together whatever
// the scene had.
void leverActionToggle::start() {
    if (Object* a = action.get()) {
        if (auto* s = a->get<gizmoShotgun>()) s->set_enabled(!rotary);
        if (auto* r = a->get<gizmoShotgunTest>()) r->set_enabled(rotary);
    }
    show();
}

void leverActionToggle::show() {
    lg::set_drawn(markSwipe, !rotary);
    lg::set_drawn(markRotary, rotary);
}

void leverActionToggle::TouchBegan() {
    Object* a = action.get();
    if (!a) return;
    auto* swipe = a->get<gizmoShotgun>();
    auto* rot = a->get<gizmoShotgunTest>();
    // The switch needs both actions on the object; with one missing, nothing changes and no click
    // is heard.
    if (!swipe || !rot) return;
    // The lever goes home before the other action takes it over, and an action left open by a
    // held tool button closes, so that the other action does not start with a round being fed.
    if (swipe->enabled()) swipe->ReloadFwdReflect();
    // The rotary action has no guard of its own against closing twice, so the shared flag is asked
    // first. The swiped one returns by itself when already closed.
    if (rot->enabled() && app().shared<gizmoShotgun>().reloaded) rot->ReloadFwdReflect();
    // Takes away any turn the rotary lever has left, since the swiped action does not set the
    // rotation itself.
    a->set_local_euler({0.0f, 0.0f, 0.0f});
    if (Object* lever = rig::find_descendant(a, gizmoShotgun::kLever))
        lg::play_state(lever, kLeverIdle);
    // Flipped only after the closing strokes above, which must run on the action that was in use.
    rotary = !rotary;
    swipe->set_enabled(!rotary);
    rot->set_enabled(rotary);
    rig::one_shot(object()->get<AudioSource>(), click);
    show();
}

// ---- the bolt follows the lever ------------------------------------------------------------

void LeverLink::describe(ClassBuilder<LeverLink>& c) {
    GR_FIELDS(c, lever, leverChild, maxAngle, travel);
}

// Adds the turns of the lever and its child and moves this object by the matching share of travel.
// With maxAngle 60, turns of 20 and 10 give half, so a travel of -1 puts it at -0.5.
void LeverLink::late_update() {
    auto signed_z = [](const Ref<Object>& o) {
        // An unset reference counts as no turn, so the link also works with just one of the two.
        if (!o) return 0.0f;
        float z = std::fmod(o->local_euler().z, 360.0f);
        // Brings the angle into -180 to 180, so that 350 counts as -10 and not as a nearly
        // complete turn.
        if (z > 180.0f) z -= 360.0f;
        if (z < -180.0f) z += 360.0f;
        return z;
    };
    const float a = signed_z(lever) + signed_z(leverChild);
    // The clamp stops the part at either end when the lever goes further. A maxAngle of zero would
    // divide by zero and leaves the part at its start; a negative one works for a lever that turns
    // the other way.
    const float k = maxAngle != 0.0f ? glm::clamp(a / maxAngle, 0.0f, 1.0f) : 0.0f;
    object()->set_local_position({travel * k, 0.0f, 0.0f});
}

}  // namespace gr
