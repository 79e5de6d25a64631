#include "weapons/revolver/gunflash.h"

#include "weapons/revolver/rev_util.h"

namespace gr {

void gunflash::describe(ClassBuilder<gunflash>& c) {
    GR_FIELDS(c, flash1, flash2, animeSmoke);
    GR_HANDLERS(c, firesprite, StartFlash);
}

void gunflash::start() {
    anime = Ref<AnimController>(animeSmoke ? animeSmoke->get<AnimController>() : nullptr);
    rev::set_drawn(object(), false);
    rev::set_drawn(flash1, false);
    rev::set_drawn(flash2, false);
}

Routine gunflash::firespritewait() {
    // The big flash comes with the shot, before the muzzle has risen; the small one follows
    // as the gases thin out, then the smoke leaves the bore.
    rev::set_drawn(flash1, true);
    co_await seconds(0.04f);
    rev::set_drawn(flash1, false);
    rev::set_drawn(flash2, true);
    co_await seconds(0.03f);
    rev::set_drawn(flash2, false);
    rev::play_state(anime, "smokestart");
}

}  // namespace gr
