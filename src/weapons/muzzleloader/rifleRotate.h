#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The weapon body of a muzzle-loader: a tap (or the reload tool button) turns it upright for
// loading and back again; the rain effect follows the pose.
class rifleRotate : public Behaviour {
  public:
    GR_COMPONENT(rifleRotate)
    static constexpr const char* kRifleRotate = "RifleRotate";
    static constexpr const char* kRifleBack = "RifleBack";
    static constexpr const char* kFlask = "Barut";
    static constexpr const char* kBody = "Telo";  // the object this part sits on
    struct Shared {
        bool musketRot = false;  // turned upright (the loading position)
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, musketRot); }
    };
    static void describe(ClassBuilder<rifleRotate>& c);

    Ref<AudioSource> rifleSrc;       // the weapon's own sound source
    SoundRef rotate, rotateInverse;  // the weapon turned upright, and turned back
    Ref<Object> RainGO;
    bool duelmark = false;  // the pistol: its own rain poses

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void ReloadBack();
    void ReloadFwd() {}

    // The rain pose of this weapon, upright or lying.
    void rain_pose(bool upright);

  private:
    void turn();
    Routine restore();
    Routine lying_later();
};

}  // namespace gr
