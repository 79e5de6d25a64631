#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/fields.h"

namespace gr {

class App;
class Object;
struct Clip;
struct ControllerDef;

// A problem found while loading a prefab or scene: which file, which object, which field.
struct LoadError {
    std::string file;
    std::string object;
    std::string field;
    std::string message;
    std::string str() const;
};

// Prefab and scene files (JSON) and cloning of live trees.
//
// A prefab file: {"format": "gunroom-prefab", "version": 1, "root": NODE,
//                 "clips": {NAME: CLIP}, "controllers": {NAME: CONTROLLER}}
// A scene file:  {"format": "gunroom-scene", "version": 1, "objects": [NODE, ...], ...}
// NODE: {"name", "tag", "active", "position": [x,y,z], "rotation": [ex,ey,ez] (degrees, Z then
//        X then Y), "scale": [x,y,z], "components": [{"type": NAME, "enabled": bool, FIELD:
//        VALUE, ...}], "children": [NODE, ...]}, or {"prefab": PATH, ...overrides of name,
//        tag, active, position, rotation, scale} to place another prefab there.
// References in fields: an object by its path inside the file ("" or "." the prefab root,
// "Frame/Hammer" below it; in a scene the path starts with a root object's name), "/Name" an
// active object of the whole scene found by name, a component as "PATH#Type" or
// "PATH#Type:N" (the N-th of that type); clips and controllers as "#name" in the same file or
// "FILE#name"; pictures, sounds and prefabs by asset path.
class Prefabs {
  public:
    explicit Prefabs(App& app) : app_(app) {}

    // Instantiates a prefab under `parent` (clone = name the root with "(Clone)"). Errors are
    // appended; whatever could be built is kept. Null when the file has no usable root.
    Object* instantiate(const PrefabAsset& asset, Object* parent, bool clone,
                        std::vector<LoadError>* errors = nullptr);
    Object* instantiate(const std::string& path, Object* parent = nullptr, bool clone = true,
                        std::vector<LoadError>* errors = nullptr);
    // Loads every root object of a scene file. Returns the roots.
    std::vector<Object*> load_scene(const std::string& path,
                                    std::vector<LoadError>* errors = nullptr);
    // Loads and discards, reporting every problem (the asset check). `inspect` sees the loaded
    // roots before they go, for checks of what the file holds.
    using Inspect = std::function<void(const std::vector<Object*>&, std::vector<LoadError>&)>;
    std::vector<LoadError> check(const std::string& path, const Inspect& inspect = {});

    // A live tree written out with its fields; references inside it become paths.
    json serialize(Object& root);
    Object* clone(Object& original, Object* parent);

    std::shared_ptr<const Clip> clip(const std::string& ref, const std::string& from_file,
                                     std::string& err);
    std::shared_ptr<const ControllerDef> controller(const std::string& ref,
                                                    const std::string& from_file, std::string& err);

  private:
    App& app_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::map<std::string, std::shared_ptr<const ControllerDef>> controllers_;
    // The files being placed right now, outermost first (a cycle among them is refused).
    std::vector<std::string> placing_;
};

}  // namespace gr
