#pragma once
#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace gr {

// A first-in first-out ring of at most `capacity` items that counts what it lets go: a long
// run that never lists keeps the newest items and stays the same size.
template <typename T>
class Ring {
  public:
    explicit Ring(size_t capacity) : capacity_(capacity) {}
    void push_back(T item) {
        if (capacity_ == 0) {
            ++dropped_;
            return;
        }
        if (items_.size() >= capacity_) {
            items_.pop_front();
            ++dropped_;
        }
        items_.push_back(std::move(item));
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    const T& back() const { return items_.back(); }
    const T& front() const { return items_.front(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    void clear() { items_.clear(); }
    // How many items were let go since the last take_dropped().
    size_t dropped() const { return dropped_; }
    size_t take_dropped() { return std::exchange(dropped_, 0); }
    size_t capacity() const { return capacity_; }
    void set_capacity(size_t c) {
        capacity_ = c;
        while (items_.size() > capacity_) {
            items_.pop_front();
            ++dropped_;
        }
    }
    std::vector<T> take() {
        std::vector<T> out(std::make_move_iterator(items_.begin()),
                           std::make_move_iterator(items_.end()));
        items_.clear();
        return out;
    }

  private:
    size_t capacity_;
    size_t dropped_ = 0;
    std::deque<T> items_;
};

// What happened since the last listing: sounds, clips, controller states, named messages and
// host calls, one JSON object each. A ring: a long run that never lists keeps the newest
// kCapacity events and counts the rest.
class EventLog {
  public:
    static constexpr size_t kCapacity = 50000;
    void set_enabled(bool e) { enabled_ = e; }
    bool enabled() const { return enabled_; }
    void add(nlohmann::json e) {
        if (!enabled_) return;
        items_.push_back(std::move(e));
    }
    std::vector<nlohmann::json> take() { return items_.take(); }
    const Ring<nlohmann::json>& peek() const { return items_; }
    void clear() { items_.clear(); }
    // Events let go because the ring was full, since the last call.
    size_t take_dropped() { return items_.take_dropped(); }
    size_t dropped() const { return items_.dropped(); }
    void set_capacity(size_t c) { items_.set_capacity(c); }

  private:
    bool enabled_ = true;
    Ring<nlohmann::json> items_{kCapacity};
};

}  // namespace gr
