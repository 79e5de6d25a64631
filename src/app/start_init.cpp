#include "app/start_init.h"

namespace gr {

void start_init::describe(ClassBuilder<start_init>& c) {
    c.field("check1", &start_init::check1)
        .field("check2", &start_init::check2)
        .field("PanelMenu2", &start_init::PanelMenu2)
        .field("FlashTurnedOn", &start_init::FlashTurnedOn);
}

void start_init::awake() { shared<start_init>().Instance = Ref<start_init>(this); }

}  // namespace gr
