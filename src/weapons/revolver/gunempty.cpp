/*
 * Handles the touch that empties the revolver: it checks that emptying is allowed, raises
 * guncontrol's emptytrig, and plays the animations, rain poses and falling sounds around it. The
 * chambers themselves are cleared by guncontrol while gunwait times the sequence, lowers the
 * request and finally frees animRun for the next touch. Single action empties just the chamber at
 * the gate; other revolvers empty the whole cylinder and run shellwait and bulletwait for the
 * sounds.
 */
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/stoppages.h"

#include "platform/core/camera.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/revolver/DragObjRev.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void gunempty::describe(ClassBuilder<gunempty>& c) {
    GR_FIELDS(c, EjectingRodClip, Puni, Prazni, NijeSpusten, gunobj, emptyobj, Serpa, SingleShot);
    GR_HANDLERS(c, TouchBegan, ReloadBack, ReloadFwd, TouchEnded);
    // The names the code below looks up, for the asset check.
    c.finds_in_scene("RainGO")
        .plays_clip("IglaBurence", "extractShell", [](const gunempty& g) { return g.SingleShot; })
        .sends("skripta", "PozHelp");
}

void gunempty::on_enable() {
    RainGO = Ref<Object>(find("RainGO"));
}

void gunempty::start() {
    if (!RainGO) RainGO = Ref<Object>(find("RainGO"));
    anime = Ref<AnimController>(gunobj ? gunobj->get<AnimController>() : nullptr);
    anime2 = Ref<AnimController>(emptyobj ? emptyobj->get<AnimController>() : nullptr);
    animRun = false;
    // A finger or an emptying of the last weapon shown must not carry over to this one.
    shared<gunempty>() = Shared{};
    rev::name_source(Prazni, "Prazni");
    rev::name_source(NijeSpusten, "NijeSpusten");
}

AudioSource* gunempty::own_source() const {
    return object()->get<AudioSource>();
}

// Single action has to be at half cock; otherwise the touch gives the refusal sound and asks
// guncontrol for a hint.
void gunempty::TouchBegan() {
    shared<gunempty>().prstDole = true;
    if (!SingleShot || app().shared<backtriger>().halfcock) {
        PrazniAnim();
    } else {
        rev::play(NijeSpusten);
        send_message(find("skripta"), "PozHelp", {}, false);
    }
}

void gunempty::ReloadFwd() {
    shared<gunempty>().prstDole = false;
}
// Lowers only the finger flag; an ejection already running carries on to its end.
void gunempty::TouchEnded() {
    shared<gunempty>().prstDole = false;
}

// Picks the kind in the same order as guncontrol's place_rain, so both pose the holder for the
// same weapon.
void gunempty::place_rain(bool starting) {
    if (!RainGO) return;
    const Camera* cam = app().main_camera();
    const bool wide = rev::wide_screen(cam ? cam->aspect() : 16.0f / 9.0f);
    const RainKind kind = Serpa ? RainKind::serpa : SingleShot ? RainKind::single : RainKind::other;
    apply_rain_pose(
        RainGO.get(),
        rain_pose(starting ? RainMoment::eject_start : RainMoment::eject_end, kind, wide));
}

namespace {
// Whether the flare pistol's cartridge is being inserted; that family registers its class
// under this name when it is linked in.
bool flare_insert_running(App& app) {
    // Looking the class up by name avoids depending on its header; when it is not registered, no
    // insertion can be running.
    const ClassInfo* ci = app.registry().by_name("DragObject");
    if (!ci || !ci->shared) return false;
    for (const auto& f : ci->shared_fields) {
        if (f.name != "animRun") continue;
        // Saving a field needs a context that handles references. A boolean holds none, so both
        // answers can be null.
        struct Plain : FieldSaveCtx {
            json object(const Object*) override { return nullptr; }
            json component(const Component*) override { return nullptr; }
        } ctx;
        const json v = f.save(ci->shared.get(), ctx);
        return v.is_boolean() && v.get<bool>();
    }
    return false;
}
}  // namespace

// Needs locktrig up, the very condition that makes metakminus refuse a shot. A running ejection or
// a pending insertion refuses the touch with a sound and changes nothing.
void gunempty::PrazniAnim() {
    auto& g = app().shared<guncontrol>();
    // A round still on its way into the cylinder is not pushed out with the rest.
    if (!app().shared<lockSC>().locktrig || animRun || app().shared<DragObjRev>().animRun ||
        g.metakplustrig || g.moontrig || flare_insert_running(app())) {
        rev::play(NijeSpusten);
        return;
    }
    g.emptytrig = true;
    animRun = true;
    shared<gunempty>().ejecting = true;
    place_rain(true);
    rev::play_state(anime, "gunanime");
    rig::shell(app()).flush_settings();
    rig::one_shot(own_source(), EjectingRodClip);
    start_routine("gunwait", gunwait());
    if (!SingleShot) {
        rev::play_state(anime2, "emptyanim");
        start_routine("shellwait", shellwait());
        start_routine("bulletwait", bulletwait());
    } else {
        rev::play_clip(find("IglaBurence"), "extractShell");
        // Read before guncontrol has served the request, so the state still shows what is about to
        // fall; an empty chamber gets no falling animation.
        const int k = rev::chamber_at_gate(g.metakid);
        if (k != 0 && g.state(k) != 0) rev::play_state(anime2, "emptyanim");
    }
}

// Single action finishes after about 0.72 s, the others after about 1.52 s.
Routine gunempty::gunwait() {
    auto& g = app().shared<guncontrol>();
    co_await seconds(0.22f);
    // Has to be lowered here, because guncontrol restarts its emptying routine in each update
    // while the flag is up.
    g.emptytrig = false;
    co_await seconds(0.1f);
    if (!SingleShot) rig::one_shot(own_source(), EjectingRodClip);
    co_await seconds(SingleShot ? 0.2f : 0.5f);
    place_rain(false);
    co_await seconds(SingleShot ? 0.2f : 0.5f);
    rev::play_state(anime, "gunanime stop");
    auto& s = shared<gunempty>();
    if (SingleShot) {
        const int k = rev::chamber_at_gate(g.metakid);
        if (k != 0 && g.state(k) != 0) rev::play_state(anime2, "emptyanim");
    } else {
        rev::play_state(anime2, "emptyanim");
        g.metakint = 0;
    }
    // shellwait and bulletwait add to these totals, so they must be back at 0 before the next
    // ejection.
    s.brojac = 0;
    s.brojac2 = 0;
    if (SingleShot) {
        rev::play_state(anime2, "emptystop");
        animRun = false;
        s.ejecting = false;
        co_return;
    }
    co_await seconds(0.15f);
    rev::play_state(anime2, "emptystop");
    co_await seconds(0.05f);
    animRun = false;
    s.ejecting = false;
}

// Counts before its first wait, while the states are still set. With 4 spent and 2 live, brojac is
// 4 and the cases sound at about 0.52, 0.67, 0.82 and 0.97 s.
Routine gunempty::shellwait() {
    auto& s = shared<gunempty>();
    const auto& g = app().shared<guncontrol>();
    // malfunctions: a struck round falls as the round it still is
    for (int k = 1; k <= 6; ++k)
        if (g.state(k) == 2 && !RevolverStoppages::struck(app(), k)) s.brojac += 1;
    co_await seconds(0.37f);
    const int n = s.brojac;
    for (int i = 0; i < n; ++i) {
        co_await seconds(0.15f);
        rev::play(Prazni);
    }
}

// Takes the live and struck rounds that shellwait leaves out, so each occupied chamber makes one
// sound.
Routine gunempty::bulletwait() {
    auto& s = shared<gunempty>();
    const auto& g = app().shared<guncontrol>();
    for (int k = 1; k <= 6; ++k)
        if (g.state(k) == 1 || (g.state(k) == 2 && RevolverStoppages::struck(app(), k)))
            s.brojac2 += 1;
    co_await seconds(0.25f);
    const int n = s.brojac2;
    for (int i = 0; i < n; ++i) {
        co_await seconds(0.15f);
        rig::one_shot(own_source(), Puni);
    }
}

}  // namespace gr
