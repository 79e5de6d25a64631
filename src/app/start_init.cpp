#include "app/start_init.h"

#include "app/_initScript_globalVar.h"
#include "app/stored_settings.h"
#include "host/host.h"

namespace gr {

void start_init::describe(ClassBuilder<start_init>& c) {
    c.field("check1", &start_init::check1)
        .field("check2", &start_init::check2)
        .field("PanelMenu2", &start_init::PanelMenu2)
        .field("FlashTurnedOn", &start_init::FlashTurnedOn)
        .handler("provereZaFlash", &start_init::provereZaFlash)
        .handler("AskForCameraPremission", &start_init::AskForCameraPremission)
        .handler("GivePremissionToCameraFromAS", &start_init::GivePremissionToCameraFromAS);
}

void start_init::awake() { shared<start_init>().Instance = Ref<start_init>(this); }

void start_init::show_checks(bool on) {
    for (Ref<Object>* c : {&check1, &check2})
        if (Object* o = c->get()) o->set_active(on);
}

void start_init::provereZaFlash() {
    auto& st = settings(app());
    auto& sh = shared<start_init>();
    FlashTurnedOn = st.get_int("FlashUkljucen", 0);
    auto& bridge = host(app());
    if (!bridge.development())
        if (auto answer = bridge.call_bool("HasCameraaPremission", {})) sh.hasCameraPremission = *answer;
    if (sh.hasCameraPremission) {
        show_checks(FlashTurnedOn == 1);
        return;
    }
    show_checks(false);
    FlashTurnedOn = 0;
    st.set_int("FlashUkljucen", 0);
    st.flush();
}

void start_init::AskForCameraPremission() {
    auto& st = settings(app());
    FlashTurnedOn = st.get_int("FlashUkljucen", 0);
    if (shared<start_init>().hasCameraPremission) {
        const int stored = FlashTurnedOn == 1 ? 0 : 1;
        show_checks(stored == 1);
        st.set_int("FlashUkljucen", stored);
        FlashTurnedOn = stored;
        st.flush();
        return;
    }
    auto& bridge = host(app());
    if (bridge.development()) return;
    // A failed request means no permission for now; the flash stays off until the host answers.
    bridge.call("RequestCameraPremission", {});
    if (bridge.last_call_failed()) shared<start_init>().hasCameraPremission = false;
}

void start_init::GivePremissionToCameraFromAS(const std::string& itsBool) {
    if (apply_camera_permission(app(), itsBool) == std::optional<bool>(true))
        if (Object* c = check2.get()) c->set_active(true);
}

}  // namespace gr
