/*
 * Drives two weapon effects: a timed nudge of the shared tilt targets, and muzzle particles with
 * shot feedback.
 */
#include "rig/effects.h"

#include "platform/core/particles.h"
#include "rig/parts.h"
#include "rig/shakeRotate.h"
#include "rig/shell_view.h"

namespace gr::rig {

Routine seat_shake(App& app, float delay) {
    auto& sh = app.shared<shakeRotate>();
    co_await seconds(delay);
    // The tilt heads for -1 degree at 9% of the remaining way per frame, then returns faster, at
    // 20%.
    sh.rotate = -1.0f;
    sh.rotateFloat = 0.09f;
    co_await seconds(0.13f);
    sh.rotate = 0.0f;
    sh.rotateFloat = 0.2f;
}

void muzzle_effect(Behaviour& part, std::string_view fx) {
    Object* parent = part.object()->parent();
    Object* effect = parent ? parent->find_child(fx) : nullptr;
    if (auto* ps = effect ? effect->get<ParticleSystem>() : nullptr)
        ps->play();
    else
        warn_once(part.app(), std::string(part.type_name()) + "/" + std::string(fx),
                  part.type_name() + " on \"" + part.object()->name() +
                      "\" has no muzzle effect \"" + std::string(fx) + "\" beside it");
    // Reached after the warning too, so a missing effect still gives feedback.
    shell(part.app()).shot_feedback();
}

}  // namespace gr::rig
