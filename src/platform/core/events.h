#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gr {

// What happened since the last listing: sounds, clips, controller states, named messages and
// host calls, one JSON object each. Kept bounded so that a long run that never lists does not
// grow without end.
class EventLog {
  public:
    void set_enabled(bool e) { enabled_ = e; }
    bool enabled() const { return enabled_; }
    void add(nlohmann::json e) {
        if (!enabled_) return;
        if (items_.size() >= kMax) items_.erase(items_.begin(), items_.begin() + kMax / 4);
        items_.push_back(std::move(e));
    }
    std::vector<nlohmann::json> take() { return std::exchange(items_, {}); }
    const std::vector<nlohmann::json>& peek() const { return items_; }
    void clear() { items_.clear(); }

  private:
    static constexpr size_t kMax = 200000;
    bool enabled_ = true;
    std::vector<nlohmann::json> items_;
};

}  // namespace gr
