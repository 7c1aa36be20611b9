/*
 * Draws every number from one generator, whose fixed starting seed makes unseeded runs repeat the
 * same sequence.
 */
#include "platform/core/Random.h"

#include <random>

namespace core {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 engine{0x5eed};
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

// Range(2, 4) gives 3 when the draw is 2^23, half of the steps. A reversed range gives min.
float Random::Range(float min, float max) {
    if (max < min) return min;
    // Draw on 2^24 + 1 evenly spaced steps so both ends can come up.
    constexpr uint32_t steps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, steps);
    return min + (max - min) * (static_cast<float>(dist(Generator())) / static_cast<float>(steps));
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace core
