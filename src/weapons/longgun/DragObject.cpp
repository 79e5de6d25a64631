/*
 * Loads a round for a drop of the dragged cartridge or a press of the tool button, with its clips
 * and sounds. A drag ends in TouchEnded and a press in DodajMetak; both test for room and, if
 * there is some, meet in UbaciMetak, which counts the round, raises the shared animRun flag and
 * starts the timed routines. InsertEnd, or Seated for the flare, lowers the flag, and until then
 * UbaciMetak turns further rounds away. The flare pistol asks the functions in FlareGate where the
 * long guns ask the tube count.
 */
#include "weapons/longgun/DragObject.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "rig/part_names.h"
#include "rig/parts.h"
#include "weapons/longgun/gizmoShotgun.h"

namespace gr {

namespace {
constexpr const char* kSpawn = "GranSpawn";
constexpr const char* kInDragged = "GranUlazi";
constexpr const char* kInButton = "GranUlazi2";
constexpr const char* kGateOpen = "gateOpen";
constexpr const char* kGateClosed = "gateClosed";
}  // namespace

void DragObject::describe(ClassBuilder<DragObject>& c) {
    GR_FIELDS(c, distance, grenadeIn, PatronOff, FlarePistol, leverAction);
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded, DodajMetak, PrstGore, ShowgParts,
                zvukPatrona);
    c.plays_own_clip(kSpawn);
    c.plays_own_clip(kInDragged);
    c.plays_own_clip(kInButton);
    c.finds(kGate, [](const DragObject& d) { return d.leverAction && !d.FlarePistol; });
    c.plays_state(kGate, kGateOpen,
                  [](const DragObject& d) { return d.leverAction && !d.FlarePistol; });
    c.plays_state(kGate, kGateClosed,
                  [](const DragObject& d) { return d.leverAction && !d.FlarePistol; });
    c.finds(kFlareShown, [](const DragObject& d) { return d.FlarePistol; });
    c.finds(bulletsNo::kText, [](const DragObject& d) { return d.FlarePistol; });
}

// The service is created empty on first use, so callers test each function before they call it.
DragObject::FlareGate& DragObject::flare_gate(App& app) {
    if (auto* g = app.service<FlareGate>()) return *g;
    return app.set_service(std::make_shared<FlareGate>());
}

// The chambered round is part of the count. With max_bullets 5, a count of 4 has room, 5 has room
// only while OnceReloaded is set, and 6 has none.
bool DragObject::tube_has_room(App& app) {
    const auto& b = app.shared<bulletsNo>();
    return b.Bullets < b.max_bullets ||
           (b.Bullets < b.max_bullets + 1 && app.shared<gizmoShotgun>().OnceReloaded);
}

void DragObject::on_enable() {
    // UbaciMetak returns at once while animRun is set, so a flag left over from earlier would
    // block loading.
    shared<DragObject>().animRun = false;
    MousePress = false;
    own_clip(kSpawn);
}

void DragObject::start() {
    MousePress = false;
    auto& s = shared<DragObject>();
    s.animRun = s.grIn = s.prstDole = false;
    grA = Ref<AudioSource>(object()->get<AudioSource>());
}

void DragObject::TouchBegan() {
    shared<DragObject>().prstDole = true;
}

void DragObject::TouchDragged() {
    MousePress = true;
    rig::follow_pointer(app(), object(), distance - rig::kCarryLift);
    shared<DragObject>().prstDole = true;
}

void DragObject::on_volume_enter(TouchVolume& other) {
    if (other.volume_tag() == kChamberTag) entered = true;
}

void DragObject::on_volume_exit(TouchVolume&) {
    entered = false;
}

void DragObject::TouchEnded() {
    shared<DragObject>().prstDole = false;
    bool in = false;
    if (entered) {
        if (FlarePistol) {
            const auto& gate = flare_gate(app());
            in = gate.barrel_open && gate.barrel_open(app()) && !shared<DragObject>().grIn;
        } else {
            in = tube_has_room(app());
        }
    }
    if (in)
        UbaciMetak();
    else
        NeIdeAnim();
}

void DragObject::DodajMetak() {
    auto& s = shared<DragObject>();
    s.prstDole = true;
    if (FlarePistol) {
        const auto& gate = flare_gate(app());
        const bool open = gate.barrel_open && gate.barrel_open(app());
        const bool busy = s.animRun || (gate.trigger_busy && gate.trigger_busy(app())) ||
                          (gate.barrel_busy && gate.barrel_busy(app()));
        if (open && !s.grIn && !busy)
            UbaciMetak();
        else
            patron_off();
        return;
    }
    // Tested before the room, so a press during a running insertion is ignored without the refusal
    // click.
    if (s.animRun) return;
    if (tube_has_room(app())) {
        UbaciMetak();
    } else {
        own_clip(kSpawn);
        patron_off();
    }
}

void DragObject::PrstGore() {
    shared<DragObject>().prstDole = false;
}

void DragObject::UbaciMetak() {
    auto& s = shared<DragObject>();
    if (s.animRun) return;
    // MousePress tells a drop from a button press and picks the clip and the sound's delay, so it
    // must be read before it is cleared below.
    if (MousePress) {
        own_clip(kInDragged);
        start_routine(SoundAfter(0.1f));
    } else {
        own_clip(kInButton);
        start_routine(SoundAfter(0.5f));
    }
    MousePress = false;
    bulletsNo::inc_bulets(app());
    // Another drop counts only after the cartridge has entered the chamber volume again.
    entered = false;
    s.animRun = true;
    start_routine(InsertEnd());
    // The flare shows seated from the insertion itself rather than from an event of its clip.
    if (FlarePistol) ShowgParts();
}

void DragObject::NeIdeAnim() {
    patron_off();
    // The tube cartridge's refusal starts the click twice in the same frame (a louder click).
    if (!FlarePistol) patron_off();
    MousePress = false;
    own_clip(kSpawn);
}

Routine DragObject::SoundAfter(float wait) {
    co_await seconds(wait);
    if (leverAction && !FlarePistol) {
        if (Object* gate = find(kGate)) {
            rig::play_state(gate, kGateOpen);
            co_await seconds(0.21f);
            rig::play_state(gate, kGateClosed);
        }
    }
    zvukPatrona();
}

// A tube cartridge is back at its start after 0.7 s, or 1.1 s on the lever gun, and animRun drops
// 0.1 s later. The flare skips the spawn clip and so stays where it was put.
Routine DragObject::InsertEnd() {
    co_await seconds(0.7f);
    if (!FlarePistol) {
        if (leverAction) co_await seconds(0.4f);
        own_clip(kSpawn);
    }
    co_await seconds(0.1f);
    shared<DragObject>().animRun = false;
}

void DragObject::ShowgParts() {
    start_routine("ShowgParts", Seated());
}

Routine DragObject::Seated() {
    co_await seconds(0.33f);
    auto& s = shared<DragObject>();
    // From here both loading paths refuse a second flare.
    s.grIn = true;
    rig::set_drawn(find(kFlareShown), true);
    if (Object* t = find(bulletsNo::kText)) set_text(t, "1/1");
    s.animRun = false;
    entered = false;
}

void DragObject::zvukPatrona() {
    rig::one_shot(grA, grenadeIn);
}

void DragObject::patron_off() {
    rig::one_shot(grA, PatronOff);
}

void DragObject::own_clip(const char* clip) {
    if (auto* p = object()->get<ClipPlayer>()) p->play(clip);
}

}  // namespace gr
