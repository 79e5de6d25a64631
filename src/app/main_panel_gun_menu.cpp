/*
 * Dims the tool buttons after a spell without touches, using a counter that one endless routine
 * lowers each second and the touch handler refills.
 */
#include "app/main_panel_gun_menu.h"

#include <algorithm>
#include <string>
#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void main_panel_gun_menu::describe(ClassBuilder<main_panel_gun_menu>& c) {
    GR_FIELDS(c, cekaj_smanji_alpha);
    GR_HANDLERS(c, SET_cekaj_smanji_alpha);
}

void main_panel_gun_menu::start() {
    start_routine("fade", fade());
}

void main_panel_gun_menu::set_alpha(float a) {
    for (int i = 1; i <= 9; ++i)
        if (Object* b = object()->find_child("btn_gun_meny_" + std::to_string(i)))
            if (auto* img = b->get<UIImage>()) img->color.a = a;
}

Routine main_panel_gun_menu::fade() {
    for (;;) {
        // Dimming happens on the tick that reads 1, so once per countdown: 5, 4, 3, 2, 1, then 0,
        // where nothing changes until the next refill.
        if (cekaj_smanji_alpha == 1) set_alpha(0.2f);
        if (cekaj_smanji_alpha > 0) --cekaj_smanji_alpha;
        co_await seconds(1.0f);
    }
}

void main_panel_gun_menu::SET_cekaj_smanji_alpha() {
    cekaj_smanji_alpha = 5;
    set_alpha(1.0f);
}

}  // namespace gr
