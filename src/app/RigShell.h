#pragma once
#include "rig/shell_view.h"

namespace gr {

// The shell's answers to the rig layer: the gun view's switches, view flags and theme read
// from the shell classes' own class-wide state, and the shot feedback.
class RigShell final : public rig::ShellView {
  public:
    explicit RigShell(App& app) : app_(app) {}
    bool unlimited_ammo() const override;
    bool switch_on(int index) const override;
    bool tips_on() const override;
    bool panel_open() const override;
    bool mirrored() const override;
    int zoom_step() const override;
    rig::ShotTheme theme() const override;
    bool view_dragged() const override;
    void request_advert() override;
    void show_tips_on_start() override;
    void hide_various_sounds() override;
    void shot_feedback() override;
    void flush_settings() override;
    void set_panel_open(bool open) override;

  private:
    App& app_;
};

}  // namespace gr
