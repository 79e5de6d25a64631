#pragma once

namespace gr {

class App;
class Session;

// Registers every component class of the shell and menus so that scene files can name them.
void register_app_classes(App& app);
// The scripted-session commands of the shell: row, slot, switch, slider, tool.
void add_app_commands(Session& session);
// Shows the gun view of a weapon slot (as the carousel does when a weapon is chosen).
void open_gun_view(App& app, int slot);
// Whether the gun view is on screen.
bool gun_view_open(App& app);
// Stores one of the twenty switches and applies the settings to the gun view when it is open.
void set_stored_switch(App& app, int index, bool on);
// The stored switch, as the store holds it now.
bool stored_switch(App& app, int index);

}  // namespace gr
