#pragma once
#include <glm/vec2.hpp>
#include <string>

namespace gr {

class App;
class Object;
class UIText;

// The desktop panels (key help, bindings, shot timer, readiness readout) are built in code, not
// in the scenes: each is a screen-filling canvas above the scene's own with a dark card on it.

// A root object with a canvas that fills the screen, drawn in `sort_order`.
Object* make_overlay(App& app, const std::string& name, int sort_order);
// A dark card named "Panel" under `parent`; `anchor` is also its pivot, so {0, 0} puts the
// card's lower left corner `at` from the screen's. The card takes no taps.
Object* make_card(App& app, Object* parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                  float alpha);
// A left-aligned one-line text placed from its parent's top left corner.
UIText* make_corner_text(App& app, Object* parent, const std::string& name, glm::vec2 at,
                         glm::vec2 size, int font, bool bold);

}  // namespace gr
