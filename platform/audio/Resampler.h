#pragma once
// Band-limited sample-rate conversion of whole clips, done once at load so the
// mixer only ever copies samples.
#include <cstddef>
#include <span>
#include <vector>

namespace audio {

// What lies beyond a clip's ends, as the filter sees it.
enum class ClipEnds {
    Hold,  // the first and last frame go on: a one-shot's start never rings at its end
    Wrap,  // the clip repeats: a loop's seam stays exactly as smooth as it was
};

// Windowed-sinc interpolation; below the source rate the filter also removes
// what the lower rate cannot hold.
std::vector<float> Resample(std::span<const float> interleaved, int channels, int fromRate,
                            int toRate, ClipEnds ends);

// The same conversion a stretch of output at a time, for a page that spreads
// a long clip over frames. Holds on to the input, which must outlive it.
class Resampler {
public:
    Resampler(std::span<const float> interleaved, int channels, int fromRate, int toRate,
              ClipEnds ends);

    std::size_t OutputFrames() const { return static_cast<std::size_t>(outFrames_); }
    // Output frames [begin, end) into out (interleaved, from frame begin).
    void Run(std::size_t begin, std::size_t end, float* out) const;

private:
    std::span<const float> in_;
    int channels_;
    ClipEnds ends_;
    long long inFrames_, phases_ = 1, step_ = 1, outFrames_;
    int reach_ = 0, width_ = 0;
    double cutoff_ = 1;
    bool tabulated_ = true;
    std::vector<float> weights_;
};

}  // namespace audio
