#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The ejector rod: empties the swung-out cylinder (double action) or ejects the chamber at the
// loading gate (single action, at half cock), with the drop sounds of what fell out.
class gunempty : public Behaviour {
  public:
    GR_COMPONENT(gunempty)
    struct Shared {
        bool prstDole = false;  // a finger is down on the ejector
        int brojac = 0;         // spent cases counted for their drop sounds
        int brojac2 = 0;        // live cartridges counted for their drop sounds
        // An emptying runs (from the rod's push to its return): nothing may be loaded then.
        bool ejecting = false;
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, prstDole, ejecting, brojac, brojac2);
        }
    };
    static void describe(ClassBuilder<gunempty>& c);

    SoundRef EjectingRodClip, Puni;  // the ejector rod, and a live cartridge dropping
    // A case dropping, and the refusal (cylinder not swung out).
    Ref<AudioSource> Prazni, NijeSpusten;
    // Parts whose controllers play the gun's and the ejection's states.
    Ref<Object> gunobj, emptyobj;
    Ref<AnimController> anime, anime2;
    bool animRun = false;
    Ref<Object> RainGO;
    bool Serpa = false;       // the Serpa's rain placement
    bool SingleShot = false;  // single action: one chamber at a time through the gate

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void ReloadBack() { TouchBegan(); }
    void ReloadFwd();
    void TouchEnded();
    void PrazniAnim();

  private:
    Routine gunwait();
    Routine shellwait();
    Routine bulletwait();
    void place_rain(bool starting);
    AudioSource* own_source() const;
};

}  // namespace gr
