/*
 * Moves a safety lever between safe and fire, from a swipe or from a button press through
 * LockState. Both ways end in fire_move or safe_move, which set the shared `locked` and `auto_` at
 * once, play the clip and sound, and start a settling routine. `done` follows 0.15 s later, so the
 * shared flags tell other parts how the weapon is set, while `done` tells this one where the lever
 * has come to rest. Going to safe also lowers a cocked hammer.
 */
#include "weapons/magazine/swipeHoriz.h"

#include <glm/geometric.hpp>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/lever_swipe.h"
#include "rig/part_names.h"
#include "rig/parts.h"
#include "rig/shell_view.h"
#include "weapons/magazine/kalasLock.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"

namespace gr {

void swipeHoriz::describe(ClassBuilder<swipeHoriz>& c) {
    using T = swipeHoriz;
    GR_FIELDS(c, on, off, lockFree, zoomLock, vertical, invert, openPanel, movePosOnZoom,
              movePosOnZoom43, done, OnClick);
    GR_HANDLERS(c, TouchBegan, TouchEnded, LockState);
    c.finds(kLock);
    c.finds(rig::kTrigger);
    c.plays_clip(kLock, "locked_auto");
    c.finds_in_scene(kPanelUp, [](const T& t) { return t.openPanel; });
    c.finds_in_scene(kPanelDown, [](const T& t) { return t.openPanel; });
    c.finds_in_scene(rig::kViewDrag, [](const T& t) { return t.zoomLock; });
    c.sends_to_scene(rig::kZoomButton, "zoomLock", [](const T& t) { return t.zoomLock; });
    // "orozFwdSlow" to "Oroz" and "triggerOdPola" to "trigger" go only to a magazine trigger
    // that says it has a hammer; that trigger declares the hammer and handles the message
    // itself, so a belt-fed trigger beside this lever needs neither.
}

void swipeHoriz::on_enable() {
    Object* l = find(kLock);
    anim = Ref<ClipPlayer>(l ? l->get<ClipPlayer>() : nullptr);
    aud = Ref<AudioSource>(l ? l->get<AudioSource>() : nullptr);
    // A horizontal lever's `invert` is overwritten on each enable from the shell's mirroring, so a
    // value set in the fields lasts only on a vertical one.
    if (!vertical) invert = !rig::shell(app()).mirrored();
}

void swipeHoriz::start() {
    auto& s = shared<swipeHoriz>();
    auto& k = app().shared<kalasLock>();
    if (lockFree) {
        s.locked = false;
        s.auto_ = true;
        k.locked = false;
        k.semi = false;
    } else {
        s.locked = true;
        s.auto_ = false;
        k.locked = true;
        k.semi = false;
        k.auto_ = false;
    }
    s.prstDole = false;
    done = false;
    OnClick = false;
}

void swipeHoriz::sound(const SoundRef& snd) {
    rig::one_shot(aud, snd);
}

void swipeHoriz::fire_move() {
    if (auto* p = anim.get())
        if (p->crossfade("locked_auto", 0.05f))
            if (ClipState* st = p->state("locked_auto")) {
                st->speed = 1.0f;
                st->set_normalized_time(0.0);
            }
    sound(on);
    auto& s = shared<swipeHoriz>();
    s.locked = false;
    s.auto_ = true;
    start_routine(settle_on());
}

void swipeHoriz::safe_move() {
    if (auto* p = anim.get())
        if (p->crossfade("locked_auto", 0.05f))
            if (ClipState* st = p->state("locked_auto")) {
                // One clip serves both moves. Played backwards it has to start from its end, 1.0,
                // or there would be nothing left to run.
                st->speed = -1.0f;
                st->set_normalized_time(1.0);
            }
    // Both moves play `on`; `off` is the sound of a refused swipe, not of the lever going to safe.
    sound(on);
    auto& s = shared<swipeHoriz>();
    s.locked = true;
    s.auto_ = false;
    start_routine(settle_off());
}

void swipeHoriz::refuse() {
    sound(off);
}

void swipeHoriz::show_panel(bool open) {
    rig::shell(app()).set_panel_open(open);
    rig::set_drawn(find(kPanelDown), open);
    rig::set_drawn(find(kPanelUp), !open);
}

Routine swipeHoriz::settle_on() {
    co_await seconds(0.15f);
    done = true;
    if (openPanel) show_panel(true);
}

Routine swipeHoriz::settle_off() {
    Object* t = find(rig::kTrigger);
    const mguntrigger* trig = t ? t->get<mguntrigger>() : nullptr;
    auto& h = app().shared<orozS>();
    // Testing `cocked` keeps a hammer that is already down from being sent the lowering message.
    // Clearing it below is what turns the readout's hammer to "down".
    if (trig && trig->Oroz && h.cocked) {
        send_message(find(rig::kHammer), "orozFwdSlow");
        send_message(t, "triggerOdPola");
        h.cocked = false;
    }
    co_await seconds(0.15f);
    done = false;
    if (openPanel) show_panel(false);
}

void swipeHoriz::TouchBegan() {
    if (OnClick) {
        LockState();
    } else {
        firstPressPos = app().input().pointer_position();
    }
    shared<swipeHoriz>().prstDole = true;
}

void swipeHoriz::TouchEnded() {
    shared<swipeHoriz>().prstDole = false;
    // A press that came from the tool button was served by LockState; its release ends the
    // click, so that the next finger on the lever swipes it again rather than toggling it.
    if (OnClick) {
        OnClick = false;
        return;
    }
    secondPressPos = app().input().pointer_position();
    currentSwipe = rig::swipe_of(firstPressPos, secondPressPos);
    rig::end_stop_swipe(
        currentSwipe, vertical, invert, done, [this] { fire_move(); }, [this] { safe_move(); },
        [this] { refuse(); });
    OnClick = false;
}

void swipeHoriz::LockState() {
    OnClick = true;
    auto& s = shared<swipeHoriz>();
    // The shared flag and `done` must agree before the lever toggles. Just after fire_move both
    // are false, so neither branch runs, and a second call within the 0.15 s settling time changes
    // nothing.
    if (s.locked && !done) {
        fire_move();
        // The button opens the panel at once, where a swipe waits for settle_on; the routine's
        // later call only sets the same state again.
        if (openPanel) show_panel(true);
        if (zoomLock) start_routine(view_move());
    } else if (!s.locked && done) {
        safe_move();
        if (openPanel) show_panel(false);
    }
}

Routine swipeHoriz::view_move() {
    co_await seconds(0.15f);
    Camera* cam = app().main_camera();
    if (Object* drag = find(rig::kViewDrag))
        drag->set_position(cam && cam->aspect() >= 1.55f ? movePosOnZoom : movePosOnZoom43);
    send_message(find(rig::kZoomButton), "zoomLock");
}

}  // namespace gr
