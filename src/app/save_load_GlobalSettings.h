#pragma once
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

// The settings panel's component (one in the menu, one in the gun view): loads the twenty
// switches and the slow-motion slider into the panel when it opens, stores them when it closes
// and tells the view to apply them.
class save_load_GlobalSettings : public Behaviour {
  public:
    GR_COMPONENT(save_load_GlobalSettings)
    struct Shared {
        std::vector<bool> checkKontrole_b;
        std::vector<int> vr_Oruzja;
        int br_dostupnih_oruzja = 10;
        // Vibration is on for the rest of this run whatever switch 0 stores (the first entry
        // into the gun view turns it on), until the user changes switch 0 in a panel.
        bool vibrateThisRun = false;
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, checkKontrole_b, vr_Oruzja, br_dostupnih_oruzja);
        }
    };
    static void describe(ClassBuilder<save_load_GlobalSettings>& c);

    std::vector<Ref<UIToggle>> checkKontrole;
    Ref<UISlider> slider;
    Ref<Object> initMenuGO;
    Ref<Object> initGO;

    void on_enable() override;
    void on_disable() override;

    // The start-of-run rules: weapon order on the first run, the day count and the number of
    // carousel positions.
    static void cold_Init(App& app);
};

// The class-wide state of the shot feedback that the day rule touches.
class _initScript_globalVar;

}  // namespace gr
