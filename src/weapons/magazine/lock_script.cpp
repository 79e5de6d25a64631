/*
 * Flips a two-position lever between safe and repeating fire on a tap, with a clip and a click;
 * the position is kept in shared flags.
 */
#include "weapons/magazine/lock_script.h"

#include "rig/parts.h"

namespace gr {

void lock_script::describe(ClassBuilder<lock_script>& c) {
    GR_FIELDS(c, cock);
    GR_HANDLERS(c, TouchEnded);
    c.finds(kLock);
    c.plays_clip(kLock, "locked_auto");
    c.plays_clip(kLock, "auto_locked");
}

void lock_script::start() {
    Object* l = find(kLock);
    anim = Ref<ClipPlayer>(l ? l->get<ClipPlayer>() : nullptr);
    aud = Ref<AudioSource>(l ? l->get<AudioSource>() : nullptr);
    shared<lock_script>().lock_locked = true;
}

void lock_script::TouchEnded() {
    auto& s = shared<lock_script>();
    bool moved = false;
    // `lock_locked` is tested first, so a leftover `lock_auto` does not matter after start(): the
    // first tap goes to repeating fire either way.
    if (s.lock_locked) {
        s.lock_locked = false;
        s.lock_auto = true;
        if (auto* p = anim.get()) p->play("locked_auto");
        moved = true;
    } else if (s.lock_auto) {
        s.lock_locked = true;
        s.lock_auto = false;
        if (auto* p = anim.get()) p->play("auto_locked");
        moved = true;
    }
    if (moved) rig::one_shot(aud, cock);
}

}  // namespace gr
