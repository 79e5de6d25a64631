#pragma once
// Small helpers shared by the revolver parts: drawing switches, state and clip playback on
// parts that may be missing, and the cylinder angle rules.
#include <string_view>

#include "app/shakeRotate.h"
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/sprite.h"

namespace gr::rev {

// Switches the drawing of a part (every picture on the object itself) on or off.
inline void set_drawn(Object* o, bool on) {
    if (!o) return;
    for (auto* s : o->get_all<SpriteRenderer>()) s->set_enabled(on);
}
inline void set_drawn(const Ref<Object>& o, bool on) {
    set_drawn(o.get(), on);
}

inline void tint(Object* o, const Color& c) {
    if (!o) return;
    for (auto* s : o->get_all<SpriteRenderer>()) s->color = c;
}
inline void tint(const Ref<Object>& o, const Color& c) {
    tint(o.get(), c);
}

// Plays a state on the part's animation controller; a part without one is left alone.
inline void play_state(Object* o, std::string_view state) {
    if (!o) return;
    if (auto* a = o->get<AnimController>()) a->play(state);
}
inline void play_state(const Ref<AnimController>& a, std::string_view state) {
    if (auto* p = a.get()) p->play(state);
}
inline void play_clip(Object* o, std::string_view clip) {
    if (!o) return;
    if (auto* p = o->get<ClipPlayer>()) p->play(clip);
}
inline void play(const Ref<AudioSource>& s) {
    if (auto* p = s.get()) p->play();
}
inline void play(const Ref<AudioSource>& s, float pitch) {
    if (auto* p = s.get()) {
        p->set_pitch(pitch);
        p->play();
    }
}
inline void play_at_volume(const Ref<AudioSource>& s, float volume) {
    if (auto* p = s.get()) {
        p->set_volume(volume);
        p->play();
    }
}
inline bool is_playing(const Ref<AudioSource>& s) {
    return s && s.get()->is_playing();
}

// A sound source reached through a named field of a part reports that name in the event log,
// so that a session reads "Corak" where the part's code says Corak.
inline void name_source(const Ref<AudioSource>& s, std::string_view field) {
    if (auto* p = s.get()) p->clip.field = std::string(field);
}

// A descendant by name, depth first; null when there is none.
inline Object* find_descendant(Object* o, std::string_view name) {
    if (!o) return nullptr;
    for (Object* c : o->children()) {
        if (c->name() == name) return c;
        if (Object* d = find_descendant(c, name)) return d;
    }
    return nullptr;
}

// Cylinder angle rules on the angle `metakid`.
inline int one_chamber_back(int a) {
    return a <= 60 ? 360 : a - 60;
}
inline int one_chamber_back5(int a) {
    return a <= 60 ? 300 : a - 60;
}
inline int half_step_to_gate(int a) {
    return a <= 30 ? 330 : a - 30;
}
inline int half_step_to_fire(int a) {
    return a <= 60 ? 360 : a - 30;
}
inline int gate_step_back(int a) {
    return a <= 30 ? 330 : a - 60;
}

// The chamber (1..6) at the loading gate for a gate angle, 0 for any other angle.
inline int chamber_at_gate(int a) {
    switch (a) {
        case 30:
            return 2;
        case 90:
            return 3;
        case 150:
            return 4;
        case 210:
            return 5;
        case 270:
            return 6;
        case 330:
            return 1;
        default:
            return 0;
    }
}

// The screen shape of the rain and hint tables: a single-precision aspect compared in double
// precision, so that exactly 1.55f (a little below 1.55) is narrow.
inline bool wide_screen(float aspect) {
    return static_cast<double>(aspect) >= 1.55;
}

// The small kick of the whole weapon when a cartridge or a moon clip seats, `delay` seconds after
// it was let go.
inline Routine seat_shake(App& app, float delay) {
    auto& sh = app.shared<shakeRotate>();
    co_await seconds(delay);
    sh.rotate = -1.0f;
    sh.rotateFloat = 0.09f;
    co_await seconds(0.13f);
    sh.rotate = 0.0f;
    sh.rotateFloat = 0.2f;
}

}  // namespace gr::rev
