/*
 * Translates pointer events on a tool button into messages for the rig part held in `button`. The
 * number at the end of the object's name selects the message, so the same component serves each
 * button. Press and release send one message each, and update() repeats the hold message for
 * button 1. Each path also refreshes the sound pitch.
 */
#include "app/_toolScript_ButtonsReflection.h"

#include "app/_toolScript.h"

#include <algorithm>
#include <string>
#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void _toolScript_ButtonsReflection::describe(ClassBuilder<_toolScript_ButtonsReflection>& c) {
    GR_FIELDS(c, button);
    GR_HANDLERS(c, OnPress, OnRelease, OnEnter, OnLeave, OnClick);
}

// "btn_gun_meny_4" gives 4. A name without the prefix gives 0, which matches no case, so such a
// button sends nothing.
int _toolScript_ButtonsReflection::number() const {
    const std::string& n = object()->name();
    const std::string prefix = "btn_gun_meny_";
    if (n.rfind(prefix, 0) != 0) return 0;
    return std::atoi(n.c_str() + prefix.size());
}

void _toolScript_ButtonsReflection::slowdown() {
    follow_time_scale(app());
}

void _toolScript_ButtonsReflection::OnPress() {
    // Comes before the target check, so the pitch follows the time scale even for a button that is
    // not bound.
    slowdown();
    Object* t = button.get();
    if (!t) return;
    switch (number()) {
        case 1:
            // The first hold message goes out with the press itself; update() sends the following
            // ones.
            send_message(t, "TouchHeld");
            break;
        case 2:
            send_message(t, "ReloadBack");
            break;
        case 3:
            send_message(t, "LockState");
            break;
        case 4:
            send_message(t, "TouchBegan", {}, false);
            break;
        case 5:
            send_message(t, "DodajMetak");
            break;
        case 6:
            send_message(t, "DodajMoon");
            break;
        case 7:
            send_message(t, "StaviKapislu");
            break;
        case 8:
            send_message(t, "DodajBarut");
            break;
        case 9:
            send_message(t, "TouchBegan", {}, false);
            break;
        default:
            break;
    }
}

void _toolScript_ButtonsReflection::OnRelease() {
    slowdown();
    Object* t = button.get();
    if (!t) return;
    switch (number()) {
        case 1:
            send_message(t, "TouchEnded", {}, false);
            break;
        case 2:
            send_message(t, "ReloadFwd");
            break;
        case 3:
            // Press and release are not a matching pair of names here: button 3 starts with
            // LockState and ends with TouchEnded.
            send_message(t, "TouchEnded", {}, false);
            break;
        case 4:
            send_message(t, "TouchEnded", {}, false);
            break;
        case 5:
            send_message(t, "PrstGore");
            break;
        case 6:
            send_message(t, "PrstGore");
            break;
        case 9:
            send_message(t, "TouchEnded", {}, false);
            break;
        default:
            break;  // 7 and 8 send nothing on release
    }
}

void _toolScript_ButtonsReflection::OnEnter() {
    isInside = true;
}

void _toolScript_ButtonsReflection::OnLeave() {
    isInside = false;
}

void _toolScript_ButtonsReflection::update() {
    // Held by the pointer, or by a key that holds this button down.
    const auto* own = object()->get<UIButton>();
    // isInside is required for a key hold as well as for the pointer, and on_disable() clears it,
    // so a button that was hidden sends nothing until it is entered again.
    if (!isInside || !(app().input().pointer_held() || (own && own->pressed()))) return;
    slowdown();
    if (Object* t = button.get(); t && number() == 1) send_message(t, "TouchHeld");
}

}  // namespace gr
