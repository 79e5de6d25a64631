/*
 * Keeps one toggle in step with a set of stored switches. Enabling reads them into the toggle; a
 * flip writes the new value to the stored list and to the shared in-memory list, then messages the
 * view.
 */
#include "app/EffectSwitch.h"

#include "app/save_load_GlobalSettings.h"
#include "app/stored_settings.h"

namespace gr {

namespace {
constexpr size_t kSwitches = 20;
}

void EffectSwitch::describe(ClassBuilder<EffectSwitch>& c) {
    GR_FIELDS(c, indices, toggle, view);
    GR_HANDLERS(c, Switched);
}

void EffectSwitch::on_enable() {
    const auto sw = settings(app()).get_bools("checkKontrole", kSwitches);
    // On only when each listed switch is on; an empty list or an index out of range shows off.
    bool on = !indices.empty();
    for (int i : indices)
        on = on && i >= 0 && static_cast<size_t>(i) < sw.size() && sw[static_cast<size_t>(i)];
    if (auto* t = toggle.get()) t->set_is_on(on, false);
}

void EffectSwitch::Switched(bool on) {
    auto& st = settings(app());
    auto sw = st.get_bools("checkKontrole", kSwitches);
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < sw.size()) sw[static_cast<size_t>(i)] = on;
    st.set_bools("checkKontrole", sw);
    // The settings panel reads the same switches the next time it opens.
    auto& shown = shared<save_load_GlobalSettings>().checkKontrole_b;
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < shown.size()) shown[static_cast<size_t>(i)] = on;
    if (Object* v = view.get()) send_message(v, "init_obj_after_settings");
}

}  // namespace gr
