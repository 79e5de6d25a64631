#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"

namespace gr {

class Selectable;

// The keyboard and the game controller as a second pair of hands: each action presses the
// widget a tap would press, for as long as its key is held, so a key gives the same messages as
// the button (a held key is a held button). Digit N presses tool button N (the number the
// session's `tool N` uses, shown on the button); Space (and the controller's A and right
// trigger) is fire.
//
// Bindings are action -> key names (Input's names: "1", "space", "pad_a"); the stored text key
// "KeyBindings" holds the player's changes as "action=key,key;action=key".
class KeyControls {
  public:
    using Bindings = std::map<std::string, std::vector<std::string>>;
    explicit KeyControls(App& app);

    static const Bindings& defaults();
    // What each action does, for the help overlay.
    static std::string describe_action(App& app, const std::string& action);
    const Bindings& bindings() const { return bindings_; }
    // Replaces an action's keys and stores the change; false (and a log line) for an unknown
    // action or an empty key name.
    bool set_binding(const std::string& action, const std::vector<std::string>& keys);
    // Puts `key` on `action` in place of the action's keys of the same kind (keyboard, or
    // controller "pad_" buttons) and takes it off any other action, so a key does one thing.
    // Stored at once; returns the action the key was taken from, if any.
    std::string bind_key(const std::string& action, const std::string& key);
    void reset_defaults();
    // Reads the stored changes over the defaults; malformed entries are logged and skipped.
    void load();
    static std::string format(const Bindings& b);

    // The actions that would do something now, each with its keys and what it does.
    std::vector<std::pair<std::string, std::string>> help_lines() const;
    bool help_shown() const;
    // The keyboard key an action is on, as a button label shows it ("7"), or "".
    std::string key_label(const std::string& action) const;
    void toggle_help();

  private:
    void on_key(const std::string& key, bool down);
    Selectable* widget_for(const std::string& action) const;
    void save();
    App& app_;
    Bindings bindings_;
    std::map<std::string, Ref<Component>> held_;  // key -> the widget it holds down
    Ref<Object> help_;
};

// Installs the controls on the App's input (make_game_app does).
KeyControls& install_key_controls(App& app);

}  // namespace gr
