#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The revolver latch "otvarac": swings the cylinder out and back, or opens and closes the
// loading gate of the single action. `locktrig` is the open flag every revolver part reads.
class lockSC : public Behaviour {
  public:
    GR_COMPONENT(lockSC)
    struct Shared {
        bool locktrig = false;  // the cylinder is swung out, or the loading gate open (false)
        bool rotate = false;    // the rotating latch is turned (false)
        bool prstDole = false;  // a finger is down on the latch (false)
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, locktrig, rotate, prstDole); }
    };
    static void describe(ClassBuilder<lockSC>& c);

    // The latch kind; a rig sets exactly one.
    bool lockColt = false, lockSlide = false, lockRotate = false, lockSingle = false;
    Ref<AudioSource> BurenceOtv, BurenceZat;  // the cylinder opens and closes
    // The swinging cylinder; its controller plays the open and close states.
    Ref<Object> chamberObj;
    Ref<AnimController> anime, lockanime;
    Ref<Object> player;
    bool stopHelp = false;
    glm::vec2 helpPosition{0.0f};  // the latch hint's marker position (local, world units)
    int P = 0;

    void start() override;
    void TouchBegan();
    void LockState() { TouchBegan(); }
    void TouchEnded();

  private:
    Routine NeedHelp();
};

}  // namespace gr
