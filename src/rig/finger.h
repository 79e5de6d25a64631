#pragma once
#include "platform/core/app.h"

namespace gr::rig {

// The finger-down rule: every part class that the user presses or drags keeps a class-wide
// `prstDole`, set by its press, cleared by its release and by its first frame. A trigger does
// nothing while any of the parts it names has a finger on it, so a drag or press that slides
// onto the trigger never fires the weapon.
template <class... Parts>
bool finger_down(App& app) {
    return (app.shared<Parts>().prstDole || ...);
}

}  // namespace gr::rig
