/*
 * Gathers the flags that the separate loading parts keep class-wide into one Charge value and
 * picks hint spots from it; loading_spot() works on that value alone and reads no app state. The
 * rest are small helpers the parts share, and those that switch, move or hide an object do nothing
 * when it is null.
 */
#include "weapons/muzzleloader/charge.h"

#include "platform/core/anim.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "rig/hint.h"
#include "rig/loose_part.h"
#include "rig/parts.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/sipkaFlint.h"

namespace gr::mz {

Charge charge(App& app) {
    Charge c;
    c.upright = app.shared<rifleRotate>().musketRot;
    c.powder = app.shared<DragBarut>().powdered;
    c.ball = app.shared<DragBall>().zrnoIn;
    c.rammed = app.shared<sipkaFlint>().rodRammed;
    c.cap = app.shared<DragCap>().capOn;
    return c;
}

Spot loading_spot(const Charge& c, bool for_ball) {
    // Each test relies on the ones before it, so the first missing step decides. Upright with
    // powder in and no ball, the ball's table gives cev and the flask's gives posNapunjen.
    if (c.upright) {
        if (!c.powder) return for_ball ? Spot::napunjen : Spot::cev;
        if (!c.ball) return for_ball ? Spot::cev : Spot::posNapunjen;
        if (!c.rammed) return Spot::ispraviPusku;
        return Spot::sveZavrseno;
    }
    if (!c.powder) {
        if (c.ball) return Spot::stay;
        return for_ball ? Spot::posBarut : Spot::positionRot;
    }
    if (!c.ball) {
        if (for_ball) return Spot::posBarut;
        return (!c.rammed && !c.cap) ? Spot::positionRot : Spot::stay;
    }
    if (!c.rammed) return c.cap ? Spot::stay : Spot::sipkaVodoravno;
    return c.cap ? Spot::trigPos : Spot::posCap;
}

void show_rounds(App& app, int n) {
    app.shared<bulletsNo>().Bullets = n;
    if (Object* t = app.scene().find(bulletsNo::kText)) set_text(t, std::to_string(n) + "/1");
}

bool wide(App& app) {
    const Camera* cam = app.main_camera();
    // Without a main camera 16:9 is assumed, about 1.78 and so wide; 4:3, about 1.33, is not.
    return static_cast<double>(cam ? cam->aspect() : 16.0f / 9.0f) >= 1.55;
}

void controller_on(Object* o, bool on) {
    if (!o) return;
    if (auto* a = o->get<AnimController>()) a->set_enabled(on);
}

void volume_on(Object* o, bool on) {
    if (!o) return;
    if (auto* v = o->get<TouchVolume>()) v->set_enabled(on);
}

void follow_pointer(App& app, Object* o, float distance) {
    if (!o) return;
    // A running controller could write its own pose over the position set next.
    controller_on(o, false);
    rig::follow_pointer(app, o, distance - rig::kCarryLift);
}

void drawn_tree(Object* o, bool on) {
    if (!o) return;
    rig::set_drawn(o, on);
    for (Object* c : o->children()) drawn_tree(c, on);
}

void place_hint(App& app, Object* at, std::optional<glm::vec2> spot) {
    Object* m = rig::spawn_hint(app, at, rig::kHintMarker, spot.value_or(glm::vec2(0.0f)));
    // With no spot the marker is spawned at zero first and then given the parent's local position.
    if (m && !spot) m->set_position(at->local_position());
}

}  // namespace gr::mz
