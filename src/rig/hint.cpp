/*
 * Puts hint markers on weapon parts, one at a time across both templates. Markers are recognised
 * by object name, the template's name plus "(Clone)", so renaming a template or its clones breaks
 * both the replacement and hint_showing().
 */
#include "rig/hint.h"

#include <string>
#include <vector>

#include "platform/core/prefabs.h"
#include "platform/core/scene.h"
#include "rig/parts.h"

namespace gr::rig {

Object* spawn_hint(App& app, Object* at, std::string_view marker, glm::vec2 spot,
                   std::string_view state) {
    const std::string path(marker);
    if (!at) {
        warn_once(app, "hint-anchor/" + path,
                  "a hint marker \"" + path + "\" has no part to sit on");
        return nullptr;
    }
    // One hint at a time: a new one takes the place of any still showing.
    std::vector<Object*> showing;
    for (const char* name : {kHintMarker, kGestureMarker})
        for (Object* o : app.scene().find_all(std::string(name) + "(Clone)"))
            if (!o->destroying()) showing.push_back(o);
    for (Object* o : showing) app.scene().destroy(o);
    Object* m = app.prefabs().instantiate(path, at, true);
    // The earlier hints have been told to go by now, so a failed load leaves no replacement.
    if (!m) {
        warn_once(app, "hint-template/" + path, "the hint marker \"" + path + "\" does not load");
        return nullptr;
    }
    m->set_position(at->local_position());
    m->set_rotation(glm::quat(1, 0, 0, 0));
    const float s = path == kHintMarker ? 2.1f : 2.0f;
    m->set_local_scale({s, s, s});
    // Set last and relative to the parent, so `spot` decides the final place.
    m->set_local_position({spot.x, spot.y, 0.0f});
    if (!state.empty()) play_state(find_descendant(m, kGestureHand), state);
    return m;
}

bool hint_showing(App& app) {
    return app.scene().find(std::string(kHintMarker) + "(Clone)") != nullptr;
}

}  // namespace gr::rig
