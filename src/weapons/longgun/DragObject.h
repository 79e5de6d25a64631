#pragma once
#include <functional>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/loose_part.h"
#include "rig/part_names.h"

namespace gr {

class TouchVolume;

// A cartridge dragged into a chamber or a loading gate: the long guns' tube cartridge and the
// flare pistol's flare (`FlarePistol`). Each drop on the long guns feeds one round into the
// tube and a fresh cartridge reappears at its starting place; the flare stays in the chamber
// until it is fired. Tool button 5 ("DodajMetak") inserts without a drag.
class DragObject : public Behaviour, public rig::LooseFields {
  public:
    GR_COMPONENT(DragObject)
    static constexpr const char* kGate = "LoadingGate1";
    static constexpr const char* kFlareShown = "gPart";
    static constexpr const char* kChamberTag = rig::kChamberTag;
    struct Shared {
        bool grIn = false;      // the flare cartridge sits in the chamber
        bool prstDole = false;  // a finger is on the cartridge or on its tool button
        bool animRun = false;   // an insertion is running
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, grIn, prstDole, animRun); }
    };
    static void describe(ClassBuilder<DragObject>& c);

    // What the flare cartridge asks of the flare pistol's barrel and trigger. The break-open
    // family fills these in when it registers (it builds on this family, not the other way
    // round); unset, the barrel reads as shut and nothing as busy.
    struct FlareGate {
        std::function<bool(App&)> barrel_open;   // the barrel is broken open
        std::function<bool(App&)> barrel_busy;   // the barrel is moving
        std::function<bool(App&)> trigger_busy;  // the trigger's shot sequence is running
    };
    static FlareGate& flare_gate(App& app);

    bool MousePress = false;
    // The flare pistol's cartridge (asks the pistol's barrel whether it is open).
    bool FlarePistol = false;
    bool leverAction = false;  // the lever gun's round, taken in at the loading gate

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();
    void on_volume_enter(TouchVolume& other) override;
    void on_volume_exit(TouchVolume& other) override;
    void DodajMetak();
    void PrstGore();
    void ShowgParts();
    void zvukPatrona();

    // The tube takes one more round: below capacity, or at capacity with one chambered.
    static bool tube_has_room(App& app);

  private:
    void UbaciMetak();
    void NeIdeAnim();
    void own_clip(const char* clip);
    void patron_off();
    Routine SoundAfter(float wait);
    Routine InsertEnd();
    Routine Seated();
};

}  // namespace gr
