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
    // A number from 0 to n - 1 (0 when n is 0 or 1).
    uint64_t below(uint64_t n);

  private:
    std::mt19937_64 engine_;
};

}  // namespace gr
