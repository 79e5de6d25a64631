/*
 * Finds the rain piece shortly after the part is enabled, hangs it on SplitGO2 and then shows or
 * hides SplitGO by a setting. Separately, StartShake puts the shake animation into its idle state
 * after 0.2 s.
 */
#include "weapons/revolver/gunshake.h"

#include "rig/shell_view.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void gunshake::describe(ClassBuilder<gunshake>& c) {
    GR_FIELDS(c, SplitGO, SplitGO2);
    GR_HANDLERS(c, BarrelRainOn, BarrelRainOff, StartShake);
    // The names the code below looks up, for the asset check.
    c.finds_in_scene("BureRain");
}

void gunshake::on_enable() {
    start_routine("NadjiRain", NadjiRain());
}

void gunshake::start() {
    animeshake = Ref<AnimController>(object()->get<AnimController>());
    if (Object* b = find("BureRain")) BureRain = Ref<Object>(b);
}

Routine gunshake::NadjiRain() {
    co_await seconds(0.05f);
    if (Object* b = find("BureRain")) {
        BureRain = Ref<Object>(b);
        if (SplitGO2) {
            b->set_parent(SplitGO2.get());
            // The negative x scale mirrors the piece within its new parent.
            b->set_local_scale({-1, 1, 1});
        }
    }
    co_await seconds(0.05f);
    // Read once per enabling, so this routine does not follow a later change of the setting.
    const bool rain = rig::shell(app()).switch_on(10);
    if (Object* sp = SplitGO.get()) sp->set_active(rain);
}

Routine gunshake::gunshakewait() {
    co_await seconds(0.2f);
    rev::play_state(animeshake, "iddlegun");
}

}  // namespace gr
