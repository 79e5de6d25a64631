#pragma once
// Small helpers every weapon family uses on its parts: drawing switches, states and clips on
// parts that may be missing, sound sources named after their fields.
#include <string_view>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/sprite.h"

namespace gr::rig {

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
// Plays `clip` once on `src` at the source's pitch and volume; a missing source plays nothing.
inline void one_shot(AudioSource* src, const SoundRef& clip) {
    if (src) src->play_one_shot(clip);
}
inline void one_shot(const Ref<AudioSource>& src, const SoundRef& clip) {
    one_shot(src.get(), clip);
}
// The same at `pitch`, which stays on the source.
inline void one_shot(const Ref<AudioSource>& src, const SoundRef& clip, float pitch) {
    if (auto* s = src.get()) {
        s->set_pitch(pitch);
        s->play_one_shot(clip);
    }
}
// The same at `volume`, which stays on the source.
inline void one_shot_at(const Ref<AudioSource>& src, const SoundRef& clip, float volume) {
    if (auto* s = src.get()) {
        s->set_volume(volume);
        s->play_one_shot(clip);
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

// Logs a missing part once per App and key, so that a rig without one of its parts says so
// without filling the log every frame.
void warn_once(App& app, std::string_view key, std::string_view message);

}  // namespace gr::rig
