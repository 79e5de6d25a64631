/*
 * Loads a cartridge or a moon clip into the revolver, either dropped on the cylinder or sent by a
 * tool button. Both ways check the lock and the room, then meet in UbaciMetak() and
 * BulletInBarrel(), which start parallel routines for the clip, the sound, the shake and the
 * request flags in guncontrol. Dragged items use short timings and button loads longer ones. The
 * shared animRun flag keeps a second insert out until the first has finished, and refusals go
 * through NeIdeAnim().
 */
#include "weapons/revolver/DragObjRev.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/metakload.h"
#include "weapons/revolver/moon.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"
#include "rig/parts.h"
#include "rig/shakeRotate.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void DragObjRev::describe(ClassBuilder<DragObjRev>& c) {
    GR_FIELDS(c, single, moon, singleShot, distance, pickingBullet, grenadeIn, PatronOff);
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded, DodajMetak, DodajMoon, PrstGore,
                IdleAnimMetak);
    // The names the code below looks up, for the asset check.
    c.finds("metakdummy")
        .plays_clip("metakdummy", "metakIdle")
        .finds("Clip moon_0", [](const DragObjRev& d) { return !d.singleShot; })
        .plays_clip("Clip moon_0", "mooniddle", [](const DragObjRev& d) { return !d.singleShot; })
        .sends("barel3d", "ProveriMesto")
        .sends("skripta", "PozHelp");
}

// animRun has to be cleared here: if it stayed set, BulletInBarrel() would return at once and
// nothing could be loaded.
void DragObjRev::on_enable() {
    shared<DragObjRev>().animRun = false;
    isDragged = false;
    MoonGO = Ref<Object>(find("Clip moon_0"));
    MetakGO = Ref<Object>(find("metakdummy"));
    moonAnim = Ref<ClipPlayer>(MoonGO ? MoonGO->get<ClipPlayer>() : nullptr);
    metakAnim = Ref<ClipPlayer>(MetakGO ? MetakGO->get<ClipPlayer>() : nullptr);
    if (auto* p = metakAnim.get()) p->play("metakIdle");
    if (!singleShot)
        if (auto* p = moonAnim.get()) p->play("mooniddle");
}

void DragObjRev::start() {
    entered = false;
    isDragged = false;
    const Camera* cam = app().main_camera();
    // The offset depends on the screen shape: 16:9 is about 1.78 and gives 4.5, 4:3 is about 1.33
    // and gives 3.4. Without a camera 16:9 is assumed.
    OduzmiDistanceOnDrag = (cam ? cam->aspect() : 16.0f / 9.0f) > 1.5f ? 4.5f : 3.4f;
    auto& s = shared<DragObjRev>();
    s.animRun = s.grIn = s.prstDole = false;
    grA = Ref<AudioSource>(object()->get<AudioSource>());
}

void DragObjRev::TouchBegan() {
    auto& s = shared<DragObjRev>();
    if (!s.grIn)
        if (auto* a = object()->get<AnimController>()) a->set_enabled(false);
    s.prstDole = true;
    if (auto* a = grA.get()) {
        // The same source is left at 1.25 or 0.8 by the refusal and drop sounds, so the pitch is
        // reset first.
        a->set_pitch(1.0f);
        a->play_one_shot(pickingBullet);
    }
}

void DragObjRev::TouchDragged() {
    isDragged = true;
    rig::follow_pointer(app(), object(), distance - OduzmiDistanceOnDrag);
    shared<DragObjRev>().prstDole = true;
}

void DragObjRev::on_volume_enter(TouchVolume& other) {
    if (other.volume_tag() == rig::kChamberTag) entered = true;
}

// Only leaving the cylinder counts: a cartridge dragged across the trigger on its way in must
// not forget that it has reached the cylinder when it leaves the trigger behind.
void DragObjRev::on_volume_exit(TouchVolume& other) {
    if (other.volume_tag() == rig::kChamberTag) entered = false;
}

// A drop counts only inside the cylinder's volume and with locktrig set. A single round needs a
// count below 6, so it is accepted at 5 and refused at 6; a moon clip needs an empty cylinder, as
// it fills the whole count at once.
void DragObjRev::TouchEnded() {
    shared<DragObjRev>().prstDole = false;
    send_message(find("barel3d"), "ProveriMesto", {}, false);
    const auto& g = app().shared<guncontrol>();
    if (!entered || !app().shared<lockSC>().locktrig) return NeIdeAnim();
    if ((single && g.metakint < 6) || (moon && g.metakint <= 0))
        UbaciMetak();
    else
        NeIdeAnim();
}

void DragObjRev::DodajMetak() {
    auto& s = shared<DragObjRev>();
    s.prstDole = true;
    if (!app().shared<lockSC>().locktrig) return NeIdeAnim();
    if (s.animRun || app().shared<guncontrol>().metakint > 5) return NeIdeAnim();
    UbaciMetak();
}

void DragObjRev::DodajMoon() {
    shared<DragObjRev>().prstDole = true;
    if (app().shared<lockSC>().locktrig && app().shared<guncontrol>().metakint <= 0)
        UbaciMetak();
    else
        NeIdeAnim();
}

void DragObjRev::PrstGore() {
    shared<DragObjRev>().prstDole = false;
}

void DragObjRev::IdleAnimMetak() {
    if (auto* p = metakAnim.get()) p->stop();
    if (auto* a = grA.get()) {
        a->set_pitch(1.25f);
        a->play_one_shot(PatronOff);
    }
}

void DragObjRev::UbaciMetak() {
    // Rounds falling out of the cylinder and a round going in cannot share it.
    if (app().shared<gunempty>().ejecting) return NeIdeAnim();
    if (!singleShot) {
        BulletInBarrel();
        return;
    }
    const auto& g = app().shared<guncontrol>();
    // A single-action revolver loads only the chamber standing at the gate: a result of 0 is
    // refused, and so is a chamber whose state is not 0.
    const int k = rev::chamber_at_gate(g.metakid);
    if (k != 0 && g.state(k) == 0)
        BulletInBarrel();
    else
        NeIdeAnim();
    send_message(find("barel3d"), "ProveriMesto", {}, false);
}

void DragObjRev::BulletInBarrel() {
    auto& s = shared<DragObjRev>();
    if (s.animRun) return;
    s.animRun = true;
    if (isDragged)
        start_routine(ZvukOdmah());
    else
        start_routine(ZvukKasni());
    // isDragged is handed over before it is cleared below, because the routine needs to know which
    // timing applies. Clearing it makes the next button load use the long one.
    start_routine(GrenadeSnd(isDragged));
    isDragged = false;
    entered = false;
}

void DragObjRev::idle_clip() {
    if (moon) {
        if (auto* p = moonAnim.get()) p->play("mooniddle");
    } else if (auto* p = metakAnim.get()) {
        p->play("metakIdle");
    }
}

void DragObjRev::play_own(const char* clip) {
    auto* p = moon ? moonAnim.get() : metakAnim.get();
    if (p) p->play(clip);
}

void DragObjRev::NeIdeAnim() {
    if (auto* a = grA.get()) {
        a->set_pitch(single ? 1.25f : 0.8f);
        a->play_one_shot(PatronOff);
    }
    send_message(find("barel3d"), "ProveriMesto", {}, false);
    isDragged = false;
    // During an insert the idle clip would cut off the running animation; AnimatorOff() returns to
    // idle by itself.
    if (!shared<DragObjRev>().animRun) idle_clip();
    send_message(find("skripta"), "PozHelp", {}, false);
}

// The dragged item is already at the cylinder, so the request is raised at once: metakwait()
// lowers a cartridge's after 0.1 s, moonwait() a moon clip's after 0.26 s. A moon clip also sets
// the count directly, while a cartridge only raises its flag.
Routine DragObjRev::ZvukOdmah() {
    auto& g = app().shared<guncontrol>();
    if (moon) {
        g.moontrig = true;
        start_routine("moonwait", moonwait(true));
        play_own("moonloadShort");
        g.metakint = g.bulletnumber;
    } else {
        g.metakplustrig = true;
        start_routine("metakwait", metakwait(true));
        play_own("metakloadShort");
    }
    start_routine(AnimatorOff(true));
    co_await seconds(0.09f);
    rig::one_shot(grA, grenadeIn);
    send_message(find("barel3d"), "ProveriMesto", {}, false);
}

// The button load plays the full approach. A cartridge's request is up from the start until 0.8 s;
// a moon clip's count is filled at once, but its request is up only from 0.8 s to 1.06 s.
Routine DragObjRev::ZvukKasni() {
    auto& g = app().shared<guncontrol>();
    if (moon) {
        // A wait left over from an earlier moon clip would lower moontrig in the middle of this
        // one's request, so it is stopped first.
        stop_routine("moonwait");
        start_routine("moonwait", moonwait(false));
        play_own("moonload");
        g.metakint = g.bulletnumber;
    } else if (app().shared<lockSC>().locktrig && !g.moontrig) {
        g.metakplustrig = true;
        play_own("metakload");
        start_routine("metakwait", metakwait(false));
    }
    co_await seconds(0.33f);
    rig::one_shot(grA, grenadeIn);
    start_routine(AnimatorOff(false));
    send_message(find("barel3d"), "ProveriMesto", {}, false);
}

Routine DragObjRev::metakwait(bool dragged) {
    if (!dragged) co_await seconds(0.7f);
    co_await seconds(0.1f);
    app().shared<guncontrol>().metakplustrig = false;
    send_message(find("barel3d"), "ProveriMesto", {}, false);
}

Routine DragObjRev::moonwait(bool dragged) {
    auto& g = app().shared<guncontrol>();
    if (!dragged) co_await seconds(0.8f);
    g.moontrig = true;
    co_await seconds(0.26f);
    g.moontrig = false;
}

// Ends the insert and lets the next one start. A dragged load is free again after 0.56 s; a button
// load, which starts this at 0.33 s, after 0.33 + 0.43 + 0.36 + 0.2 = 1.32 s.
Routine DragObjRev::AnimatorOff(bool dragged) {
    if (!dragged) co_await seconds(0.43f);
    co_await seconds(0.36f);
    idle_clip();
    co_await seconds(0.2f);
    shared<DragObjRev>().animRun = false;
}

// Plays no sound itself: it times the shake to the moment of seating, at once for a drag and 0.7 s
// later for a button load.
Routine DragObjRev::GrenadeSnd(bool dragged) {
    if (!dragged) co_await seconds(0.7f);
    start_routine(Shake());
    co_await seconds(0.3f);
}

Routine DragObjRev::Shake() {
    return rev::seat_shake(app(), 0.35f);
}

}  // namespace gr
