#pragma once
// A mono sound being built: the synthesis tool adds struck modes, filtered
// noise and pitched voices into it, then shapes and levels the whole.
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "Biquad.h"
#include "Noise.h"

namespace synth {

// One resonance of a struck body: a sine that dies away exponentially.
struct Mode {
    double frequency;
    double amplitude;
    double decay;  // seconds to fall to 1/e
};

// A resonance relative to a pitch: a row of an instrument's or a body's mode table.
struct Partial {
    double ratio;  // times the pitch
    double amplitude;
    double decay;  // seconds to fall to 1/e, before the ring stretches it
};

// The partials as modes at a pitch, their decays stretched by `ring`.
std::vector<Mode> Tuned(std::span<const Partial> partials, double hz, double ring = 1.0);

// How loud a burst of noise is: a linear attack, an exponential decay, and a
// cut (with a short fade) at `length` if it has not died away by then.
struct NoiseBurst {
    double amplitude = 1.0;
    double attack = 0.0005;
    double decay = 0.05;
    double length = 0.5;
};

// What the noise goes through: a filter whose frequency glides from startHz
// to endHz over the burst's length.
struct NoiseFilter {
    Biquad::Kind kind;
    double startHz;
    double endHz;
    double q;
};

// A filter held at one frequency: contacts, clicks and hiss.
NoiseFilter Steady(Biquad::Kind kind, double hz, double q = 0.7);
// A filter that moves: whooshes, swells and explosions.
NoiseFilter Sweep(Biquad::Kind kind, double startHz, double endHz, double q = 0.7);

// A sine whose pitch falls from startHz towards endHz: thuds, booms, pops.
struct Glide {
    double amplitude = 1.0;
    double startHz = 120.0;
    double endHz = 60.0;
    double glide = 0.03;  // time constant of the pitch fall, seconds
    double decay = 0.05;  // seconds to fall to 1/e
    double attack = 0.001;
};

class Sound {
public:
    // Room for `seconds` of sound; Finish then cuts off the silent tail.
    Sound(double seconds, int sampleRate);
    static Sound OfFrames(std::size_t frames, int sampleRate);

    int SampleRate() const { return sampleRate_; }
    std::size_t Size() const { return samples_.size(); }
    const std::vector<float>& Samples() const { return samples_; }

    // What is added past the end continues at the start, so a loop's last
    // notes ring on into its first bar and the seam cannot be heard.
    void SetWrapAround(bool wrap) { wrap_ = wrap; }

    void Add(long long index, double value);
    void AddModes(double at, std::span<const Mode> modes, double gain = 1.0);
    void AddNoise(double at, const NoiseBurst& burst, const NoiseFilter& filter, Noise& noise);
    void AddGlide(double at, const Glide& glide);
    void Mix(const Sound& other, double at, double gain = 1.0);

    // Adds voice(t) for t from 0 to seconds, starting at `at`.
    template <class Voice>
    void Generate(double at, double seconds, Voice&& voice) {
        const long long start = std::llround(at * sampleRate_);
        const auto count = static_cast<long long>(seconds * sampleRate_);
        for (long long i = 0; i < count; ++i) {
            Add(start + i, voice(static_cast<double>(i) / sampleRate_));
        }
    }

    // Runs every sample through step (in order); on a wrapping sound the
    // whole sound goes through twice and the second pass is kept, so the
    // filter's state at the end carries on into the start.
    template <class Step>
    void Process(Step&& step) {
        if (wrap_) {
            for (const float sample : samples_) step(sample);
        }
        for (float& sample : samples_) sample = static_cast<float>(step(sample));
    }

    void Filter(Biquad::Kind kind, double frequency, double q);
    // Adds the sound's reflections in a room of the given size (0..1).
    void AddReverb(double roomSize, double damping, double wet);
    // Soft saturation at the same peak: rounds the loudest moments off and so
    // brings the body and tail of a hit forward.
    void Saturate(double drive);

    // The last steps of every clip: no offset, the given peak level and, where
    // the sound does not wrap, its silent tail cut off and both ends faded.
    void Finish(double peak);

    double Peak() const;
    double Rms() const;

private:
    std::vector<float> samples_;
    int sampleRate_;
    bool wrap_ = false;
};

}  // namespace synth
