/*
 * Takes the magazine out or puts it in on a touch, and keeps the round count, the chamber flag and
 * the held-back slide in step. A touch goes first to MagazineStoppages, which may use it up;
 * otherwise the shared clip flag chooses take_out or put_in, and each of them flips it. The count
 * includes a chambered round, so removal reads gizmo's shared OnceReloaded to decide what is left.
 * Delayed effects run in the routines MagOn and Shake.
 */
#include "weapons/magazine/clip_script.h"

#include "rig/bulletsNo.h"
#include "rig/part_names.h"
#include "rig/parts.h"
#include "rig/shakeRotate.h"
#include "rig/shell_view.h"
#include "weapons/magazine/gizmo.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/stoppages.h"

namespace gr {

namespace {}

void clip_script::describe(ClassBuilder<clip_script>& c) {
    using T = clip_script;
    GR_FIELDS(c, objToMove, clip_in, clip_out, gatling, noReload, clipButton, Transp, plocica,
              metakSarzer, releaseBolt);
    GR_HANDLERS(c, TouchBegan, TouchEnded);
    c.finds(rig::kMagazine);
    c.finds(rig::kCounter);
    c.finds_in_scene(rig::kInit);
    c.sends_to_scene(rig::kInit, "SarzerReklama");
    c.plays_state(rig::kMagazine, "clip_down");
    c.plays_state(rig::kMagazine, "clip_up");
    // These conditions repeat the flags tested before the matching clip or message below, so a
    // changed test has to be changed in both places.
    c.plays_clip(kButton, "clipButAn", [](const T& t) { return t.clipButton; });
    c.sends(rig::kTrigger, "BulletsOff", [](const T& t) { return t.Transp; });
    c.sends(rig::kTrigger, "BulletsOn", [](const T& t) { return t.Transp; });
    c.sends(rig::kTrigger, "RedDelay", [](const T& t) { return t.gatling; });
}

clip_script::BeltHooks& clip_script::belt(App& app) {
    // Made on the first request, so a family may register its counters before or after a magazine
    // first asks for them.
    if (auto* h = app.service<BeltHooks>()) return *h;
    return app.set_service(std::make_shared<BeltHooks>());
}

void clip_script::on_enable() {
    Object* clip = find(rig::kMagazine);
    animator = Ref<AnimController>(clip ? clip->get<AnimController>() : nullptr);
    aud = Ref<AudioSource>(clip ? clip->get<AudioSource>() : nullptr);
    Object* button = find(kButton);
    anim2 = Ref<ClipPlayer>(button ? button->get<ClipPlayer>() : nullptr);
}

void clip_script::start() {
    auto& s = shared<clip_script>();
    s.clip = false;
    s.prstDole = false;
    if (!plocica) rig::shell(app()).set_panel_open(true);
}

void clip_script::set_count(int n) {
    // Uses the counter's own setter where the rig has a counter; otherwise the shared count is
    // written directly.
    if (Object* gui = find(rig::kCounter))
        if (auto* b = gui->get<bulletsNo>()) {
            b->set_bulets(n);
            return;
        }
    app().shared<bulletsNo>().Bullets = n;
}

void clip_script::TouchBegan() {
    if (MagazineStoppages::magazine_touched(*this)) return;  // malfunctions: a drill's step
    if (shared<clip_script>().clip)
        take_out();
    else
        put_in();
}

void clip_script::take_out() {
    auto& s = shared<clip_script>();
    auto& g = app().shared<gizmo>();
    auto& trig = app().shared<mguntrigger>();
    s.prstDole = true;
    s.clip = false;
    if (Transp) {
        send_message(find(rig::kTrigger), "BulletsOff");
        start_routine("MagOn", MagOn());
    }
    rig::play_state(animator, "clip_down");
    // Clearing zadnjiMetak goes with the move: gizmo tests it to scale a drag and to choose what
    // its button stroke does.
    if (releaseBolt) {
        if (Object* o = objToMove.get()) o->set_local_position({0.0f, 0.0f, 0.0f});
        trig.zadnjiMetak = false;
    }
    if (Object* top = metakSarzer.get())
        if (!top->active_self()) top->set_active(true);
    // Two full magazines of shots on one counter bring the advert: with max_bullets at 30, that is
    // 60. All counters are zeroed together, or another one could bring it again at the next
    // removal.
    const int twice = 2 * app().shared<bulletsNo>().max_bullets;
    bool advert = trig.P >= twice;
    for (auto& counter : belt(app()).shot_counters) advert = advert || counter(app()) >= twice;
    if (advert) {
        send_message(find(rig::kInit), "SarzerReklama");
        trig.P = 0;
        for (auto& counter : belt(app()).shot_counters) counter(app()) = 0;
    }
    if (gatling) {
        send_message(find(rig::kTrigger), "RedDelay");
        set_count(0);
        // Without noReload the chamber is emptied too, so the count ends at 0 below rather than 1.
        if (!noReload) g.OnceReloaded = false;
    }
    rig::one_shot(aud, clip_out);
    if (clipButton && find(kButton))
        if (auto* p = anim2.get())
            if (p->crossfade("clipButAn", 0.05f))
                if (ClipState* st = p->state("clipButAn")) {
                    st->speed = 1.0f;
                    st->set_normalized_time(0.0);
                }
    g.reloaded = false;
    set_count(0);
    // A chambered round stays in the gun when the magazine leaves: 31 rounds become 1, not 0.
    if (g.OnceReloaded) {
        set_count(1);
        rig::set_drawn(find(kChamberShown), true);
    }
}

void clip_script::put_in() {
    auto& s = shared<clip_script>();
    s.prstDole = true;
    s.clip = true;
    rig::play_state(animator, "clip_up");
    rig::one_shot(aud, clip_in);
    if (!gatling) start_routine("Shake", Shake());
    const int max = app().shared<bulletsNo>().max_bullets;
    int n = app().shared<bulletsNo>().Bullets;
    // With max at 30, an empty gun goes to 30 and one holding only its chambered round goes to 31.
    // Other counts are kept as they are.
    if (n == 0) n = max;
    if (n == 1) n = max + 1;
    set_count(n);
}

void clip_script::TouchEnded() {
    shared<clip_script>().prstDole = false;
    // At release the flag is false after a removal, so the button clip that take_out ran forward
    // is run back from its end.
    if (!shared<clip_script>().clip && clipButton && find(kButton))
        if (auto* p = anim2.get())
            if (p->crossfade("clipButAn", 0.05f))
                if (ClipState* st = p->state("clipButAn")) {
                    st->speed = -1.0f;
                    st->set_normalized_time(1.0);
                }
}

Routine clip_script::MagOn() {
    co_await seconds(0.6f);
    if (Transp) send_message(find(rig::kTrigger), "BulletsOn");
}

// Counted from put_in, the slide is freed at 0.4 s, the gun tilts at 0.5 s and levels at 0.58 s.
Routine clip_script::Shake() {
    co_await seconds(0.4f);
    if (releaseBolt) {
        if (Object* o = objToMove.get()) o->set_local_position({0.0f, 0.0f, 0.0f});
        app().shared<mguntrigger>().zadnjiMetak = false;
    }
    co_await seconds(0.1f);
    auto& t = app().shared<shakeRotate>();
    t.rotate = -1.0f;
    t.rotateFloat = 0.05f;
    co_await seconds(0.08f);
    t.rotate = 0.0f;
    t.rotateFloat = 0.04f;
}

}  // namespace gr
