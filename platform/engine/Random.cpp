/*
 * Picks the seed and draws ranged values, returning low for ranges the standard distributions do
 * not accept.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace engine {

uint64_t RandomSource::SeedFromSettings() {
    const auto seed = Setting<int64_t>("/random/seed", -1);
    if (seed >= 0) return static_cast<uint64_t>(seed);
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

float RandomSource::Range(float low, float high) {
    // The negated test also returns low when a bound is NaN.
    if (!(low < high)) return low;
    return std::uniform_real_distribution<float>(low, high)(generator_);
}

int RandomSource::Range(int low, int high) {
    if (low >= high) return low;
    // This distribution includes its upper bound, hence high - 1: Range(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(low, high - 1)(generator_);
}

}  // namespace engine
