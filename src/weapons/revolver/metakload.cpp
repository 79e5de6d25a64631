/*
 * Plays the loading of one cartridge: a tap hides the icon, shows the moving cartridge and raises
 * metakplustrig for one second. While that flag is up, the ejector and the moon clip refuse to
 * start.
 */
#include "weapons/revolver/metakload.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"
#include "rig/shakeRotate.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void metakload::describe(ClassBuilder<metakload>& c) {
    GR_FIELDS(c, metakobj);
    GR_HANDLERS(c, TouchBegan);
}

void metakload::start() {
    anime = Ref<AnimController>(metakobj ? metakobj->get<AnimController>() : nullptr);
    rev::set_drawn(metakobj, false);
    rev::set_drawn(object(), true);
}

void metakload::TouchBegan() {
    auto& g = app().shared<guncontrol>();
    // Refused during a moon-clip load, with a full cylinder, with the latch closed or during an
    // emptying.
    if (g.moontrig || g.metakint == g.bulletnumber || !app().shared<lockSC>().locktrig ||
        app().shared<gunempty>().ejecting)
        return;
    g.metakplustrig = true;
    rev::set_drawn(object(), false);
    // A repeated tap restarts the full second; the earlier routine would otherwise hide the
    // cartridge and lower the flag too soon.
    stop_routine("metakwait");
    rev::play_state(anime, "metakload");
    rev::set_drawn(metakobj, true);
    start_routine("metakwait", metakwait());
}

Routine metakload::metakwait() {
    co_await seconds(1.0f);
    rev::set_drawn(metakobj, false);
    rev::play_state(anime, "iddle");
    rev::set_drawn(object(), true);
    app().shared<guncontrol>().metakplustrig = false;
}

}  // namespace gr
