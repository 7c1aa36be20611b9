/*
 * Measures a finished sound and formats the figures as one line of text. Level figures come from
 * the samples, with the true peak taken from a copy resampled to four times the rate. Brightness
 * and band shares come from a power spectrum summed over half-overlapping windows.
 */
#include "SoundReport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/audio/Resampler.h"

namespace synth {

namespace {

// Must be a power of two for Fft; at 48 kHz a bin is about 23.4 Hz wide.
constexpr std::size_t kWindow = 2048;

// In-place radix-2 transform, without scaling.
void Fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Moves values to bit-reversed positions, j being i with its bits mirrored: for n = 8, 1
        // swaps with 4. The test i < j keeps a pair from being swapped back.
        if (i < j) std::swap(values[i], values[j]);
    }
    // Merges neighbouring transforms of half the length into one, doubling until the whole is
    // covered.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const auto turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto even = values[start + k];
                const auto odd = values[start + k + length / 2] * w;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

}  // namespace

SoundReport SoundReport::Of(const Sound& sound) {
    SoundReport report;
    const std::vector<float>& samples = sound.Samples();
    report.seconds = static_cast<double>(samples.size()) / sound.SampleRate();
    report.peak = sound.Peak();
    for (const float sample : audio::Resample(samples, 1, sound.SampleRate(),
                                              sound.SampleRate() * 4, audio::ClipEnds::Hold)) {
        report.truePeak = std::max(report.truePeak, static_cast<double>(std::abs(sample)));
    }
    report.rms = sound.Rms();

    std::vector<double> power(kWindow / 2, 0.0);
    // At half-window steps, overlapping Hann weights add up to 1, so sound faded at one window's
    // edge counts in its neighbour. Past the end the window stays zero.
    for (std::size_t start = 0; start < samples.size(); start += kWindow / 2) {
        std::vector<std::complex<double>> window(kWindow);
        for (std::size_t i = 0; i < kWindow && start + i < samples.size(); ++i) {
            const double hann =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kWindow);
            window[i] = hann * samples[start + i];
        }
        Fft(window);
        // Bin 0 is constant offset, not sound; the upper half mirrors the lower for real input.
        for (std::size_t bin = 1; bin < kWindow / 2; ++bin) power[bin] += std::norm(window[bin]);
    }
    double total = 0, weighted = 0;
    for (std::size_t bin = 1; bin < power.size(); ++bin) {
        const double hz = static_cast<double>(bin) * sound.SampleRate() / kWindow;
        total += power[bin];
        weighted += power[bin] * hz;
        // Finds the first edge above hz: 1008 Hz lands in band 4, 1000 to 2000. The huge last edge
        // keeps the index within the array.
        const auto band =
            std::upper_bound(kBandEdgesHz.begin(), kBandEdgesHz.end(), hz) - kBandEdgesHz.begin();
        report.bandShare[static_cast<std::size_t>(band)] += power[bin];
    }
    // Silence keeps its zeros instead of dividing by zero.
    if (total > 0) {
        report.centroidHz = weighted / total;
        for (double& share : report.bandShare) share /= total;
    }
    return report;
}

std::string SoundReport::Line(const std::string& name) const {
    // One digit per band, 0-9, from the lowest band up.
    std::string bands;
    for (const double share : bandShare) {
        // A share of 0.5 shows as 5, and one below 1/18 as 0.
        bands += static_cast<char>('0' + std::min(9, static_cast<int>(std::lround(share * 9))));
    }
    char line[160];
    // A very long name cuts the line short rather than overrunning the buffer.
    std::snprintf(line, sizeof line,
                  "%-11s %6.2f s  peak %.3f (true %.3f)  rms %.3f  centre %5.0f Hz  bands %s",
                  name.c_str(), seconds, peak, truePeak, rms, centroidHz, bands.c_str());
    return line;
}

}  // namespace synth
