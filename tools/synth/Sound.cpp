/*
 * Adds synthesised voices into a buffer of samples, then filters, shapes and levels the whole. The
 * voices go through Generate, which calls a function of time for each sample in order and hands
 * the result to Add, where the wrap setting decides what happens beyond the ends. Finish belongs
 * last: it sets the level and, unless the sound wraps, trims and fades it.
 */
#include "Sound.h"

#include <algorithm>
#include <numbers>

#include "Reverb.h"

namespace synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInaudible = 1e-4;  // a decaying part stops below this share

// Seconds for an exponential decay to reach kInaudible.
double Lifetime(double decay) {
    // About 9.2 times the decay: 0.05 s gives 0.46 s.
    return decay * -std::log(kInaudible);
}

// A linear rise over `attack`, then an exponential fall.
double Struck(double t, double attack, double decay) {
    // An attack of 0 goes straight to the fall, so nothing is divided by zero.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

}  // namespace

std::vector<Mode> Tuned(std::span<const Partial> partials, double hz, double ring) {
    std::vector<Mode> modes;
    for (const Partial& partial : partials) {
        modes.push_back({hz * partial.ratio, partial.amplitude, partial.decay * ring});
    }
    return modes;
}

NoiseFilter Steady(Biquad::Kind kind, double hz, double q) {
    return {kind, hz, hz, q};
}

NoiseFilter Sweep(Biquad::Kind kind, double startHz, double endHz, double q) {
    return {kind, startHz, endHz, q};
}

Sound::Sound(double seconds, int sampleRate)
    : samples_(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0f),
      sampleRate_(sampleRate) {}

// The constructor's rounding recovers the exact frame count from the seconds; truncation could
// lose a frame.
Sound Sound::OfFrames(std::size_t frames, int sampleRate) {
    return Sound(static_cast<double>(frames) / sampleRate, sampleRate);
}

void Sound::Add(long long index, double value) {
    const auto size = static_cast<long long>(samples_.size());
    if (wrap_) {
        // The remainder keeps the sign of the index: with 10 samples, -3 stays -3 and then becomes
        // 7. A wrapping sound therefore needs at least one sample.
        index %= size;
        if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Sound::AddModes(double at, std::span<const Mode> modes, double gain) {
    constexpr double kAttack = 0.0004;  // a struck body still takes a moment to speak
    for (const Mode& mode : modes) {
        // Skips modes close to or above half the sample rate, which would alias to false pitches;
        // at 48 kHz the limit is 21600 Hz.
        if (mode.frequency >= sampleRate_ * 0.45) continue;
        Generate(at, Lifetime(mode.decay), [&](double t) {
            const double onset = std::min(1.0, t / kAttack);
            return gain * mode.amplitude * onset * std::exp(-t / mode.decay) *
                   std::sin(kTwoPi * mode.frequency * t);
        });
    }
}

void Sound::AddNoise(double at, const NoiseBurst& burst, const NoiseFilter& filter, Noise& noise) {
    Biquad biquad(filter.kind, filter.startHz, filter.q, sampleRate_);
    // The sweep is even in pitch, not in Hz: from 200 to 3200 Hz it passes 800 at half time. Both
    // frequencies must be positive.
    const double sweep = std::log(filter.endHz / filter.startHz);
    const double length = std::min(burst.length, burst.attack + Lifetime(burst.decay));
    constexpr double kTail = 0.003;  // fade at the cut, so it does not click
    int untilRetune = 0;
    Generate(at, length, [&](double t) {
        // Retunes on the first sample and every 16th after it, which spares recomputing the filter
        // each time.
        if (sweep != 0 && --untilRetune <= 0) {
            biquad.SetFrequency(filter.startHz * std::exp(sweep * std::min(1.0, t / length)));
            untilRetune = 16;
        }
        const double envelope = Struck(t, burst.attack, burst.decay);
        const double cut = std::clamp((length - t) / kTail, 0.0, 1.0);
        // Draws one noise value per sample, even for samples Add drops, so changing a burst's
        // length changes what later users of the same generator get.
        return burst.amplitude * envelope * cut * biquad.Process(noise.Next());
    });
}

void Sound::AddGlide(double at, const Glide& glide) {
    double phase = 0;
    Generate(at, glide.attack + Lifetime(glide.decay), [&](double t) {
        const double frequency =
            glide.endHz + (glide.startHz - glide.endHz) * std::exp(-t / glide.glide);
        // Phase is summed step by step because the frequency moves; multiplying the current
        // frequency by t would bend the pitch wrongly.
        phase += kTwoPi * frequency / sampleRate_;
        return glide.amplitude * Struck(t, glide.attack, glide.decay) * std::sin(phase);
    });
}

// Copies sample for sample without resampling, so both sounds need the same rate.
void Sound::Mix(const Sound& other, double at, double gain) {
    const long long start = std::llround(at * sampleRate_);
    for (std::size_t i = 0; i < other.samples_.size(); ++i) {
        Add(start + static_cast<long long>(i), gain * other.samples_[i]);
    }
}

void Sound::Filter(Biquad::Kind kind, double frequency, double q) {
    Biquad filter(kind, frequency, q, sampleRate_);
    Process([&](double sample) { return filter.Process(sample); });
}

// The length stays fixed, so without wrapping, reflections past the end are lost.
void Sound::AddReverb(double roomSize, double damping, double wet) {
    Reverb reverb(roomSize, damping, sampleRate_);
    Process([&](double sample) { return sample + wet * reverb.Process(sample); });
}

void Sound::Saturate(double drive) {
    const double scale = 1.0 / std::tanh(drive);
    // The floor keeps a silent sound from dividing zero by zero.
    const double peak = std::max(Peak(), 1e-9);
    for (float& sample : samples_) {
        // A sample at the peak stays there while quieter ones rise: with drive 2, half the peak
        // becomes about 0.79 of it.
        sample = static_cast<float>(peak * scale * std::tanh(drive * sample / peak));
    }
}

void Sound::Finish(double peak) {
    // Filtered before measuring, because removing the offset changes the peak.
    Filter(Biquad::Kind::Highpass, 25.0, 0.7);
    const double current = Peak();
    if (current <= 0) return;
    const auto gain = static_cast<float>(peak / current);
    for (float& sample : samples_) sample *= gain;
    // Trimming or fading would change a loop's length and leave a dip at its seam.
    if (wrap_) return;

    // The end is where the sound has died to -48 dB of its peak; a short fade
    // there, and a fade-in of a fraction of a millisecond that keeps the attack.
    const auto audible = static_cast<float>(peak * 0.004);
    const auto lastAudible = std::find_if(samples_.rbegin(), samples_.rend(), [&](float sample) {
        return std::abs(sample) >= audible;
    });
    const auto fadeOut = static_cast<std::size_t>(sampleRate_ / 100);
    // Counts the samples up to and including the last audible one.
    const auto end = static_cast<std::size_t>(samples_.rend() - lastAudible);
    samples_.resize(std::min(samples_.size(), end + fadeOut));
    const auto fadeIn = std::min<std::size_t>(samples_.size(), sampleRate_ / 4000);
    for (std::size_t i = 0; i < fadeIn; ++i) samples_[i] *= static_cast<float>(i) / fadeIn;
    const std::size_t fade = std::min(samples_.size(), fadeOut);
    for (std::size_t i = 0; i < fade; ++i) {
        // Works back from the last sample, which becomes exactly zero.
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
}

double Sound::Peak() const {
    double peak = 0;
    for (const float sample : samples_)
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    return peak;
}

double Sound::Rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (const float sample : samples_) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples_.size()));
}

}  // namespace synth
