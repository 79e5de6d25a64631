#pragma once
#include <glm/vec2.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

class TouchVolume;

// The powder flask "Barut": dragged onto the muzzle of the upright weapon (or sent by the
// powder tool button) it pours a charge. It also places the hints of the loading order and, for
// the trigger, the set-trigger hint.
class DragBarut : public Behaviour {
  public:
    GR_COMPONENT(DragBarut)
    static constexpr const char* kIdle = "barutIdle";
    static constexpr const char* kInShort = "barutInShort";
    static constexpr const char* kIn = "barutIn";
    struct Shared {
        bool powdered = false;  // powder is in the barrel
        bool prstDole = false;  // a finger is on the part
        bool animRun = false;   // pouring; held for 5 s after a pour
        static void describe(Fields<Shared>& f) {
            f.field("powdered", &Shared::powdered)
                .field("prstDole", &Shared::prstDole)
                .field("animRun", &Shared::animRun);
        }
    };
    static void describe(ClassBuilder<DragBarut>& c);

    float distance = 20.0f;
    bool MousePress = false;
    bool entered = false;
    SoundRef grenadeIn, PatronOff;
    Ref<AudioSource> grA;
    Ref<Object> GO_To_Transform;
    glm::vec2 helpPositionCev{0}, helpPosNapunjen{0}, helpIspraviPusku{0}, helpSveZavrseno{0},
        helpPositionRot{0}, helpSipkaVodoravno{0}, helpPosCap{0}, helpTrigPos{0}, setTrigPos{0};

    void on_enable() override;
    void start() override;
    void TouchDragged();
    void TouchEnded();
    void DodajBarut();
    void PozHelp();
    void SetTrigerHelp();
    void on_volume_enter(TouchVolume& other) override;
    void on_volume_exit(TouchVolume& other) override;

  private:
    void drop();
    void pour();
    void refuse();
    void start_or_stop();
    Routine seat_sound(float delay);
    Routine busy();
    Routine refusal();
    Routine NeedHelp();
};

}  // namespace gr
