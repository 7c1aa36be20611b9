#include "platform/audio/Resampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>

namespace audio {

namespace {

constexpr int kZeroCrossings = 12;  // sinc lobes on each side of the centre
constexpr int kTableSteps = 512;    // kernel values per lobe, interpolated linearly
constexpr double kPassband = 0.92;  // share of the lower Nyquist frequency kept flat
// Rate pairs with at most this many distinct output phases (all the usual
// ones: 22050 to 48000 has 320) get their weights computed once per phase.
constexpr long long kMaxTabulatedPhases = 4096;

// Blackman-windowed sinc from 0 to kZeroCrossings.
const std::vector<float>& KernelTable() {
    static const std::vector<float> table = [] {
        std::vector<float> values(kZeroCrossings * kTableSteps + 2);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double x = static_cast<double>(i) / kTableSteps;
            if (x >= kZeroCrossings) continue;
            const double px = std::numbers::pi * x;
            const double sinc = i == 0 ? 1.0 : std::sin(px) / px;
            const double phase = std::numbers::pi * x / kZeroCrossings;
            const double window = 0.42 + 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
            values[i] = static_cast<float>(sinc * window);
        }
        return values;
    }();
    return table;
}

// The filter taps for one output frame that lies `fraction` (0..1) past an
// input frame; tap j weighs the input frame `j - reach` away from that one.
class Taps {
public:
    Taps(double cutoff, int reach) : cutoff_(cutoff), reach_(reach) {}

    int Width() const { return 2 * reach_ + 1; }
    int Reach() const { return reach_; }

    void Compute(double fraction, float* weights) const {
        const std::vector<float>& kernel = KernelTable();
        const double lastEntry = static_cast<double>(kernel.size() - 2);
        float sum = 0.0f;
        for (int j = 0; j < Width(); ++j) {
            const double position = std::abs(fraction + reach_ - j) * cutoff_ * kTableSteps;
            float weight = 0.0f;
            if (position < lastEntry) {
                const auto index = static_cast<std::size_t>(position);
                const auto between = static_cast<float>(position - static_cast<double>(index));
                weight = kernel[index] + between * (kernel[index + 1] - kernel[index]);
            }
            weights[j] = weight;
            sum += weight;
        }
        // Dividing by the sum keeps a constant signal exactly constant.
        for (int j = 0; j < Width(); ++j) weights[j] /= sum;
    }

private:
    double cutoff_;
    int reach_;
};

// Four running sums, so the additions do not wait on one another.
float Dot(const float* weights, const float* in, int stride, int count) {
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        for (int k = 0; k < 4; ++k) sums[k] += weights[j + k] * in[(j + k) * stride];
    }
    for (; j < count; ++j) sums[0] += weights[j] * in[j * stride];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace

std::vector<float> Resample(std::span<const float> interleaved, int channels, int fromRate,
                            int toRate, ClipEnds ends) {
    assert(channels == 1 || channels == 2);
    if (fromRate == toRate || interleaved.empty()) return {interleaved.begin(), interleaved.end()};
    const Resampler resampler(interleaved, channels, fromRate, toRate, ends);
    std::vector<float> out(resampler.OutputFrames() * static_cast<std::size_t>(channels));
    resampler.Run(0, resampler.OutputFrames(), out.data());
    return out;
}

Resampler::Resampler(std::span<const float> interleaved, int channels, int fromRate, int toRate,
                     ClipEnds ends)
    : in_(interleaved),
      channels_(channels),
      ends_(ends),
      inFrames_(static_cast<long long>(interleaved.size()) / channels),
      outFrames_(inFrames_) {
    assert(channels == 1 || channels == 2);
    if (fromRate == toRate || inFrames_ == 0) return;

    // Output frame n lies at input position n * step / phases, kept as whole
    // numbers so the position never drifts over a long clip.
    const long long divisor = std::gcd(fromRate, toRate);
    phases_ = toRate / divisor;
    step_ = fromRate / divisor;
    outFrames_ = std::max(1LL, (inFrames_ * phases_ + step_ / 2) / step_);

    cutoff_ = kPassband * std::min(1.0, static_cast<double>(toRate) / fromRate);
    const Taps taps(cutoff_, static_cast<int>(std::ceil(kZeroCrossings / cutoff_)));
    reach_ = taps.Reach();
    width_ = taps.Width();
    tabulated_ = phases_ <= kMaxTabulatedPhases;
    weights_.resize(static_cast<std::size_t>(width_ * (tabulated_ ? phases_ : 1)));
    if (tabulated_) {
        for (long long phase = 0; phase < phases_; ++phase) {
            taps.Compute(static_cast<double>(phase) / static_cast<double>(phases_),
                         &weights_[static_cast<std::size_t>(phase * width_)]);
        }
    }
}

void Resampler::Run(std::size_t begin, std::size_t end, float* out) const {
    const int channels = channels_;
    if (phases_ == step_ || width_ == 0) {
        std::copy(in_.begin() + static_cast<std::ptrdiff_t>(begin * channels),
                  in_.begin() + static_cast<std::ptrdiff_t>(end * channels), out);
        return;
    }
    const Taps taps(cutoff_, reach_);
    const int width = width_;
    std::vector<float> scratch(tabulated_ ? 0 : static_cast<std::size_t>(width));
    const auto frameAt = [&](long long k) {
        if (ends_ == ClipEnds::Wrap) return ((k % inFrames_) + inFrames_) % inFrames_;
        return std::clamp(k, 0LL, inFrames_ - 1);
    };
    for (auto n = static_cast<long long>(begin); n < static_cast<long long>(end); ++n) {
        const long long position = n * step_;
        const long long phase = position % phases_;
        const float* w = tabulated_ ? weights_.data() + phase * width : scratch.data();
        if (!tabulated_) {
            taps.Compute(static_cast<double>(phase) / static_cast<double>(phases_), scratch.data());
        }
        const long long first = position / phases_ - reach_;
        float sum[2] = {0.0f, 0.0f};
        if (first >= 0 && first + width <= inFrames_) {
            const float* in = in_.data() + first * channels;
            for (int c = 0; c < channels; ++c) sum[c] = Dot(w, in + c, channels, width);
        } else {
            for (int j = 0; j < width; ++j) {
                const auto frame = static_cast<std::size_t>(frameAt(first + j));
                for (int c = 0; c < channels; ++c)
                    sum[c] += w[j] * in_[frame * static_cast<std::size_t>(channels) +
                                         static_cast<std::size_t>(c)];
            }
        }
        float* target = out + (n - static_cast<long long>(begin)) * channels;
        for (int c = 0; c < channels; ++c) target[c] = sum[c];
    }
}

}  // namespace audio
