/*
 * Runs the ramming rod: a touch starts one timed stroke, and the stroke counts as ramming only if
 * powder and ball are both in. The class-wide animRun spans the whole stroke and keeps rifleRotate
 * from turning the weapon back meanwhile, while rodRammed is what later lets it turn with a ball
 * in.
 */
#include "weapons/muzzleloader/sipkaFlint.h"

#include "platform/core/volumes.h"
#include "rig/parts.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/charge.h"
#include "weapons/muzzleloader/rifleRotate.h"

namespace gr {

void sipkaFlint::describe(ClassBuilder<sipkaFlint>& c) {
    GR_FIELDS(c, sipkaOdvojena, uprightArea, rodAudio, izvlacenje, prvoNab, nabijanje, uvlacenje,
              cekaj);
    GR_HANDLERS(c, TouchBegan, TouchEnded);
    c.finds(kMuzzleBall);
    c.finds(kFlask);
    c.sends(kFlask, "PozHelp");
    c.plays_state(kRod, kIdle);
    c.plays_state(kRod, kAct);
}

void sipkaFlint::on_enable() {
    // A flag left set by an unfinished stroke would refuse each further touch and block the turn
    // back.
    shared<sipkaFlint>().animRun = false;
    rig::play_state(object(), kIdle);
    Zrno = Ref<Object>(find(kMuzzleBall));
}

void sipkaFlint::start() {
    auto& s = shared<sipkaFlint>();
    s.rodRammed = s.prstDole = s.animRun = false;
    if (!rodAudio) rodAudio = Ref<AudioSource>(object()->get<AudioSource>());
    if (auto* v = object()->get<TouchVolume>()) lyingArea_ = v->size;
}

void sipkaFlint::update() {
    auto* v = object()->get<TouchVolume>();
    // A zero uprightArea means the weapon has one touch size for both positions.
    if (!v || uprightArea == glm::vec2(0.0f)) return;
    const glm::vec2 want = app().shared<rifleRotate>().musketRot ? uprightArea : lyingArea_;
    if (v->size == want) return;
    v->size = want;
    // The volume system is told only when the size has really changed, not on each frame.
    app().volumes().moved(*object());
}

void sipkaFlint::sound(const SoundRef& s) {
    rig::one_shot(rodAudio, s);
}

void sipkaFlint::TouchBegan() {
    auto& s = shared<sipkaFlint>();
    s.prstDole = true;
    if (s.animRun || app().shared<DragBarut>().animRun || app().shared<DragBall>().animRun) {
        sound(cekaj);
        return;
    }
    // A loose rod works only on the upright weapon; a rod the weapon carries passes this test in
    // either position.
    if (sipkaOdvojena && !app().shared<rifleRotate>().musketRot) {
        sound(cekaj);
        rig::play_state(object(), kIdle);
        send_message(find(kFlask), "PozHelp", {}, false);
        return;
    }
    rig::play_state(object(), kAct);
    // Set at the start of the stroke, so ramming() can already tell whether to hide the ball.
    // Without powder or ball the rod still moves, but the flag is left as it was.
    if (app().shared<DragBarut>().powdered && app().shared<DragBall>().zrnoIn) s.rodRammed = true;
    s.animRun = true;
    start_routine("ramming", ramming());
}

void sipkaFlint::TouchEnded() {
    shared<sipkaFlint>().prstDole = false;
}

Routine sipkaFlint::ramming() {
    auto& s = shared<sipkaFlint>();
    sound(izvlacenje);
    co_await seconds(0.5f);
    if (s.rodRammed) mz::drawn_tree(Zrno.get(), false);
    co_await seconds(0.15f);
    sound(sipkaOdvojena ? prvoNab : nabijanje);
    co_await seconds(0.38f);
    sound(nabijanje);
    co_await seconds(0.4f);
    sound(nabijanje);
    // The loose rod gets a fourth knock and takes 2.13 s in all; the carried one has three and
    // takes 2.08 s.
    if (sipkaOdvojena) {
        co_await seconds(0.4f);
        sound(nabijanje);
        co_await seconds(0.3f);
    } else {
        co_await seconds(0.65f);
    }
    sound(uvlacenje);
    s.animRun = false;
}

}  // namespace gr
