#pragma once
// Signal building blocks. Everything here is deterministic: the same seed gives the same
// samples on every machine, so rendered sounds are byte-for-byte repeatable.

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include "sfx/sfx_recipe.hpp"

namespace gr::sfx {

// SplitMix64: tiny, fast, and fully specified (the standard library's distributions are not
// the same across implementations, so they would break repeatability).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();  // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }  // [-1, 1)

  private:
    std::uint64_t state_;
};

std::uint64_t mix_seed(std::uint64_t a, std::uint64_t b);

class NoiseGen {
  public:
    NoiseGen(NoiseColor color, std::uint64_t seed) : color_(color), rng_(seed) {}
    double next();

  private:
    NoiseColor color_;
    Rng rng_;
    std::array<double, 7> pink_{};
    double brown_ = 0.0;
};

class Biquad {
  public:
    void design(FilterType type, double freq, double q, double gain_db);
    double process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A filter of a recipe with its sections and its cutoff sweep, run over one event.
class FilterChain {
  public:
    // pitch scales the cutoffs of the filters marked `track`.
    explicit FilterChain(const std::vector<Filter>& filters, double pitch = 1.0);
    void process(std::vector<double>& samples);

  private:
    struct Stage {
        Filter spec;
        std::vector<Biquad> sections;
    };
    std::vector<Stage> stages_;
};

// A small Schroeder reverb (the Freeverb arrangement: eight damped combs in parallel, then
// four allpasses, per channel, with the right channel's delays spread a little).
class RoomReverb {
  public:
    explicit RoomReverb(const Reverb& params);
    // Processes the channels in place; one channel gives a mono room.
    void process(std::vector<std::vector<double>>& channels);

  private:
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    struct Side {
        std::array<Comb, 8> combs;
        std::array<Allpass, 4> allpasses;
    };
    double tick(Side& side, double in) const;

    Reverb params_;
    std::array<Side, 2> sides_;
    double feedback_;
    double damp_;
};

// In-place radix-2 FFT; the size must be a power of two. The inverse divides by the size.
void fft(std::vector<std::complex<double>>& a, bool inverse);

// Linear convolution of x with h by FFT (result length x.size() + h.size() - 1).
std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h);

// The impulse response of the `room` reverb for one channel: early reflections, then a dense
// decaying noise tail whose high frequencies fall faster (damping). Unit energy.
std::vector<double> room_impulse(const Reverb& params, std::uint64_t seed);

// The `room` reverb: each channel convolved with its own synthesised response (the two
// responses are independent, so a stereo room is wide; `width` narrows it).
void convolution_room(const Reverb& params, std::uint64_t seed,
                      std::vector<std::vector<double>>& channels);

// Holds peaks above threshold_db (relative to the loudest sample) down, all channels linked.
void limit(const Limiter& params, std::vector<std::vector<double>>& channels);

}  // namespace gr::sfx
