/*
 * Swaps two pictures, "PanelUp" and "PanelDown", and keeps the shared panelOpen flag that other
 * code reads. start() fetches the audio source from the "PanelDown" object and puts flag and
 * pictures in the closed state; TouchEnded then flips them together.
 */
#include "app/PanelUp.h"

#include "platform/core/sprite.h"
#include "platform/core/ui.h"

namespace gr {

void PanelUp::describe(ClassBuilder<PanelUp>& c) {
    GR_FIELDS(c, on, off);
    GR_HANDLERS(c, TouchEnded);
}

void PanelUp::show(const char* name, bool visible) {
    Object* o = find(name);
    if (!o) return;
    // Switches the renderers off rather than the object, so "PanelDown" stays active while hidden
    // and its audio source is not deactivated with it.
    if (auto* sr = o->get<SpriteRenderer>()) sr->set_enabled(visible);
    if (auto* img = o->get<UIImage>()) img->set_enabled(visible);
}

void PanelUp::start() {
    if (Object* down = find("PanelDown")) {
        aud = Ref<AudioSource>(down->get<AudioSource>());
        if (auto* a = aud.get()) a->set_pitch(1.3f);
    }
    shared<PanelUp>().panelOpen = false;
    show("PanelDown", false);
    show("PanelUp", true);
}

void PanelUp::play(const SoundRef& s) {
    if (auto* a = aud.get()) a->play_one_shot(s);
}

void PanelUp::TouchEnded() {
    bool& open = shared<PanelUp>().panelOpen;
    if (!open) {
        show("PanelDown", true);
        show("PanelUp", false);
        play(on);
        play(off);
    } else {
        play(off);
        show("PanelDown", false);
        show("PanelUp", true);
        play(on);
    }
    open = !open;
}

}  // namespace gr
