#pragma once
#include "platform/core/app.h"

namespace gr {

// The idle fade of the tool panel: the buttons dim about four seconds after the last touch.
class main_panel_gun_menu : public Behaviour {
  public:
    GR_COMPONENT(main_panel_gun_menu)
    static void describe(ClassBuilder<main_panel_gun_menu>& c);

    int cekaj_smanji_alpha = 5;
    void start() override;
    void SET_cekaj_smanji_alpha();

  private:
    Routine fade();
    void set_alpha(float a);
};

}  // namespace gr
