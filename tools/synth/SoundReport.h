#pragma once
// What a sound is like, in numbers, for checking the sounds without ears:
// level, length, brightness and where its energy lies.
#include <array>
#include <string>

#include "Sound.h"

namespace synth {

struct SoundReport {
    static constexpr std::array<double, 8> kBandEdgesHz{125, 250, 500, 1000, 2000, 4000, 8000, 1e9};

    double seconds = 0;
    double peak = 0;
    double truePeak = 0;  // between the samples too, as a player's resampling rebuilds the wave
    double rms = 0;
    double centroidHz = 0;              // the spectrum's centre of mass: its brightness
    std::array<double, 8> bandShare{};  // share of energy below each edge, above the last

    static SoundReport Of(const Sound& sound);
    // One line: name, length, peaks, RMS, centroid, and a bar of band shares.
    std::string Line(const std::string& name) const;
};

}  // namespace synth
