#pragma once
// Second-order filter (the audio EQ cookbook's forms). Its frequency may move
// while it runs, which sweeps noise into whooshes and explosions.
namespace synth {

class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };

    Biquad(Kind kind, double frequency, double q, int sampleRate);

    void SetFrequency(double frequency);
    double Process(double input);

private:
    Kind kind_;
    double q_;
    int sampleRate_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace synth
