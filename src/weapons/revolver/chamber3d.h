#pragma once
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The cylinder "barel3d": turns smoothly towards the cylinder angle, spins on a tap (double
// action) or a downward swipe (single action), closes when the open cylinder is tapped, and
// notes whether the chamber at the loading gate is occupied.
class chamber3d : public Behaviour {
  public:
    GR_COMPONENT(chamber3d)
    struct Shared {
        bool Popunjeno = false;  // the chamber at the gate angle is occupied (false)
        // Smoothing of the cylinder's turn, the share of the way a frame (0.3).
        float rotateFloat = 0.3f;
        bool spinTap = false;   // a spin may run; cleared to stop it (false)
        bool prstDole = false;  // a finger is down on the cylinder (false)
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, Popunjeno, rotateFloat, spinTap, prstDole);
        }
    };
    static void describe(ClassBuilder<chamber3d>& c);

    // The cylinder closes, the spin's ratchet, one click, the cylinder is locked.
    Ref<AudioSource> BurenceZat, Spin1, Spin2, Off;
    bool singleShot = false;  // the revolver is single action
    float rotateBure = 0.0f;
    glm::vec2 firstPressPos{0.0f}, secondPressPos{0.0f}, currentSwipe{0.0f};
    // The piece that turns; empty: this part. A touch volume lies in the screen plane, so a
    // rig keeps the volume on a part that stays flat and turns a child.
    Ref<Object> rotor;

    void start() override;
    void update() override;
    void TouchBegan();
    void TouchEnded();
    void ProveriMesto();

  private:
    Routine dragbarell();
    Routine dragbarell2();
    Routine check();
};

// Whether a swipe (release minus press, screen pixels) spins the single-action cylinder.
bool swipe_spins(glm::vec2 swipe);

}  // namespace gr
