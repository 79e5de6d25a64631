/*
 * Turns the weapon between lying and upright and keeps the rain effect in the matching pose. Tap
 * and tool button both end in turn(), which asks the flask, the rod and the ball for their state
 * before it moves anything. The class-wide musketRot changes as soon as a turn begins, not when
 * its animation ends, and the other loading parts go by it.
 */
#include "weapons/muzzleloader/rifleRotate.h"
#include "weapons/muzzleloader/stoppages.h"

#include "rig/parts.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/sipkaFlint.h"

namespace gr {

void rifleRotate::describe(ClassBuilder<rifleRotate>& c) {
    GR_FIELDS(c, rifleSrc, rotate, rotateInverse, duelmark);
    GR_HANDLERS(c, TouchBegan, ReloadBack, ReloadFwd);
    c.finds_in_scene(kRainGO);
    c.finds(kFlask);
    c.sends(kFlask, "PozHelp");
    c.plays_state(kBody, kRifleRotate);
    c.plays_state(kBody, kRifleBack);
}

void rifleRotate::on_enable() {
    if (!RainGO) RainGO = Ref<Object>(find(kRainGO));
    start_routine("restore", restore());
}

void rifleRotate::start() {
    shared<rifleRotate>().musketRot = false;
    if (!RainGO) RainGO = Ref<Object>(find(kRainGO));
    rain_pose(false);
}

Routine rifleRotate::restore() {
    // The flag is read only after the wait, so the pose follows whatever value the rest of the
    // frame left in it.
    co_await end_of_frame();
    rain_pose(shared<rifleRotate>().musketRot);
}

void rifleRotate::rain_pose(bool upright) {
    Object* rain = RainGO.get();
    if (!rain) return;
    struct Pose {
        glm::vec3 euler, pos;
    };
    // [upright][pistol][wide]
    static const Pose poses[2][2][2] = {
        {{{{0, 18.7f, 0}, {4.77f, -0.53f, -6.3f}}, {{0, 38.2f, 0}, {3.2f, -0.89f, -16.9f}}},
         {{{0, 15, 0}, {4.25f, -0.04f, -6.38f}}, {{0.3f, 330, 0}, {-1.78f, -0.02f, -15.46f}}}},
        {{{{0, 0, 87}, {5.88f, -9.64f, -10}}, {{275, 90, 180}, {3.18f, -4.24f, -25}}},
         {{{11.45f, 0, 90.4f}, {5.78f, -12, -10}}, {{270, 270, 0}, {2.22f, -3.59f, -25}}}}};
    // A lying musket on a wide screen takes poses[0][0][1], that is 38.2 degrees about y; an
    // upright pistol on a narrow one takes poses[1][1][0].
    const Pose& p = poses[upright ? 1 : 0][duelmark ? 1 : 0][mz::wide(app()) ? 1 : 0];
    rain->set_local_euler(p.euler);
    rain->set_local_position(p.pos);
}

void rifleRotate::TouchBegan() {
    turn();
}

void rifleRotate::ReloadBack() {
    turn();
}

void rifleRotate::turn() {
    if (MuzzleStoppages::turn_refused(*this)) return;  // malfunctions: kept on target
    if (app().shared<DragBarut>().animRun) return;
    auto& s = shared<rifleRotate>();
    auto* src = rifleSrc.get();
    if (s.musketRot) {
        if (app().shared<sipkaFlint>().animRun) return;
        // A ball that is in but not rammed keeps the weapon upright, and the flask is asked to
        // show the next step instead. Powder alone does not hold it.
        if (app().shared<DragBall>().zrnoIn && !app().shared<sipkaFlint>().rodRammed) {
            send_message(find(kFlask), "PozHelp", {}, false);
            return;
        }
        rig::play_state(object(), kRifleBack);
        rig::one_shot(src, rotateInverse);
        s.musketRot = false;
        start_routine("lying", lying_later());
    } else {
        rig::play_state(object(), kRifleRotate);
        rig::one_shot(src, rotate);
        s.musketRot = true;
        // A lying_later() still waiting from a turn back just before would otherwise put the rain
        // in the lying pose under an upright weapon.
        stop_routine("lying");
        rain_pose(true);
    }
}

Routine rifleRotate::lying_later() {
    co_await seconds(mz::wide(app()) ? 0.3f : 0.22f);
    rain_pose(false);
}

}  // namespace gr
