#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/loose_part.h"

namespace gr {

class TouchVolume;

// A cartridge ("metakdummy") or moon clip ("Clip moon_0") dragged into the open cylinder or
// sent in by a tool button. It checks the room, times the insert animation and its sounds and
// raises the controller's insert or moon request; a refusal clicks and asks for a hint.
class DragObjRev : public Behaviour, public rig::LooseFields {
  public:
    GR_COMPONENT(DragObjRev)
    struct Shared {
        bool prstDole = false;  // a finger is down on the loader (or its tool button is held)
        bool animRun = false;   // an insert animation is running; no second insert starts
        // Never raised here; while false a press switches the part's controller off.
        bool grIn = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, prstDole, animRun, grIn); }
    };
    static void describe(ClassBuilder<DragObjRev>& c);

    bool single = false;      // the loader carries one cartridge
    bool moon = false;        // the loader carries a moon clip
    bool singleShot = false;  // the revolver is single action (loads through the gate)
    float OduzmiDistanceOnDrag = 4.5f;
    bool isDragged = false;
    SoundRef pickingBullet;  // played when the item is picked up
    Ref<Object> MetakGO, MoonGO;
    Ref<ClipPlayer> metakAnim, moonAnim;

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();
    void on_volume_enter(TouchVolume& other) override;
    void on_volume_exit(TouchVolume& other) override;
    void DodajMetak();
    void DodajMoon();
    void PrstGore();
    void IdleAnimMetak();

  private:
    void UbaciMetak();
    void BulletInBarrel();
    void NeIdeAnim();
    void idle_clip();
    void play_own(const char* clip);
    Routine ZvukOdmah();
    Routine ZvukKasni();
    Routine metakwait(bool dragged);
    Routine moonwait(bool dragged);
    Routine AnimatorOff(bool dragged);
    Routine GrenadeSnd(bool dragged);
    Routine Shake();
};

}  // namespace gr
