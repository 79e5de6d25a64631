/*
 * When awake finds the shared flag set, it clears it, hides two groups and then shows the other
 * two.
 */
#include "app/InitGroups.h"

namespace gr {

void InitGroups::awake() {
    auto& sh = shared<InitGroups>();
    if (!sh.menuFirst) return;
    sh.menuFirst = false;
    for (Ref<Object>* g : {&InitMain, &InitMenuMain})
        if (Object* o = g->get()) o->set_active(false);
    for (Ref<Object>* g : {&Init1, &InitMenu})
        if (Object* o = g->get()) o->set_active(true);
}

}  // namespace gr
