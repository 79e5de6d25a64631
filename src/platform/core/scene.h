#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace gr {

class App;

// The tree of all objects of one App, the name index, the live behaviours and the deferred
// destruction queue.
class Scene {
  public:
    explicit Scene(App& app);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    App& app() const { return app_; }

    Object* create(std::string name, Object* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of the frame.
    void destroy(Object* o);
    void destroy(Component* c);
    // Destroys at once; used by the end-of-frame step and by tear-down.
    void destroy_now(Object* o);
    void flush_destroyed();

    // An active object of that name ("a/b" walks down from an active root named a).
    Object* find(std::string_view name) const;
    // Every object of that name, active or not, in creation order.
    std::vector<Object*> find_all(std::string_view name) const;
    Object* find_with_tag(std::string_view tag) const;
    const std::vector<Object*>& roots() const { return roots_; }
    // Every object in tree order (roots in order, depth first).
    void for_each(const std::function<void(Object&)>& fn) const;
    size_t object_count() const { return count_; }

    Object* object(SlotId id) const { return objects_.get(id); }
    Component* component(SlotId id) const { return components_.get(id); }

    // Frame steps served by the scene.
    void run_starts();
    void run_updates();
    void run_late_updates();
    size_t live_behaviour_count() const { return live_.size() - dead_live_; }

  private:
    friend class Object;
    friend class Component;
    void index_name(Object* o);
    void unindex_name(Object* o);
    void register_component(Component* c);
    void unregister_component(Component* c);
    void behaviour_live(Behaviour* b, bool live);
    void compact_live();
    void free_tree(Object* o);

    App& app_;
    SlotMap<Object> objects_;
    SlotMap<Component> components_;
    std::vector<std::unique_ptr<Object>> storage_;  // owner of every object; order irrelevant
    std::vector<Object*> roots_;
    std::unordered_map<std::string, std::vector<Object*>, StringHash, std::equal_to<>> names_;
    std::vector<Behaviour*> live_;
    size_t dead_live_ = 0;
    // The live behaviours whose class has a late_update, in the order of live_.
    std::vector<Behaviour*> late_;
    size_t dead_late_ = 0;
    size_t unstarted_ = 0;
    std::vector<Ref<Object>> doomed_;
    std::vector<Ref<Component>> doomed_components_;
    uint64_t next_serial_ = 1;
    size_t count_ = 0;
    bool tearing_down_ = false;
};

template <class T>
Ref<T>::Ref(T* p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<Object, T>) {
        scene_ = &p->scene();
    } else {
        scene_ = &p->scene();
    }
    id_ = p->id();
}

template <class T>
T* Ref<T>::get() const {
    if (!scene_) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return scene_->object(id_);
    } else {
        return static_cast<T*>(scene_->component(id_));
    }
}

template <class T>
bool Codec<Ref<T>>::load(const json& j, Ref<T>& v, FieldLoadCtx& ctx, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v.reset(), true;
    if constexpr (std::is_same_v<T, Object>) {
        if (!j.is_string() && !j.is_object()) return err = "expected an object path", false;
        Object* o = ctx.object(j.is_string() ? j.get<std::string>() : j.dump(), err);
        if (!o) return false;
        v = Ref<Object>(o);
        return true;
    } else {
        if (!j.is_string() && !j.is_object()) return err = "expected a component reference", false;
        // A plain object path names that object's first component of the field's type.
        if (j.is_string() && j.get<std::string>().find('#') == std::string::npos) {
            Object* o = ctx.object(j.get<std::string>(), err);
            if (!o) return false;
            T* t = o->get<T>();
            if (!t)
                return err = "object '" + o->path() + "' has no " + std::string(T::kTypeName),
                       false;
            v = Ref<T>(t);
            return true;
        }
        Component* c = ctx.component(j.is_string() ? j.get<std::string>() : j.dump(), err);
        if (!c) return false;
        auto* t = dynamic_cast<T*>(c);
        if (!t)
            return err = "component " + c->type_name() + " is not " + std::string(T::kTypeName),
                   false;
        v = Ref<T>(t);
        return true;
    }
}

template <class T>
json Codec<Ref<T>>::save(const Ref<T>& v, FieldSaveCtx& ctx) {
    if constexpr (std::is_same_v<T, Object>) {
        return v ? ctx.object(v.get()) : json(nullptr);
    } else {
        return v ? ctx.component(v.get()) : json(nullptr);
    }
}

}  // namespace gr
