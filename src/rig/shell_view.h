#pragma once
#include <memory>

#include "platform/core/app.h"

namespace gr::rig {

// The shot-sound theme the user chose in the gun view.
enum class ShotTheme { normal, metal, zombie, glass };

// What weapon parts read of the gun view around them and ask of it. The shell provides the
// one implementation at start (an App service); an App without the shell, such as an engine
// test, reads these defaults. Weapons never include the shell's headers: this is the door.
class ShellView {
  public:
    virtual ~ShellView() = default;

    // Firing uses up no rounds (stored switch 5, `main_init._unlimitAmmo`).
    virtual bool unlimited_ammo() const { return false; }
    // A stored switch as the gun view applied it (`main_init.checkKontrole_b`): 3 mirrored
    // layout, 10 rain effect, ...
    virtual bool switch_on(int /*index*/) const { return false; }
    // Hint markers may be shown (`showTips.tipsOn`).
    virtual bool tips_on() const { return false; }
    // The weapon's panel is raised (`PanelUp.panelOpen`).
    virtual bool panel_open() const { return false; }
    // The view is mirrored left to right (`mirror.mirorBool`).
    virtual bool mirrored() const { return false; }
    // The zoom step 0, 1 or 2 (`btn_Zoom.zoom_ratio`).
    virtual int zoom_step() const { return 0; }
    // Which shot sound a fire step plays (`SndChange`).
    virtual ShotTheme theme() const { return ShotTheme::normal; }
    // A finger is dragging the zoomed view (`_drag.prstDole`).
    virtual bool view_dragged() const { return false; }

    // The rig asks the gun view to show its tips shortly after set-up
    // (`main_init.ShowTipsOnStart`).
    virtual void show_tips_on_start() {}
    // The rig has no varied sounds; the gun view hides their control (`main_init.VariousSnd`).
    virtual void hide_various_sounds() {}
    // Once per shot: vibration and flash as the settings say.
    virtual void shot_feedback() {}
    // Asks the host for an advert between magazines or belts ("reklama_Home_NoAdmob"; skipped
    // in the development environment, a failure ignored).
    virtual void request_advert() {}
    // Commits the stored settings now (a moment the user may quit right after).
    virtual void flush_settings() {}
    // Raises or lowers the weapon's panel from the rig (`PanelUp.panelOpen`): a safety lever
    // that opens the panel, a rig without a plate whose panel counts as open.
    virtual void set_panel_open(bool /*open*/) {}
};

// The App's shell view (the defaults when none is installed).
ShellView& shell(App& app);
void set_shell(App& app, std::shared_ptr<ShellView> view);

// The pitch every sound follows in slow motion: the time scale, never below one half.
float sound_pitch(const App& app);

}  // namespace gr::rig
