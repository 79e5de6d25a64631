#pragma once
#include <glm/vec2.hpp>

#include "weapons/muzzleloader/LoosePart.h"

namespace gr {

// The ball: dragged onto the muzzle (or sent by its tool button) once the powder is in, it is
// seated at the muzzle for the rod to ram down.
class DragBall : public mz::LoosePart {
  public:
    GR_COMPONENT(DragBall)
    static constexpr const char* kSpawn = "zrnoSpawn";
    static constexpr const char* kInShort = "zrnoInShort";
    static constexpr const char* kIn = "zrnoIn";
    static constexpr const char* kMuzzleBall = "Zrno";
    static constexpr const char* kBall = "MetakZrno";  // the object this part sits on
    struct Shared {
        bool zrnoIn = false;    // the ball is in the barrel
        bool prstDole = false;  // a finger is on the part
        bool animRun = false;   // being seated or refused
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, zrnoIn, prstDole, animRun); }
    };
    static void describe(ClassBuilder<DragBall>& c);
    DragBall() : LoosePart(rig::kChamberTag) {}

    // The hint markers' positions (local, world units): each step of the loading order, from the
    // charged barrel to the set trigger.
    glm::vec2 helpNapunjen{0}, helpPositionCev{0}, helpIspraviPusku{0}, helpSveZavrseno{0},
        helpPosBarut{0}, helpSipkaVodoravno{0}, helpPosCap{0}, helpTrigPos{0};

    void on_enable() override;
    void start() override;
    void TouchDragged();
    void TouchEnded();
    void DodajMetak();
    void PrstGore();

  private:
    void drop();
    void seat();
    Routine seat_sound(float delay);
    Routine settle();
    Routine refusal();
    Routine NeedHelp() override;
};

}  // namespace gr
