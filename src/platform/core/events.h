#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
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

// One field of an event: its name and the kind of value it holds.
struct EventField {
    enum class Kind : uint8_t { text, real, single, integer };
    const char* name;
    Kind kind;
};
// The fields of one type of event, named once for every event of the type.
struct EventShape {
    const char* type;
    std::vector<EventField> fields;
};

// A value for a field of the matching kind (a text is kept once in the log's table of texts).
struct EventValue {
    EventValue(std::string_view s) : kind(EventField::Kind::text), text(s) {}
    EventValue(const std::string& s) : kind(EventField::Kind::text), text(s) {}
    EventValue(const char* s) : kind(EventField::Kind::text), text(s) {}
    EventValue(double d) : kind(EventField::Kind::real), real(d) {}
    EventValue(float f) : kind(EventField::Kind::single), single(f) {}
    EventValue(int i) : kind(EventField::Kind::integer), integer(i) {}
    EventField::Kind kind;
    std::string_view text;
    double real = 0;
    float single = 0;
    int integer = 0;
};

// What happened since the last listing: sounds, clips, controller states, named messages and
// host calls. Each is kept as a compact record (its shape, and its values with the texts as
// numbers into a table of the texts seen) and made a JSON object only when listed. A ring: a
// long run that never lists keeps the newest kCapacity events and counts the rest.
class EventLog {
  public:
    static constexpr size_t kCapacity = 50000;
    static constexpr size_t kMaxFields = 8;
    void set_enabled(bool e) { enabled_ = e; }
    bool enabled() const { return enabled_; }
    // An event of a fixed shape; `values` in the order of its fields.
    void add(const EventShape& shape, std::initializer_list<EventValue> values);
    // Any other event, kept as it is.
    void add(nlohmann::json e);
    // The events as JSON objects, oldest first; take() also empties the log.
    std::vector<nlohmann::json> take();
    std::vector<nlohmann::json> peek() const;
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    // Events let go because the ring was full, since the last call.
    size_t take_dropped() { return items_.take_dropped(); }
    size_t dropped() const { return items_.dropped(); }
    void set_capacity(size_t c) { items_.set_capacity(c); }

  private:
    struct Record {
        const EventShape* shape = nullptr;  // null: `other`
        union Slot {
            uint32_t text;
            double real;
            float single;
            int integer;
        } slots[kMaxFields];
        std::unique_ptr<nlohmann::json> other;
    };
    nlohmann::json format(const Record& r) const;
    uint32_t text_id(std::string_view s);

    bool enabled_ = true;
    Ring<Record> items_{kCapacity};
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> ids_;
    std::vector<const std::string*> texts_;
};

}  // namespace gr
