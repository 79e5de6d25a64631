/*
 * Sets the main trigger in two halves: the press draws both triggers back, and only the release
 * turns isSet on. Once set, further presses just sound Off until isSet is cleared elsewhere or by
 * start().
 */
#include "weapons/muzzleloader/setTrigger.h"

#include "rig/parts.h"

namespace gr {

void setTrigger::describe(ClassBuilder<setTrigger>& c) {
    GR_FIELDS(c, trigPress, trigRelease, Off, aud);
    GR_HANDLERS(c, TouchBegan, TouchEnded);
    c.finds(kMain);
    c.plays_state(kMain, kMainSet);
    c.plays_state(kSetter, kBack);
    c.plays_state(kSetter, kFwd);
}

void setTrigger::on_disable() {
    shared<setTrigger>().prstDole = false;
}

void setTrigger::start() {
    auto& s = shared<setTrigger>();
    s.isSet = s.prstDole = false;
    if (!aud) aud = Ref<AudioSource>(object()->get<AudioSource>());
}

void setTrigger::TouchBegan() {
    auto& s = shared<setTrigger>();
    s.prstDole = true;
    auto* a = aud.get();
    if (s.isSet) {
        rig::one_shot(a, Off);
        return;
    }
    rig::play_state(object(), kBack);
    rig::play_state(find(kMain), kMainSet);
    rig::one_shot(a, trigPress);
}

void setTrigger::TouchEnded() {
    auto& s = shared<setTrigger>();
    s.prstDole = false;
    // This also catches the release after a refused press, which must not replay the forward
    // movement or its sound.
    if (s.isSet) return;
    rig::play_state(object(), kFwd);
    rig::one_shot(aud, trigRelease);
    s.isSet = true;
}

}  // namespace gr
