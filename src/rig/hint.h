#pragma once
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/app.h"

namespace gr::rig {

// The two hint marker templates: a plain pointing marker and one whose hand shows a gesture.
inline constexpr const char* kHintMarker = "HelpMe";
inline constexpr const char* kGestureMarker = "HelpMeS";
// The animated hand inside "HelpMeS".
inline constexpr const char* kGestureHand = "touch_to_empty-chamber";

// Places a hint marker on `at` (the part's `GO_To_Transform`): cloned at that object's local
// position with no rotation, parented to it, scaled uniformly (2.1 for "HelpMe", 2 for
// "HelpMeS"), then moved to the hint position `spot`; a gesture marker's hand plays `state`.
// Null when `at` is missing or the template does not load (both logged once).
Object* spawn_hint(App& app, Object* at, std::string_view marker, glm::vec2 spot,
                   std::string_view state = {});

// Whether a plain marker is on screen (the families that allow one at a time test this).
bool hint_showing(App& app);

}  // namespace gr::rig
