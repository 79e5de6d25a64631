/*
 * Fills the whole cylinder from one tap, in two stages. TouchBegan raises moontrig and sets the
 * round count to full at once; moonwait, started separately through StartMoonwait, plays the
 * motion, then lowers the flag and brings the icon back.
 */
#include "weapons/revolver/moon.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"
#include "rig/shakeRotate.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void moon::describe(ClassBuilder<moon>& c) {
    GR_FIELDS(c, moonobj);
    GR_HANDLERS(c, TouchBegan, StartMoonwait, StartShake);
}

void moon::start() {
    anime = Ref<AnimController>(moonobj ? moonobj->get<AnimController>() : nullptr);
    rev::set_drawn(moonobj, false);
    rev::set_drawn(object(), true);
}

void moon::TouchBegan() {
    auto& g = app().shared<guncontrol>();
    // One counted round is enough to refuse the clip, as are a cartridge on its way in, a closed
    // latch or a running emptying.
    if (g.metakplustrig || !app().shared<lockSC>().locktrig || g.metakint > 0 ||
        app().shared<gunempty>().ejecting)
        return;
    rev::set_drawn(object(), false);
    rev::set_drawn(moonobj, true);
    g.moontrig = true;
    g.metakint = g.bulletnumber;
}

Routine moon::moonwait() {
    rev::play_state(anime, "moonload");
    co_await seconds(0.99f);
    rev::set_drawn(moonobj, false);
    rev::play_state(anime, "mooniddle");
    app().shared<guncontrol>().moontrig = false;
    rev::set_drawn(object(), true);
}

Routine moon::Shake() {
    return rev::seat_shake(app(), 1.0f);
}

}  // namespace gr
