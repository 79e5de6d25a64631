#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace gr {

class App;
class Object;
class Scene;
class Component;
class Behaviour;
class TouchVolume;
class Random;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Handler = std::function<void(Component&, const MsgArg&)>;

// A name that a class's code looks up at run time (an object, a message it sends, a state or
// clip it plays, a template it clones). Declared next to the class's fields so that the asset
// check can verify it against every rig and scene that carries the class.
struct NameUse {
    enum class Kind { object, message, state, clip, prefab };
    // Where an object is looked for: inside the file that carries the class (the rig template,
    // or the scene), or in the scene the gun view runs in ("mainScene"), for names such as
    // "_init" that a rig reaches outside itself.
    enum class Scope { file, scene };
    Kind kind = Kind::object;
    Scope scope = Scope::file;
    std::string object;  // the object looked up, the receiver, the animated object, the template
    std::string name;    // the message, state or clip name (empty for objects and templates)
    // An object reached through one of the class's fields rather than by name (the state
    // played on `triggerObj`, say): returns it, or null when the field is empty.
    std::function<Object*(const Component&)> via;
    // Only some rigs need the name (a switch of the template says so): null means always.
    std::function<bool(const Component&)> when;
    std::string describe() const;
};

// A small number for each C++ component class, handed out the first time the class is named
// (its registration, or a lookup of a base class): it indexes the tables that stand in for
// dynamic_cast and a hash on the per-frame paths.
uint32_t next_type_index();
template <class T>
uint32_t type_index() {
    static const uint32_t index = next_type_index();
    return index;
}

// Everything the engine knows about one component class: how to make it, its fields (shared
// by prefab loading, validation, cloning and state dumps), its named-message handlers and its
// class-wide state.
struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t index = 0;        // type_index of the class
    bool late_update = false;  // a behaviour whose class has its own late_update
    // By type index: 0 not known yet, 1 when the class is that type or derives from it, 2 when
    // not. Filled on the first lookup of each type (component_cast).
    mutable std::vector<uint8_t> is_a;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, Handler, StringHash, std::equal_to<>> handlers;
    // Class-wide state: one instance per App, created when the class is registered.
    std::shared_ptr<void> shared;
    std::vector<FieldInfo> shared_fields;
    std::function<void()> reset_shared;
    // Every name the class's code looks up, for the asset check.
    std::vector<NameUse> names;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const Handler* handler(std::string_view n) const {
        auto it = handlers.find(n);
        return it == handlers.end() ? nullptr : &it->second;
    }
};

template <class T>
class ClassBuilder : public Fields<T> {
  public:
    explicit ClassBuilder(ClassInfo& info) : Fields<T>(info.fields), info_(info) {}

    // Component fields are reached through a Component pointer; the cast to the class goes
    // through the real base so that it stays right whatever else the class derives from.
    template <class F, class C>
    ClassBuilder& field(std::string name, F C::*member) {
        Fields<T>::field(std::move(name), member);
        FieldInfo& fi = info_.fields.back();
        fi.load = [inner = std::move(fi.load)](void* o, const json& j, FieldLoadCtx& ctx,
                                               std::string& err) {
            return inner(static_cast<T*>(static_cast<Component*>(o)), j, ctx, err);
        };
        fi.save = [inner = std::move(fi.save)](const void* o, FieldSaveCtx& ctx) {
            return inner(static_cast<const T*>(static_cast<const Component*>(o)), ctx);
        };
        return *this;
    }

    ClassBuilder& handler(std::string name, void (T::*fn)()) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)(const MsgArg&)) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg& a) {
            (static_cast<T&>(c).*fn)(a);
        };
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)(int)) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg& a) {
            (static_cast<T&>(c).*fn)(arg_int(a));
        };
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)(float)) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg& a) {
            (static_cast<T&>(c).*fn)(arg_float(a));
        };
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)(bool)) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg& a) {
            (static_cast<T&>(c).*fn)(arg_bool(a));
        };
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)(const std::string&)) {
        info_.handlers[std::move(name)] = [fn](Component& c, const MsgArg& a) {
            (static_cast<T&>(c).*fn)(arg_string(a));
        };
        return *this;
    }

    // Names the class looks up (see NameUse). `when` limits the check to the rigs whose
    // component says it needs the name.
    using When = std::function<bool(const T&)>;
    ClassBuilder& finds(std::string object, When when = {}) {
        return use(NameUse::Kind::object, NameUse::Scope::file, std::move(object), {}, when);
    }
    // Several names the class looks up, each as `finds` records it.
    ClassBuilder& finds_all(std::initializer_list<std::string_view> objects) {
        for (std::string_view o : objects) finds(std::string(o));
        return *this;
    }
    ClassBuilder& finds_in_scene(std::string object, When when = {}) {
        return use(NameUse::Kind::object, NameUse::Scope::scene, std::move(object), {}, when);
    }
    ClassBuilder& sends(std::string object, std::string message, When when = {}) {
        return use(NameUse::Kind::message, NameUse::Scope::file, std::move(object),
                   std::move(message), when);
    }
    ClassBuilder& sends_to_scene(std::string object, std::string message, When when = {}) {
        return use(NameUse::Kind::message, NameUse::Scope::scene, std::move(object),
                   std::move(message), when);
    }
    ClassBuilder& plays_state(std::string object, std::string state, When when = {}) {
        return use(NameUse::Kind::state, NameUse::Scope::file, std::move(object), std::move(state),
                   when);
    }
    ClassBuilder& plays_clip(std::string object, std::string clip, When when = {}) {
        return use(NameUse::Kind::clip, NameUse::Scope::file, std::move(object), std::move(clip),
                   when);
    }
    // A clip played on an object of the gun view's scene (the anchor "MasterParent").
    ClassBuilder& plays_clip_in_scene(std::string object, std::string clip, When when = {}) {
        return use(NameUse::Kind::clip, NameUse::Scope::scene, std::move(object), std::move(clip),
                   when);
    }
    ClassBuilder& spawns(std::string prefab) {
        return use(NameUse::Kind::prefab, NameUse::Scope::file, std::move(prefab), {}, {});
    }
    // A state or clip played on an object that a field of the class holds.
    template <class R>
    ClassBuilder& plays_state_on(std::string field, R T::*member, std::string state,
                                 When when = {}) {
        return use_via(NameUse::Kind::state, std::move(field), member, std::move(state), when);
    }
    template <class R>
    ClassBuilder& plays_clip_on(std::string field, R T::*member, std::string clip, When when = {}) {
        return use_via(NameUse::Kind::clip, std::move(field), member, std::move(clip), when);
    }

    // A state or clip played on the component's own object (a part that animates itself).
    ClassBuilder& plays_own_state(std::string state, When when = {}) {
        return use_self(NameUse::Kind::state, std::move(state), when);
    }
    ClassBuilder& plays_own_clip(std::string clip, When when = {}) {
        return use_self(NameUse::Kind::clip, std::move(clip), when);
    }

  private:
    ClassBuilder& use_self(NameUse::Kind k, std::string name, const When& when) {
        use(k, NameUse::Scope::file, "its own object", std::move(name), when);
        info_.names.back().via = [](const Component& c) -> Object* {
            return static_cast<const T&>(c).object();
        };
        return *this;
    }
    ClassBuilder& use(NameUse::Kind k, NameUse::Scope s, std::string object, std::string name,
                      const When& when) {
        NameUse u;
        u.kind = k;
        u.scope = s;
        u.object = std::move(object);
        u.name = std::move(name);
        if (when) u.when = [when](const Component& c) { return when(static_cast<const T&>(c)); };
        info_.names.push_back(std::move(u));
        return *this;
    }
    template <class R>
    ClassBuilder& use_via(NameUse::Kind k, std::string field, R T::*member, std::string name,
                          const When& when) {
        use(k, NameUse::Scope::file, "field " + field, std::move(name), when);
        info_.names.back().via = [member](const Component& c) -> Object* {
            const auto& ref = static_cast<const T&>(c).*member;
            if constexpr (requires { ref->object(); })
                return ref ? ref->object() : nullptr;
            else
                return ref.get();
        };
        return *this;
    }

    ClassInfo& info_;
};

// A part of an object. Engine components (sprites, sounds, clip players...) and behaviours
// (game code) share the lifecycle: awake and on_enable when the object becomes active in the
// hierarchy, on_disable when it leaves it, on_destroy when it goes.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* object() const { return object_; }
    App& app() const;
    Scene& scene() const;
    const ClassInfo& info() const { return *info_; }
    template <class T>
    friend T* component_cast(Component* c);
    const std::string& type_name() const { return info_->name; }
    SlotId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

  private:
    friend class Object;
    friend class Scene;
    friend class Registry;
    Object* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    SlotId id_{};
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // on_enable ran without a matching on_disable
};

// Game code: a component with per-frame handlers, routines and named-message handlers.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_volume_enter(TouchVolume& /*other*/) {}
    virtual void on_volume_exit(TouchVolume& /*other*/) {}

    // Routines: start runs the body at once up to its first wait.
    void start_routine(Routine r) { start_routine(std::string(), std::move(r)); }
    void start_routine(std::string name, Routine r);
    void stop_routine(std::string_view name);
    void stop_all_routines();
    size_t routines_named(std::string_view name) const;

    // Conveniences that read as the behaviour code's own words.
    Object* find(std::string_view name) const;
    double time() const;
    float delta_time() const;
    Random& random() const;
    template <class T>
    typename T::Shared& shared() const;
    void send_message(Object* target, std::string_view name, const MsgArg& arg = {},
                      bool need_receiver = true) const;

    bool started() const { return started_; }

  private:
    friend class Scene;
    friend class App;
    bool started_ = false;
    bool start_queued_ = false;
    size_t live_index_ = static_cast<size_t>(-1);
    size_t late_index_ = static_cast<size_t>(-1);
};

// The component as a T, or null: what dynamic_cast answers, learnt once per class pair.
template <class T>
T* component_cast(Component* c) {
    if (!c) return nullptr;
    const ClassInfo& ci = *c->info_;
    const uint32_t t = type_index<T>();
    if (ci.index != t) {
        uint8_t k = t < ci.is_a.size() ? ci.is_a[t] : 0;
        if (k == 0) {
            k = dynamic_cast<T*>(c) ? 1 : 2;
            if (ci.is_a.size() <= t) ci.is_a.resize(t + 1, 0);
            ci.is_a[t] = k;
        }
        if (k != 1) return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* component_cast(const Component* c) {
    return component_cast<T>(const_cast<Component*>(c));
}

}  // namespace gr
