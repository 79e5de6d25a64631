/*
 * Empties the pocket pistol's chambers when tapped with the barrels open. TouchBegan decides for
 * each occupied chamber whether a spent case or a whole cartridge leaves, then starts two routines
 * side by side. The extraction routine holds animRun and brings the cartridge clip back, while
 * fall_sounds plays the landings and afterwards marks the chambers free and zeroes the round
 * count. The chamber state lives in DragDerr and the fired state in triggerDerr, so both are
 * changed from here.
 */
#include "weapons/breakopen/extractorDerr.h"

#include "rig/bulletsNo.h"
#include "rig/shell_view.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/stoppages.h"
#include "weapons/breakopen/triggerDerr.h"

namespace gr {

void extractorDerr::describe(ClassBuilder<extractorDerr>& c) {
    GR_FIELDS(c, On, Off, metak, caura);
    GR_HANDLERS(c, TouchBegan);
    c.finds(kMetak1);
    c.finds(kMetak2);
    c.finds(kCaura1);
    c.finds(kCaura2);
    c.finds(kgPart);
    c.finds(kgPart2);
    c.plays_clip(kMetak1, "GranIzlazi");
    c.plays_clip(kMetak1, "GranSpawn");
    c.plays_clip(kMetak2, "GranIzlazi2");
    c.plays_clip(kCaura1, "caura1out");
    c.plays_clip(kCaura2, "caura2out");
    c.sends_to_scene("_init", "SarzerReklama");
}

void extractorDerr::start() {
    shared<extractorDerr>().animRun = false;
    Snd = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(Snd, "Snd");
    if (auto* s = Snd.get()) s->set_pitch(1.15f);
}

void extractorDerr::TouchBegan() {
    // With the barrels closed the tap gives the refusal sound and changes no state.
    if (!app().shared<barrelDerr>().barOpened) {
        rig::one_shot(Snd, Off);
        return;
    }
    bo::play_clip(object(), "extract");
    rig::one_shot(Snd, On);
    auto& t = app().shared<triggerDerr>();
    const int limit = rig::shell(app()).unlimited_ammo() ? 11 : 7;
    // Strictly above the limit: with 7 the message goes out at P = 8, with 11 at P = 12.
    if (t.P > limit) {
        send_message(find("_init"), "SarzerReklama");
        t.P = 0;
    }
    auto& d = app().shared<DragDerr>();
    // Tested after the extractor's own clip and sound, so a tap during an extraction or an
    // insertion still moves the part but throws nothing out.
    if (shared<extractorDerr>().animRun || d.animRun) return;
    if (BreakOpenStoppages::extracting(*this)) return;  // malfunctions: a stuck case worked free
    const bool full1 = !d.poz1free, full2 = !d.poz2free;
    if (!full1 && !full2) {
        // With nothing to throw out, the trigger's flags are still reset as after a real
        // extraction.
        t.fired = false;
        t.prvi = true;
        return;
    }
    int cartridges = 0, cases = 0;
    // malfunctions: a stuck case stays; a dud leaves as the cartridge it still is
    if (full1 && BreakOpenStoppages::extracts(app(), 1)) {
        // With chamber 1 fired and chamber 2 loaded but unfired, and no stoppage, caura1out and
        // GranIzlazi2 play and both counts become 1. The cartridge then lands at 0.65 s and the
        // case at 0.75 s.
        if (t.metak1Puknut && !BreakOpenStoppages::struck(app(), 1)) {
            bo::play_clip(find(kCaura1), "caura1out");
            ++cases;
        } else {
            bo::play_clip(find(kMetak1), "GranIzlazi");
            ++cartridges;
        }
    }
    if (full2 && BreakOpenStoppages::extracts(app(), 2)) {
        if (t.metak2Puknut && !BreakOpenStoppages::struck(app(), 2)) {
            bo::play_clip(find(kCaura2), "caura2out");
            ++cases;
        } else {
            bo::play_clip(find(kMetak2), "GranIzlazi2");
            ++cartridges;
        }
    }
    if (full1) bo::set_drawn(find(kgPart), false);
    bo::set_drawn(find(kgPart2), false);
    start_routine("extraction", extraction());
    // The counts are handed over now, but the chambers keep reading as full until the last fall
    // sound has played.
    start_routine("fall", fall_sounds(cartridges, cases));
    t.fired = false;
    t.prvi = true;
}

Routine extractorDerr::extraction() {
    auto& s = shared<extractorDerr>();
    // Held for 1.1 s, longer than the 0.75 s that two landings need, so the chambers are already
    // marked free when the next tap is accepted.
    s.animRun = true;
    co_await seconds(0.9f);
    bo::play_clip(find(kMetak1), "GranSpawn");
    co_await seconds(0.2f);
    s.animRun = false;
}

// One sound per emptied chamber, cartridges before cases, the second 0.1 s after the first;
// then the pistol is empty.
Routine extractorDerr::fall_sounds(int cartridges, int cases) {
    co_await seconds(0.65f);
    bool first = true;
    for (int i = 0; i < cartridges + cases; ++i) {
        if (!first) co_await seconds(0.1f);
        first = false;
        rig::one_shot(Snd, i < cartridges ? metak : caura);
    }
    auto& d = app().shared<DragDerr>();
    auto& t = app().shared<triggerDerr>();
    // Both chambers are freed without regard to what really left, so after_extraction has to run
    // after these lines to restore a stuck one.
    d.poz1free = d.poz2free = true;
    t.metak1Puknut = t.metak2Puknut = false;
    app().shared<bulletsNo>().Bullets = 0;
    BreakOpenStoppages::after_extraction(app());  // malfunctions: a stuck case keeps its chamber
}

}  // namespace gr
