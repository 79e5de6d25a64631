#pragma once
#include <string>
#include <vector>

#include "platform/core/prefabs.h"

namespace gr {

class Object;

// The objects of the scene the gun view runs in, as far as the name check needs them: which
// names exist and which messages each can receive.
struct SceneNames {
    std::vector<Object*> roots;
};

// Verifies every name that the classes on `roots` (one loaded file) declare they look up
// (NameUse), against the file itself and, for names outside the rig, against `scene`.
// Each miss is reported with the file, the object that carries the class and the missing name.
std::vector<LoadError> check_names(const std::string& file, const std::vector<Object*>& roots,
                                   const SceneNames& scene);

}  // namespace gr
