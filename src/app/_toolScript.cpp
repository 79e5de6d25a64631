#include "app/_toolScript.h"

#include <algorithm>
#include <string>

#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void follow_time_scale(App& app, float& last) {
    const float scale = app.time_scale();
    if (scale == last) return;
    last = scale;
    app.audio().set_all_pitch(std::max(scale, 0.5f));
}

void _toolScript::describe(ClassBuilder<_toolScript>& c) {
    c.field("scrFIRE", &_toolScript::scrFIRE)
        .field("scrRELOAD", &_toolScript::scrRELOAD)
        .field("scrLOCK", &_toolScript::scrLOCK)
        .field("scrCLIP", &_toolScript::scrCLIP)
        .field("scrAttGrenade", &_toolScript::scrAttGrenade)
        .field("scrSilencer", &_toolScript::scrSilencer)
        .field("scrGunStock", &_toolScript::scrGunStock)
        .field("scrFrontHandle", &_toolScript::scrFrontHandle)
        .field("scrRammingRod", &_toolScript::scrRammingRod)
        .handler("FIRE", &_toolScript::FIRE)
        .handler("RELOAD", &_toolScript::RELOAD)
        .handler("LOCK", &_toolScript::LOCK)
        .handler("CLIP", &_toolScript::CLIP)
        .handler("AttGrenade", &_toolScript::AttGrenade)
        .handler("Silencer", &_toolScript::Silencer)
        .handler("GunStock", &_toolScript::GunStock)
        .handler("FrontHandle", &_toolScript::FrontHandle)
        .handler("RammingRod", &_toolScript::RammingRod);
}

void _toolScript::start() {
    panel_gun_menu = Ref<Object>(find("panel_gun_menu"));
}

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

void _toolScript_ButtonsReflection::describe(ClassBuilder<_toolScript_ButtonsReflection>& c) {
    c.field("button", &_toolScript_ButtonsReflection::button)
        .handler("OnPress", &_toolScript_ButtonsReflection::OnPress)
        .handler("OnRelease", &_toolScript_ButtonsReflection::OnRelease)
        .handler("OnEnter", &_toolScript_ButtonsReflection::OnEnter)
        .handler("OnLeave", &_toolScript_ButtonsReflection::OnLeave)
        .handler("OnClick", &_toolScript_ButtonsReflection::OnClick);
}

int _toolScript_ButtonsReflection::number() const {
    const std::string& n = object()->name();
    const std::string prefix = "btn_gun_meny_";
    if (n.rfind(prefix, 0) != 0) return 0;
    return std::atoi(n.c_str() + prefix.size());
}

void _toolScript_ButtonsReflection::slowdown() {
    follow_time_scale(app(), lastScale);
}

void _toolScript_ButtonsReflection::OnPress() {
    slowdown();
    Object* t = button.get();
    if (!t) return;
    switch (number()) {
        case 1:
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
    if (!isInside || !app().input().button_held()) return;
    slowdown();
    if (Object* t = button.get(); t && number() == 1) send_message(t, "TouchHeld");
}

void main_panel_gun_menu::describe(ClassBuilder<main_panel_gun_menu>& c) {
    c.field("cekaj_smanji_alpha", &main_panel_gun_menu::cekaj_smanji_alpha)
        .handler("SET_cekaj_smanji_alpha", &main_panel_gun_menu::SET_cekaj_smanji_alpha);
}

void main_panel_gun_menu::start() {
    start_routine("fade", fade());
}

void main_panel_gun_menu::set_alpha(float a) {
    for (int i = 1; i <= 9; ++i)
        if (Object* b = object()->find_child("btn_gun_meny_" + std::to_string(i)))
            if (auto* img = b->get<UIImage>()) img->color.a = a;
}

Routine main_panel_gun_menu::fade() {
    for (;;) {
        if (cekaj_smanji_alpha == 1) set_alpha(0.2f);
        if (cekaj_smanji_alpha > 0) --cekaj_smanji_alpha;
        co_await seconds(1.0f);
    }
}

void main_panel_gun_menu::SET_cekaj_smanji_alpha() {
    cekaj_smanji_alpha = 5;
    set_alpha(1.0f);
}

}  // namespace gr
