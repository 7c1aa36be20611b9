#pragma once
// The game's one random source; seedable so tests and tools replay exactly.
#include <cstdint>

namespace core {

class Random {
public:
    static void Seed(uint64_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();
};

}  // namespace core
