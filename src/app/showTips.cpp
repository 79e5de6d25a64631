/*
 * Clears the class-wide tips flag at start and, one second later, copies whatever value it then
 * has to the toggle on "ShowTips".
 */
#include "app/showTips.h"

#include "platform/core/sprite.h"
#include "platform/core/ui.h"

namespace gr {

void showTips::start() {
    shared<showTips>().tipsOn = false;
    start_routine("sync", sync_toggle());
}

Routine showTips::sync_toggle() {
    co_await seconds(1.0f);
    if (Object* t = find("ShowTips"))
        if (auto* toggle = t->get<UIToggle>()) toggle->set_is_on(shared<showTips>().tipsOn, false);
}

}  // namespace gr
