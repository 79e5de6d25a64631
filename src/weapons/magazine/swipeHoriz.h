#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "rig/lever_swipe.h"

namespace gr {

// The safety lever of the magazine-fed weapons, on "lock": a swipe or tool button 3 puts it to
// fire or to safe; it may open and shut the panel and lowers a cocked hammer on safe.
class swipeHoriz : public Behaviour, public rig::EndStopLeverFields {
  public:
    GR_COMPONENT(swipeHoriz)
    struct Shared {
        bool locked = true;     // safety on
        bool auto_ = false;     // lever in the fire position (`auto`)
        bool prstDole = false;  // the lever is pressed
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, locked);
            f.field("auto", &Shared::auto_);
            GR_FIELDS(f, prstDole);
        }
    };
    static void describe(ClassBuilder<swipeHoriz>& c);

    static constexpr const char* kLock = "lock";
    static constexpr const char* kPanelUp = "PanelUp";
    static constexpr const char* kPanelDown = "PanelDown";

    bool openPanel = false;  // the lever opens the panel at fire and shuts it at safe

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();
    void LockState();

    // The two moves of the lever and a refused swipe.
    void fire_move();
    void safe_move();
    void refuse();

  private:
    void show_panel(bool open);
    void sound(const SoundRef& s);
    Routine settle_on();
    Routine settle_off();
    Routine view_move();
};

}  // namespace gr
