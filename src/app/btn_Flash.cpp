/*
 * Passes the press straight on to the registered start_init instance, and drops it when there is
 * none.
 */
#include "app/btn_Flash.h"

#include "app/start_init.h"

namespace gr {

void btn_Flash::AskForCameraPremission() {
    if (auto menu = shared<start_init>().Instance) menu->AskForCameraPremission();
}

}  // namespace gr
