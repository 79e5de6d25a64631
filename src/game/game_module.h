#pragma once

namespace gr {

class App;

// Registers every component class of the game (shell, menus, rig conventions and every weapon
// family) so that scene and rig files can name them.
void register_game_classes(App& app);

}  // namespace gr
