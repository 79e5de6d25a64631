/*
 * Answers the rig's questions from the app's shared state and passes its requests back to the app.
 * The getters read the shared structs afresh on each call and keep no copies, so a changed setting
 * shows at the next query. The setters write the same structs, and the remaining calls go to the
 * host bridge, the shot effects or the settings store.
 */
#include "app/RigShell.h"
#include "app/ShotTimer.h"

#include "app/PanelUp.h"
#include "app/SndChange.h"
#include "app/_drag.h"
#include "app/_initScript_globalVar.h"
#include "app/btn_Zoom.h"
#include "app/main_init.h"
#include "app/mirror.h"
#include "app/showTips.h"
#include "app/stored_settings.h"
#include "host/host.h"

namespace gr {

bool RigShell::unlimited_ammo() const {
    return app_.shared<main_init>()._unlimitAmmo;
}

bool RigShell::switch_on(int index) const {
    const auto& sw = app_.shared<main_init>().checkKontrole_b;
    // The negative test must come before the cast, which would turn -1 into a huge index. An index
    // outside the list reads as off.
    return index >= 0 && static_cast<size_t>(index) < sw.size() && sw[static_cast<size_t>(index)];
}

bool RigShell::tips_on() const {
    return app_.shared<showTips>().tipsOn;
}

bool RigShell::panel_open() const {
    return app_.shared<PanelUp>().panelOpen;
}

bool RigShell::mirrored() const {
    return app_.shared<mirror>().mirorBool;
}

int RigShell::zoom_step() const {
    return app_.shared<btn_Zoom>().zoom_ratio;
}

rig::ShotTheme RigShell::theme() const {
    const auto& t = app_.shared<SndChange>();
    // The order decides when several flags are set: metal wins over zombie, and zombie over glass.
    if (t.metalSnd) return rig::ShotTheme::metal;
    if (t.zombieSnd) return rig::ShotTheme::zombie;
    if (t.glassSnd) return rig::ShotTheme::glass;
    return rig::ShotTheme::normal;
}

bool RigShell::view_dragged() const {
    return app_.shared<_drag>().prstDole;
}

void RigShell::request_advert() {
    // The bridge skips the call in the development environment and records a failure.
    host(app_).call("reklama_Home_NoAdmob", {""});
}

void RigShell::show_tips_on_start() {
    app_.shared<main_init>().ShowTipsOnStart = true;
}

void RigShell::hide_various_sounds() {
    app_.shared<main_init>().VariousSnd = false;
}

void RigShell::shot_feedback() {
    _initScript_globalVar::a_PucajnEfekti(app_);
    // The timer is optional; without one in the app the shot still gets its effects.
    if (ShotTimer* t = ShotTimer::find(app_)) t->shot();
}

void RigShell::set_panel_open(bool open) {
    // Writes the flag alone; the panel's pictures and sounds are handled in PanelUp.
    app_.shared<PanelUp>().panelOpen = open;
}

void RigShell::flush_settings() {
    settings(app_).flush();
}

}  // namespace gr
