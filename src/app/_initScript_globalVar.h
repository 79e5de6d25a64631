#pragma once
#include "platform/core/app.h"

namespace gr {

// Shot feedback: every shot of every weapon asks the host to vibrate and to blink the flash,
// each as its setting says. The component also refreshes the settings when the gun view opens.
class _initScript_globalVar : public Behaviour {
  public:
    GR_COMPONENT(_initScript_globalVar)
    struct Shared {
        bool novoOruzje = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, novoOruzje); }
    };
    static void describe(ClassBuilder<_initScript_globalVar>& c);

    Ref<Object> settings1, settings2;
    bool flashPozvan = false;

    void on_enable() override;
    void GivePremissionToCameraFromAS(const std::string& itsBool);

    // Once per shot, right after the muzzle particles start.
    static void a_PucajnEfekti(App& app);

  private:
    Routine refresh();
};

// The host's permission answer as both receivers handle it: "True" turns the flash on and
// stores it, "False" clears the permission, anything else changes nothing. Returns the
// parsed answer.
std::optional<bool> apply_camera_permission(App& app, const std::string& itsBool);

}  // namespace gr
