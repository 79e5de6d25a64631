#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace gr {

class Scene;
class Object;
class Component;

// A generation-checked slot id. Generation 0 never names a live entry.
struct SlotId {
    uint32_t index = 0;
    uint32_t gen = 0;
    bool operator==(const SlotId&) const = default;
};

// Slots whose ids outlive their entries: a stale id reads as empty, never as a dangling pointer.
template <class T>
class SlotMap {
  public:
    SlotId insert(T* p) {
        uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[i].ptr = p;
        return {i, slots_[i].gen};
    }
    void erase(SlotId id) {
        if (!valid(id)) return;
        slots_[id.index].ptr = nullptr;
        ++slots_[id.index].gen;
        if (slots_[id.index].gen == 0) slots_[id.index].gen = 1;
        free_.push_back(id.index);
    }
    T* get(SlotId id) const { return valid(id) ? slots_[id.index].ptr : nullptr; }
    bool valid(SlotId id) const {
        return id.gen != 0 && id.index < slots_.size() && slots_[id.index].gen == id.gen &&
               slots_[id.index].ptr != nullptr;
    }

  private:
    struct Slot {
        T* ptr = nullptr;
        uint32_t gen = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Ref<T>: a reference to an object or component that reads as empty once its target is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);  // defined in scene.h, where the scene is known
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return scene_ == o.scene_ && id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }
    SlotId id() const { return id_; }
    Scene* scene() const { return scene_; }

  private:
    Scene* scene_ = nullptr;
    SlotId id_{};
};

}  // namespace gr
