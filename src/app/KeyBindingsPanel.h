#pragma once
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

// The bindings panel (F4): every action with its keys, one row each. Choosing a row (a tap, or
// the key controls' own Up/Down and Return while the panel shows) waits for the next key or
// controller button, which then takes the place of that action's keys of the same kind
// (keyboard or controller) and leaves any other action it was on. Escape stops waiting;
// "Defaults" puts every binding back. Changes are stored at once (KeyControls::bind_key).
class KeyBindingsPanel : public Behaviour {
  public:
    GR_COMPONENT(KeyBindingsPanel)
    static void describe(ClassBuilder<KeyBindingsPanel>&) {}

    // The actions in the order the rows show them.
    static const std::vector<std::string>& actions();
    // Starts waiting for a key for `action`; false for an action the panel does not list.
    bool choose(const std::string& action);
    const std::string& waiting_for() const { return waiting_; }
    // A key while the panel shows: true when the panel used it (the controls ignore it then).
    bool on_key(const std::string& key, bool down);
    void reset_defaults();
    // The status line under the rows.
    const std::string& status() const { return status_; }

    void update() override;

    static KeyBindingsPanel* find(App& app);
    static KeyBindingsPanel& show(App& app);
    static void hide(App& app);

  private:
    void refresh();
    std::string waiting_;
    std::string status_ = "Choose an action, then press its new key. F4 closes.";
    std::string swallow_up_;  // the key that bound an action: its release goes nowhere
    size_t cursor_ = 0;
};

}  // namespace gr
