#pragma once
// Deterministic white noise (xorshift64*): the same seed gives the same file
// on every machine, which std::uniform_real_distribution does not promise.
#include <cstdint>

namespace synth {

class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

    // Uniform in -1..1.
    double Next() { return Uniform() * 2.0 - 1.0; }
    // Uniform in 0..1.
    double Uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
    }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state_;
};

}  // namespace synth
