/*
 * Connects a rig's parts to the on-screen tool buttons. Each handler hands its own target to
 * bind(), which writes it into the matching button's _toolScript_ButtonsReflection; from then on
 * that component sends the touch messages.
 */
#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"

#include <algorithm>
#include <string>

#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "rig/shell_view.h"

namespace gr {

void follow_time_scale(App& app) {
    // Sets one app-wide pitch scale, so it has to be called again whenever the time scale changes.
    app.audio().set_pitch_scale(rig::sound_pitch(app));
}

void _toolScript::describe(ClassBuilder<_toolScript>& c) {
    GR_FIELDS(c, scrFIRE, scrRELOAD, scrLOCK, scrCLIP, scrAttGrenade, scrSilencer, scrGunStock,
              scrFrontHandle, scrRammingRod);
    GR_HANDLERS(c, FIRE, RELOAD, LOCK, CLIP, AttGrenade, Silencer, GunStock, FrontHandle,
                RammingRod);
}

void _toolScript::start() {
    panel_gun_menu = Ref<Object>(find("panel_gun_menu"));
}

// Looks the panel up again if start() has not found it yet, so binding may come first. A missing
// panel, button or component leaves things as they are; otherwise the previous target is replaced,
// even by an empty one.
void _toolScript::bind(int n, const Ref<Object>& target) {
    if (!panel_gun_menu) panel_gun_menu = Ref<Object>(find("panel_gun_menu"));
    Object* panel = panel_gun_menu.get();
    if (!panel) return;
    Object* btn = panel->find_child("btn_gun_meny_" + std::to_string(n));
    if (!btn) return;
    if (auto* r = btn->get<_toolScript_ButtonsReflection>()) r->button = target;
}

void _toolScript::FIRE(bool) {
    bind(1, scrFIRE);
}
void _toolScript::RELOAD(bool) {
    bind(2, scrRELOAD);
}
void _toolScript::LOCK(bool) {
    bind(3, scrLOCK);
}
void _toolScript::CLIP(bool) {
    bind(4, scrCLIP);
}
void _toolScript::AttGrenade(bool) {
    bind(5, scrAttGrenade);
}
void _toolScript::Silencer(bool) {
    bind(6, scrSilencer);
}
void _toolScript::GunStock(bool) {
    bind(7, scrGunStock);
}
void _toolScript::FrontHandle(bool) {
    bind(8, scrFrontHandle);
}
void _toolScript::RammingRod(bool) {
    bind(9, scrRammingRod);
}

// The handlers ignore their argument, so true has no meaning here.
void _toolScript::bind_all() {
    FIRE(true);
    RELOAD(true);
    LOCK(true);
    CLIP(true);
    AttGrenade(true);
    Silencer(true);
    GunStock(true);
    FrontHandle(true);
    RammingRod(true);
}

}  // namespace gr
