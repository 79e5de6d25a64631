#include "app/_initScript_globalVar.h"

#include <vector>

#include <algorithm>
#include <cctype>

#include "app/save_load_GlobalSettings.h"
#include "app/start_init.h"
#include "app/stored_settings.h"
#include "host/host.h"

namespace gr {

void _initScript_globalVar::describe(ClassBuilder<_initScript_globalVar>& c) {
    GR_FIELDS(c, settings1, settings2);
    GR_HANDLERS(c, GivePremissionToCameraFromAS);
}

void _initScript_globalVar::on_enable() {
    settings(app()).set_string("PauzaZaPrviINT", "da");
    flashPozvan = false;
    start_routine("refresh", refresh());
}

Routine _initScript_globalVar::refresh() {
    co_await seconds(1.0f);
    // Opening and closing each settings panel loads, re-checks and announces the settings.
    // A panel the user has opened meanwhile stays open: it loaded the settings itself.
    std::vector<Object*> closed;
    for (Ref<Object>* s : {&settings1, &settings2})
        if (Object* o = s->get(); o && !o->active_self()) closed.push_back(o);
    for (Object* o : closed) o->set_active(true);
    for (Object* o : closed) o->set_active(false);
    shared<_initScript_globalVar>().novoOruzje = false;
}

void _initScript_globalVar::a_PucajnEfekti(App& app) {
    auto& bridge = host(app);
    const auto& sw = app.shared<save_load_GlobalSettings>().checkKontrole_b;
    // Before any settings panel has loaded the switches there is nothing to go by: the shot
    // makes no request at all.
    if (sw.empty()) return;
    if (sw[0] && !bridge.development()) bridge.call("Vibrate", {""});
    auto menu = app.shared<start_init>().Instance;
    if (menu && menu->FlashTurnedOn == 1 && !bridge.development()) bridge.call("Flash", {""});
}

std::optional<bool> apply_camera_permission(App& app, const std::string& itsBool) {
    std::string s = itsBool;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    auto& sh = app.shared<start_init>();
    if (s == "true") {
        sh.hasCameraPremission = true;
        if (auto menu = sh.Instance) menu->FlashTurnedOn = 1;
        auto& st = settings(app);
        st.set_int("FlashUkljucen", 1);
        st.flush();
        if (auto menu = sh.Instance)
            if (Object* c = menu->check1.get()) c->set_active(true);
        return true;
    }
    if (s == "false") {
        sh.hasCameraPremission = false;
        return false;
    }
    return std::nullopt;
}

void _initScript_globalVar::GivePremissionToCameraFromAS(const std::string& itsBool) {
    apply_camera_permission(app(), itsBool);
}

}  // namespace gr
