#include "weapons/breakopen/DragDerr.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/bo_util.h"
#include "weapons/breakopen/extractorDerr.h"
#include "weapons/breakopen/triggerDerr.h"

namespace gr {

void DragDerr::describe(ClassBuilder<DragDerr>& c) {
    GR_FIELDS(c, distance, grenadeIn, PatronOff);
    GR_HANDLERS(c, TouchDragged, TouchEnded, DodajMetak, PrstGore, ShowgParts, ShowgParts2,
                HidegParts, HidegParts2);
    c.finds(kgPart);
    c.finds(kgPart2);
    for (const char* clip : {"GranSpawn", "GranUlazi1", "GranUlazi", "GranUlazi3", "GranUlazi2"})
        c.plays_clip("Metak1", clip);
}

void DragDerr::own_clip(const char* clip) {
    bo::play_clip(object(), clip);
}

void DragDerr::on_enable() {
    shared<DragDerr>().animRun = false;
    MousePress = false;
    own_clip("GranSpawn");
}

void DragDerr::start() {
    auto& s = shared<DragDerr>();
    s.poz1free = s.poz2free = true;
    MousePress = false;
    s.animRun = s.prstDole = false;
    grA = Ref<AudioSource>(object()->get<AudioSource>());
    rig::name_source(grA, "grA");
}

void DragDerr::TouchDragged() {
    MousePress = true;
    rig::follow_pointer(app(), object(), distance - rig::kCarryLift);
    shared<DragDerr>().prstDole = true;
}

void DragDerr::on_volume_enter(TouchVolume& other) {
    if (other.volume_tag() == rig::kChamberTag) entered = true;
    if (other.volume_tag() == kChamber2Tag) entered2 = true;
}

// Leaving a chamber forgets that chamber only: a cartridge dragged across chamber 2 (or the
// extractor) on its way to chamber 1 must still go into chamber 1.
void DragDerr::on_volume_exit(TouchVolume& other) {
    if (other.volume_tag() == rig::kChamberTag) entered = false;
    if (other.volume_tag() == kChamber2Tag) entered2 = false;
}

void DragDerr::TouchEnded() {
    shared<DragDerr>().prstDole = false;
    if ((entered || entered2) && app().shared<barrelDerr>().barOpened &&
        !shared<DragDerr>().animRun)
        insert();
    else
        refuse();
}

void DragDerr::DodajMetak() {
    auto& s = shared<DragDerr>();
    s.prstDole = true;
    if (!app().shared<barrelDerr>().barOpened || s.animRun || app().shared<triggerDerr>().animRun ||
        app().shared<extractorDerr>().animRun) {
        rig::one_shot(grA, PatronOff);
        return;
    }
    insert();
}

void DragDerr::PrstGore() {
    shared<DragDerr>().prstDole = false;
}

void DragDerr::insert() {
    auto& s = shared<DragDerr>();
    if (s.animRun) return;
    int chamber = 0;
    if (MousePress) {
        if (entered && s.poz1free) {
            chamber = 1;
            own_clip("GranUlazi1");
        } else if (entered2 && s.poz2free) {
            chamber = 2;
            own_clip("GranUlazi");
        }
    } else if (s.poz1free) {
        chamber = 1;
        own_clip("GranUlazi3");
    } else if (s.poz2free) {
        chamber = 2;
        own_clip("GranUlazi2");
    }
    if (chamber == 0) return refuse();
    start_routine(MousePress ? seat(0.1f, 0.5f) : seat(0.6f, 0.85f));
    bulletsNo::inc_bulets(app());
    (chamber == 1 ? s.poz1free : s.poz2free) = false;
    MousePress = false;
    entered = false;
    s.animRun = true;
}

// A refused cartridge clicks and snaps back to its starting place. While an insertion runs the
// cartridge is on its way into a chamber: the click alone, so that the insertion keeps its clip
// and its interlock.
void DragDerr::refuse() {
    auto& s = shared<DragDerr>();
    MousePress = false;
    rig::one_shot(grA, PatronOff);
    if (s.animRun) return;
    s.animRun = true;
    own_clip("GranSpawn");
    start_routine("refusal", refusal());
}

Routine DragDerr::refusal() {
    co_await seconds(0.2f);
    shared<DragDerr>().animRun = false;
}

// The cartridge seats with its sound, then a fresh one appears at the starting place. A dragged
// cartridge is at the chamber already (0.1 s, 0.5 s); one sent by the tool button travels there
// first (0.6 s, 0.85 s).
Routine DragDerr::seat(float before_sound, float before_spawn) {
    co_await seconds(before_sound);
    rig::one_shot(grA, grenadeIn);
    co_await seconds(before_spawn);
    own_clip("GranSpawn");
    co_await seconds(0.2f);
    shared<DragDerr>().animRun = false;
}

Routine DragDerr::show_part(const char* name) {
    co_await seconds(0.005f);
    bo::set_drawn(find(name), true);
    entered = false;
}

Routine DragDerr::hide_part(const char* name) {
    co_await seconds(0.001f);
    bo::set_drawn(find(name), false);
}

void DragDerr::ShowgParts() {
    start_routine(show_part(kgPart));
}
void DragDerr::ShowgParts2() {
    start_routine(show_part(kgPart2));
}
void DragDerr::HidegParts() {
    start_routine(hide_part(kgPart));
}
void DragDerr::HidegParts2() {
    start_routine(hide_part(kgPart2));
}

}  // namespace gr
