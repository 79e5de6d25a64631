#pragma once
// Small helpers the long-gun parts share: clips started at a normalized time and speed, the
// weapon tilt, particle bursts from named emitters.
#include <string_view>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/particles.h"
#include "rig/parts.h"
#include "rig/shakeRotate.h"

namespace gr::lg {

using rig::play_state;
using rig::set_drawn;

// Cross-fades to `clip` from normalized time `t0` at `speed` (negative plays it backwards).
inline void play_from(ClipPlayer* p, std::string_view clip, double t0, float speed,
                      float fade = 0.05f) {
    if (!p) return;
    if (ClipState* s = p->state(clip)) s->speed = speed;
    if (!p->crossfade(clip, fade)) return;
    if (ClipState* s = p->state(clip)) s->set_normalized_time(t0);
}
inline void play_from(const Ref<ClipPlayer>& p, std::string_view clip, double t0, float speed,
                      float fade = 0.05f) {
    play_from(p.get(), clip, t0, speed, fade);
}
// Rewinds `clip` to its start and plays it at `speed` (the recoil clips).
inline void replay(ClipPlayer* p, std::string_view clip, float speed) {
    if (!p) return;
    if (ClipState* s = p->state(clip)) s->speed = speed;
    p->stop(clip);
    p->play(clip);
    if (ClipState* s = p->state(clip)) s->set_normalized_time(0.0);
}

inline void tilt(App& app, float angle, float easing) {
    auto& t = app.shared<shakeRotate>();
    t.rotate = angle;
    t.rotateFloat = easing;
}

inline void emit(const Ref<Object>& o, int n) {
    if (auto* ps = o ? o->get<ParticleSystem>() : nullptr) ps->emit(n);
}
inline void emit(Object* o, int n) {
    if (auto* ps = o ? o->get<ParticleSystem>() : nullptr) ps->emit(n);
}

}  // namespace gr::lg
