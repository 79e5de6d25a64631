#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace gr {

class Scene;
class App;

// Euler angles in degrees, applied about Z, then X, then Y; read back in [0, 360).
glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);

// A scene object: a node of the scene tree with a transform and components.
class Object {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Scene& scene() const { return scene_; }
    App& app() const;
    SlotId id() const { return id_; }
    uint64_t serial() const { return serial_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    std::string tag = "Untagged";

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);
    bool destroying() const { return destroying_; }
    // For loaders: set the flag without running hooks, then run the entry hooks of the whole
    // subtree once every field is in place.
    void set_active_flag_only(bool active) { active_ = active; }
    // A root object that survives App::load_scene (the language and the sound bank).
    bool keep_across_scenes = false;
    void enter_hierarchy() { activate_tree(true); }

    Object* parent() const { return parent_; }
    void set_parent(Object* parent, bool keep_world = true);
    const std::vector<Object*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    Object* child(int i) const;
    int sibling_index() const;
    void set_sibling_index(int i);
    // A direct child by name, or a descendant by path "a/b/c".
    Object* find_child(std::string_view path) const;
    // Path from the root of its tree ("Root/Arm/Hand").
    std::string path() const;
    Object* root();

    // Transform: local values are stored, world values derived and kept until a change of
    // position, rotation, scale, parent or activity here or above marks them stale.
    const glm::vec3& local_position() const { return lpos_; }
    const glm::quat& local_rotation() const { return lrot_; }
    const glm::vec3& local_scale() const { return lscale_; }
    void set_local_position(const glm::vec3& p) {
        lpos_ = p;
        moved();
    }
    void set_local_rotation(const glm::quat& q) {
        lrot_ = glm::normalize(q);
        moved();
    }
    void set_local_scale(const glm::vec3& s) {
        lscale_ = s;
        moved();
    }
    glm::vec3 local_euler() const { return euler_from_quat(lrot_); }
    void set_local_euler(const glm::vec3& deg) {
        lrot_ = quat_from_euler(deg);
        moved();
    }

    glm::mat4 local_matrix() const;
    const glm::mat4& world_matrix() const {
        if (stale_) refresh_world();
        return world_;
    }
    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::quat rotation() const {
        if (stale_) refresh_world();
        return wrot_;
    }
    void set_rotation(const glm::quat& world);
    glm::vec3 euler() const { return euler_from_quat(rotation()); }
    void set_euler(const glm::vec3& deg) { set_rotation(quat_from_euler(deg)); }
    glm::vec3 lossy_scale() const {
        if (stale_) refresh_world();
        return wscale_;
    }
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;

    // Components.
    template <class T>
    T* add();
    Component* add(const ClassInfo& info);
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto p = component_cast<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> v;
        for (const auto& c : components_)
            if (auto p = component_cast<T>(c.get())) v.push_back(p);
        return v;
    }
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Ref<Object> ref() { return Ref<Object>(this); }

  private:
    friend class Scene;
    friend class Prefabs;
    friend class TouchVolume;
    friend class Volumes;
    void activate_tree(bool entering);
    void detach_from_parent();
    // Marks the world values of this subtree stale. A stale object's subtree is stale too, so
    // the walk stops where it meets one.
    void moved() {
        if (!stale_) mark_stale();
    }
    void mark_stale();
    void refresh_world() const;

    Scene& scene_;
    SlotId id_{};
    size_t storage_index_ = 0;  // where the scene keeps its owner
    uint64_t serial_ = 0;
    std::string name_;
    bool active_ = true;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    glm::vec3 lpos_{0.0f};
    glm::quat lrot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lscale_{1.0f};
    // The world values as of the last refresh (valid while stale_ is false).
    mutable bool stale_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat wrot_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 wscale_{1.0f};
    // The touch volumes on this object, which Volumes rebins when the object moves.
    uint32_t touch_volumes_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gr
