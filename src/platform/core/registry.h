#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

// Each component class names itself once; the name is what scene files and dumps use.
#define GR_COMPONENT(cls) static constexpr std::string_view kTypeName = #cls;

namespace gr {

// The component classes known to one App, by name and by C++ type. Classes register on first
// use, so a prefab can name any class the program was linked with once its module has been
// registered (App::register_class or a module's registration function).
class Registry {
  public:
    template <class T>
    const ClassInfo& info() {
        const uint32_t t = type_index<T>();
        if (t < by_index_.size() && by_index_[t]) return *by_index_[t];
        return add<T>();
    }

    template <class T>
    const ClassInfo& add() {
        const uint32_t t = type_index<T>();
        if (t < by_index_.size() && by_index_[t]) return *by_index_[t];
        auto ci = std::make_unique<ClassInfo>();
        ci->name = std::string(T::kTypeName);
        ci->type = typeid(T);
        ci->index = t;
        if constexpr (std::is_base_of_v<Behaviour, T>)
            ci->late_update = !std::is_same_v<decltype(&T::late_update), void (Behaviour::*)()>;
        ci->make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
            ClassBuilder<T> b(*ci);
            T::describe(b);
        }
        if constexpr (requires { typename T::Shared; }) {
            using S = typename T::Shared;
            auto inst = std::make_shared<S>();
            ci->shared = inst;
            ci->reset_shared = [p = inst.get()] { *p = S{}; };
            if constexpr (requires(Fields<S> & f) { S::describe(f); }) {
                Fields<S> f(ci->shared_fields);
                S::describe(f);
            }
        }
        const ClassInfo& ref = *ci;
        by_type_[typeid(T)] = ci.get();
        if (by_index_.size() <= t) by_index_.resize(t + 1, nullptr);
        by_index_[t] = ci.get();
        by_name_[ci->name] = ci.get();
        order_.push_back(std::move(ci));
        return ref;
    }

    template <class T>
    typename T::Shared& shared() {
        return *static_cast<typename T::Shared*>(info<T>().shared.get());
    }

    const ClassInfo* by_name(std::string_view name) const {
        auto it = by_name_.find(std::string(name));
        return it == by_name_.end() ? nullptr : it->second;
    }
    const ClassInfo* by_type(std::type_index t) const {
        auto it = by_type_.find(t);
        return it == by_type_.end() ? nullptr : it->second;
    }
    std::vector<const ClassInfo*> all() const {
        std::vector<const ClassInfo*> v;
        for (const auto& c : order_) v.push_back(c.get());
        return v;
    }

  private:
    std::unordered_map<std::type_index, ClassInfo*> by_type_;
    std::vector<ClassInfo*> by_index_;  // by type_index
    std::map<std::string, ClassInfo*> by_name_;
    std::vector<std::unique_ptr<ClassInfo>> order_;
};

}  // namespace gr
