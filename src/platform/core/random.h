#pragma once
#include <cstdint>
#include <random>

namespace gr {

// The one seeded random source of an App. A float range includes both ends; an integer range
// includes its lower end and excludes its upper end (an empty or reversed integer range gives
// the lower end).
class Random {
  public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    float range(float lo, float hi);
    int range(int lo, int hi);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace gr
