#pragma once
#include <glm/vec2.hpp>

#include "weapons/muzzleloader/LoosePart.h"

namespace gr {

// The percussion cap "Kapisla": dragged onto the nipple (or sent by its tool button) with the
// hammer at half or full cock it is pressed on and rides with the weapon body "Telo".
class DragCap : public mz::LoosePart {
  public:
    GR_COMPONENT(DragCap)
    static constexpr const char* kIdle = "capIdle";
    static constexpr const char* kInShort = "capInShort";
    static constexpr const char* kIn = "capIn";
    static constexpr const char* kSpawn = "capSpawn";
    static constexpr const char* kCap = "Kapisla";  // the object this part sits on
    static constexpr const char* kBody = "Telo";
    struct Shared {
        bool capOn = false;     // a cap sits on the nipple
        bool prstDole = false;  // a finger is on the part
        bool animRun = false;   // the cap is being placed
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, capOn, prstDole, animRun); }
    };
    static void describe(ClassBuilder<DragCap>& c);
    DragCap() : LoosePart("cap") {}

    // The hint markers' positions (local, world units): each step of the loading order, from the
    // lowered hammer to the set trigger.
    glm::vec2 helpPosDecocked{0}, helpNapunjen{0}, helpPosNapunjen{0}, helpIspraviPusku{0},
        helpSveZavrseno{0}, helpTrigPos{0};

    void on_enable() override;
    void start() override;
    void TouchDragged();
    void TouchEnded();
    void StaviKapislu();

  private:
    void drop();
    void place();
    Routine seat_sound(float delay);
    Routine settle();
    Routine refusal();
    Routine NeedHelp() override;
};

}  // namespace gr
