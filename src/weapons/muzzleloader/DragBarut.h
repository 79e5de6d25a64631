#pragma once
#include <glm/vec2.hpp>

#include "weapons/muzzleloader/LoosePart.h"

namespace gr {

// The powder flask "Barut": dragged onto the muzzle of the upright weapon (or sent by the
// powder tool button) it pours a charge. It also places the hints of the loading order and, for
// the trigger, the set-trigger hint.
class DragBarut : public mz::LoosePart {
  public:
    GR_COMPONENT(DragBarut)
    static constexpr const char* kIdle = "barutIdle";
    static constexpr const char* kInShort = "barutInShort";
    static constexpr const char* kIn = "barutIn";
    struct Shared {
        bool powdered = false;  // powder is in the barrel
        bool prstDole = false;  // a finger is on the part
        bool animRun = false;   // pouring; held for 5 s after a pour
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, powdered, prstDole, animRun); }
    };
    static void describe(ClassBuilder<DragBarut>& c);
    DragBarut() : LoosePart(rig::kChamberTag) {}

    // The hint markers' positions (local, world units): each step of the loading order, from the
    // muzzle to the set trigger.
    glm::vec2 helpPositionCev{0}, helpPosNapunjen{0}, helpIspraviPusku{0}, helpSveZavrseno{0},
        helpPositionRot{0}, helpSipkaVodoravno{0}, helpPosCap{0}, helpTrigPos{0}, setTrigPos{0};

    void on_enable() override;
    void start() override;
    void TouchDragged();
    void TouchEnded();
    void DodajBarut();
    void PozHelp();
    void SetTrigerHelp();

  private:
    void drop();
    void pour();
    void refuse();
    Routine seat_sound(float delay);
    Routine busy();
    Routine refusal();
    Routine NeedHelp() override;
};

}  // namespace gr
