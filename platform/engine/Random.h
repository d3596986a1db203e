#pragma once
// The one source of randomness, so a run can be replayed: seeded from the "random.seed" setting, or
// from the device when none is set. Main thread only.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : seed_(seed), generator_(seed) {}
    // From "/random/seed" of the settings file; a fresh seed from the device when absent.
    static uint64_t SeedFromSettings();

    uint64_t seed() const { return seed_; }
    std::mt19937_64& generator() { return generator_; }
    // Uniform in [low, high).
    float Range(float low, float high);
    // Uniform in [low, high); low when the range is empty.
    int Range(int low, int high);

private:
    uint64_t seed_;
    std::mt19937_64 generator_;
};

}  // namespace engine
