#pragma once
#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

// The menu controller. It registers itself as the Instance when it wakes; the gun view, the
// settings panels and the shot feedback read its flash state.
class start_init : public Behaviour {
public:
    GR_COMPONENT(start_init)
    struct Shared {
        Ref<start_init> Instance;
        bool hasCameraPremission = false;
        static void describe(Fields<Shared>& f) {
            f.field("Instance", &Shared::Instance).field("hasCameraPremission", &Shared::hasCameraPremission);
        }
    };
    static void describe(ClassBuilder<start_init>& c);

    int FlashTurnedOn = 0;
    Ref<Object> check1, check2;  // the flash check marks of the menu and gun view settings
    Ref<Object> PanelMenu2;

    void awake() override;

    // The flash setting's permission logic: the check once after waking, the toggle, and the
    // host's answer to a permission request.
    void provereZaFlash();
    void AskForCameraPremission();
    void GivePremissionToCameraFromAS(const std::string& itsBool);

private:
    void show_checks(bool on);
};

}  // namespace gr
