/*
 * Moves the pocket pistol's latch lever between its three positions and publishes the result in
 * shared flags that the barrels test. A press marked as a tap, or the LockState command, goes
 * through tap_cycle; other presses are judged as a swipe on release and go through toward_fire or
 * toward_open. These three pick the next position from pos and hand it to set with the matching
 * clip.
 */
#include "weapons/breakopen/lockDerr.h"

#include "platform/core/input.h"
#include "rig/lever_swipe.h"
#include "weapons/breakopen/bo_util.h"

namespace gr {

void lockDerr::describe(ClassBuilder<lockDerr>& c) {
    GR_FIELDS(c, on, off, OnClick);
    GR_HANDLERS(c, TouchBegan, TouchEnded, LockState);
    c.finds(kLever);
    for (const char* clip : {"lock_open", "open_fire", "fire_lock", "lock_fire", "open_lock"})
        c.plays_clip(kLever, clip);
}

void lockDerr::start() {
    auto& s = shared<lockDerr>();
    // The state begins at lock without a clip being played.
    s.locked = true;
    s.auto_ = s.open_ = false;
    s.prstDole = false;
    Object* lever = find(kLever);
    anim = Ref<ClipPlayer>(lever ? lever->get<ClipPlayer>() : nullptr);
    aud = Ref<AudioSource>(lever ? lever->get<AudioSource>() : nullptr);
    rig::name_source(aud, "aud");
    if (!anim) rig::warn_once(app(), "lockDerr/Otvarac", "lockDerr: no lever \"Otvarac\"");
}

lockDerr::Pos lockDerr::pos() const {
    const auto& s = app().shared<lockDerr>();
    if (s.auto_) return Pos::fire;
    if (s.open_) return Pos::open;
    // Lock is the fallback: it is returned whenever neither auto_ nor open_ is set, without
    // reading locked.
    return Pos::lock;
}

// Raises exactly one of the three flags. The clip is not checked against the old position, so the
// caller must pass the one that starts where the lever stands.
void lockDerr::set(Pos p, const char* clip) {
    auto& s = shared<lockDerr>();
    s.locked = p == Pos::lock;
    s.auto_ = p == Pos::fire;
    s.open_ = p == Pos::open;
    if (auto* a = anim.get()) a->play(clip);
    rig::one_shot(aud, on);
}

void lockDerr::TouchBegan() {
    shared<lockDerr>().prstDole = true;
    if (OnClick)
        tap_cycle();
    else
        firstPressPos = app().input().pointer_position();
}

void lockDerr::TouchEnded() {
    shared<lockDerr>().prstDole = false;
    // A tap has already moved the lever on the press and stored no starting point, so there is no
    // swipe to measure.
    if (!OnClick) {
        const rig::SwipeDirs d =
            rig::swipe_dirs(rig::swipe_of(firstPressPos, app().input().pointer_position()));
        // The tests are independent. Should up and left both hold, toward_fire runs twice and
        // takes the lever from open to lock and on to fire.
        if (d.up) toward_fire();
        if (d.right) toward_open();
        if (d.down) toward_open();
        if (d.left) toward_fire();
    }
    OnClick = false;
}

void lockDerr::LockState() {
    tap_cycle();
}

void lockDerr::tap_cycle() {
    OnClick = true;
    switch (pos()) {
        case Pos::lock:
            set(Pos::open, "lock_open");
            break;
        case Pos::open:
            set(Pos::fire, "open_fire");
            break;
        case Pos::fire:
            set(Pos::lock, "fire_lock");
            break;
    }
}

// One step per call along open, lock, fire, so a lever at open needs two calls, while tap_cycle
// goes from open to fire directly.
void lockDerr::toward_fire() {
    switch (pos()) {
        case Pos::lock:
            set(Pos::fire, "lock_fire");
            break;
        case Pos::open:
            set(Pos::lock, "open_lock");
            break;
        case Pos::fire:
            rig::one_shot(aud, off);
            break;
    }
}

void lockDerr::toward_open() {
    switch (pos()) {
        case Pos::fire:
            set(Pos::lock, "fire_lock");
            break;
        case Pos::lock:
            set(Pos::open, "lock_open");
            break;
        case Pos::open:
            // Already at the end of the travel: the refusal sounds and the flags stay as they are.
            rig::one_shot(aud, off);
            break;
    }
}

}  // namespace gr
