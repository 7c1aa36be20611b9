#pragma once
// Band-limited sample-rate conversion of whole clips, done once at load so the
// mixer only ever copies samples.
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

}  // namespace audio
