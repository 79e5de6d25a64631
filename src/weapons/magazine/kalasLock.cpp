/*
 * Turns vertical swipes into moves of a three-position selector and plays the lever state and
 * sound for each move. A press stores where it began and arms `down`; the release measures the
 * swipe and spends `down` on one step at most. The position lives in the shared flags `locked`,
 * `auto_` and `semi`. LockState changes it without a swipe.
 */
#include "weapons/magazine/kalasLock.h"

#include "platform/core/anim.h"
#include "platform/core/input.h"
#include "rig/lever_swipe.h"
#include "rig/parts.h"
#include "weapons/magazine/swipeHoriz.h"

namespace gr {

void kalasLock::describe(ClassBuilder<kalasLock>& c) {
    GR_FIELDS(c, lockFree, on, off);
    GR_HANDLERS(c, TouchBegan, TouchEnded, LockState);
    c.finds(kLock);
    c.plays_state(kLever, "locked_auto");
    c.plays_state(kLever, "auto_locked");
    c.plays_state(kLever, "auto_semi");
    c.plays_state(kLever, "semi_auto");
}

void kalasLock::on_enable() {
    Object* l = find(kLock);
    zvuk = Ref<AudioSource>(l ? l->get<AudioSource>() : nullptr);
}

// Starts at safe, or at automatic with `lockFree`. It also sets swipeHoriz's shared `locked`, and
// while that is set mguntrigger::Pucaj answers with a dry click.
void kalasLock::start() {
    auto& s = shared<kalasLock>();
    s.locked = true;
    s.semi = false;
    if (lockFree) {
        s.locked = false;
        s.auto_ = true;
    }
    s.down = false;
    s.prstDole = false;
    app().shared<swipeHoriz>().locked = true;
}

void kalasLock::lever(const char* state) {
    if (Object* k = find(kLever))
        if (auto* a = k->get<AnimController>()) {
            a->speed = 0.7f;
            a->play(state);
        }
}

void kalasLock::sound(const SoundRef& s) {
    rig::one_shot(zvuk, s);
}

void kalasLock::TouchBegan() {
    auto& s = shared<kalasLock>();
    firstPressPos = app().input().pointer_position();
    s.down = true;
    s.prstDole = true;
}

void kalasLock::TouchEnded() {
    auto& s = shared<kalasLock>();
    s.prstDole = false;
    secondPressPos = app().input().pointer_position();
    currentSwipe = rig::swipe_of(firstPressPos, secondPressPos);
    if (!s.down) return;
    const glm::vec2 v = currentSwipe;
    // A swipe counts only if its x lies inside this band: (0.3, 0.9) is up, while (0.7, 0.7) moves
    // nothing.
    const bool upright = -0.5f < v.x && v.x < 0.5f;
    if (v.y > 0 && upright) {
        // Up: towards safe, one position at a time.
        if (s.down && s.locked) {
            sound(off);
            s.down = false;
        }
        if (s.down && s.semi) {
            lever("semi_auto");
            s.semi = false;
            s.auto_ = true;
            sound(on);
            s.down = false;
        }
        if (s.down && s.auto_) {
            lever("auto_locked");
            s.auto_ = false;
            s.locked = true;
            sound(on);
            s.down = false;
        }
    } else if (v.y < 0 && upright) {
        // Down: safe, then automatic, then single shot.
        if (s.down && s.locked) {
            lever("locked_auto");
            s.locked = false;
            s.auto_ = true;
            sound(on);
            s.down = false;
        }
        // A swipe from safe has just set `auto_` above. The cleared `down` is what stops it here;
        // without that the lever would run on to single shot in the same swipe.
        if (s.down && s.auto_) {
            lever("auto_semi");
            s.semi = true;
            s.auto_ = false;
            sound(on);
            s.down = false;
        }
        if (s.down && s.semi) {
            sound(off);
            s.down = false;
        }
    }
}

void kalasLock::LockState() {
    auto& s = shared<kalasLock>();
    sound(on);
    if (s.locked) {
        lever("locked_auto");
        s.locked = false;
        s.auto_ = true;
    } else {
        lever("auto_locked");
        s.locked = true;
        s.auto_ = false;
    }
}

}  // namespace gr
