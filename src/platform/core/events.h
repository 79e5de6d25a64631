#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gr {

// A first-in first-out ring of at most `capacity` items that counts what it lets go: a long
// run that never lists keeps the newest items and stays the same size. Its storage is taken
// once, at its full size, by the first item pushed, so that a run holds from its first item on
// all the memory it will ever hold; pushing after that only overwrites the oldest slot.
template <typename T>
class Ring {
  public:
    explicit Ring(size_t capacity) : capacity_(capacity) {}
    void push_back(T item) {
        if (capacity_ == 0) {
            ++dropped_;
            return;
        }
        if (slots_.size() != capacity_) slots_.resize(capacity_);
        if (size_ == capacity_) {
            slots_[head_] = std::move(item);
            head_ = next(head_);
            ++dropped_;
            return;
        }
        slots_[wrap(head_ + size_)] = std::move(item);
        ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return slots_[wrap(head_ + i)]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const T& front() const { return (*this)[0]; }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        const_iterator(const Ring* ring, size_t i) : ring_(ring), i_(i) {}
        reference operator*() const { return (*ring_)[i_]; }
        pointer operator->() const { return &(*ring_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

      private:
        const Ring* ring_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // Lets the items go (their slots are emptied; the storage stays).
    void clear() {
        for (size_t i = 0; i < size_; ++i) slots_[wrap(head_ + i)] = T{};
        head_ = size_ = 0;
    }
    // How many items were let go since the last take_dropped().
    size_t dropped() const { return dropped_; }
    size_t take_dropped() { return std::exchange(dropped_, 0); }
    size_t capacity() const { return capacity_; }
    void set_capacity(size_t c) {
        if (size_ > c) {
            for (size_t i = 0; i < size_ - c; ++i) slots_[wrap(head_ + i)] = T{};
            head_ = wrap(head_ + size_ - c);
            dropped_ += size_ - c;
            size_ = c;
        }
        std::vector<T> kept = take();
        capacity_ = c;
        slots_.clear();
        slots_.shrink_to_fit();
        for (T& item : kept) push_back(std::move(item));
    }
    std::vector<T> take() {
        std::vector<T> out;
        out.reserve(size_);
        for (size_t i = 0; i < size_; ++i)
            out.push_back(std::exchange(slots_[wrap(head_ + i)], T{}));
        head_ = size_ = 0;
        return out;
    }

  private:
    size_t wrap(size_t i) const { return i >= capacity_ ? i - capacity_ : i; }
    size_t next(size_t i) const { return wrap(i + 1); }
    size_t capacity_;
    size_t dropped_ = 0;
    std::vector<T> slots_;  // empty until the first push, then capacity_ long
    size_t head_ = 0;       // the oldest item's slot
    size_t size_ = 0;
};

// Texts held once each and named by number, so that a long run repeating the same few texts
// holds each of them once.
class TextTable {
  public:
    uint32_t id(std::string_view s);
    const std::string& text(uint32_t id) const { return *texts_[id]; }
    // A list of texts as one text of the table: each text after its length and a colon.
    uint32_t list_id(const std::vector<std::string>& list);
    std::vector<std::string> list(uint32_t id) const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
    std::vector<const std::string*> texts_;
};

// One field of an event: its name and the kind of value it holds (`texts`: a list of texts).
struct EventField {
    enum class Kind : uint8_t { text, real, single, integer, texts };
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
    EventValue(const std::vector<std::string>& l) : kind(EventField::Kind::texts), list(&l) {}
    EventField::Kind kind;
    std::string_view text;
    const std::vector<std::string>* list = nullptr;
    double real = 0;
    float single = 0;
    int integer = 0;
};

// What happened since the last listing: sounds, clips, controller states, named messages and
// host calls. Each is kept as a compact record (its shape, and its values with the texts and
// lists of texts as numbers into a table of the texts seen) and made a JSON object only when
// listed. A ring: a long run that never lists keeps the newest kCapacity events and counts the
// rest.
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
        } slots[kMaxFields]{};
        std::unique_ptr<nlohmann::json> other;
    };
    nlohmann::json format(const Record& r) const;

    bool enabled_ = true;
    Ring<Record> items_{kCapacity};
    TextTable texts_;
};

}  // namespace gr
