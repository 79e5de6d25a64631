#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <utility>

namespace gr {

// A least-recently-used store that counts frames: entries used during the current frame are
// never dropped, so what a frame asked for stays valid until its end_frame().
template <class Key, class Value>
class FrameLru {
  public:
    explicit FrameLru(size_t max_bytes, size_t max_entries = std::numeric_limits<size_t>::max())
        : max_bytes_(max_bytes), max_entries_(max_entries) {}

    struct Slot {
        Value value{};
        uint64_t first_frame = 0;
        uint64_t last_frame = 0;
        size_t bytes = 0;
    };

    // The entry for `k`, marked as used this frame; `made` says whether it was just created
    // (empty, for the caller to fill and size with resize()).
    Slot& touch(const Key& k, bool& made) {
        auto it = entries_.find(k);
        made = it == entries_.end();
        if (made) {
            lru_.push_front(k);
            it = entries_.emplace(k, Node{}).first;
            it->second.lru = lru_.begin();
            it->second.slot.first_frame = frame_;
        } else {
            lru_.splice(lru_.begin(), lru_, it->second.lru);
        }
        it->second.slot.last_frame = frame_;
        return it->second.slot;
    }
    void resize(Slot& s, size_t bytes) {
        bytes_ = bytes_ - s.bytes + bytes;
        s.bytes = bytes;
    }
    // Drops least recently used entries while over either limit, keeping this frame's.
    void end_frame() {
        while (!lru_.empty() && (bytes_ > max_bytes_ || entries_.size() > max_entries_)) {
            auto it = entries_.find(lru_.back());
            if (it->second.slot.last_frame == frame_) break;
            bytes_ -= it->second.slot.bytes;
            entries_.erase(it);
            lru_.pop_back();
        }
        ++frame_;
    }
    uint64_t frame() const { return frame_; }
    size_t bytes() const { return bytes_; }
    size_t entries() const { return entries_.size(); }

  private:
    struct Node {
        Slot slot;
        typename std::list<Key>::iterator lru;
    };
    size_t max_bytes_;
    size_t max_entries_;
    std::map<Key, Node> entries_;
    std::list<Key> lru_;  // most recent first
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace gr
