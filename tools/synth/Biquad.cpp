/*
 * Turns a filter kind, a frequency and a Q into normalised coefficients, then filters one sample
 * per call from the last two inputs and outputs. SetFrequency rewrites only the coefficients, so a
 * sweep carries on from the running history.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Biquad::Biquad(Kind kind, double frequency, double q, int sampleRate)
    : kind_(kind), q_(q), sampleRate_(sampleRate) {
    SetFrequency(frequency);
}

void Biquad::SetFrequency(double frequency) {
    const double nyquist = sampleRate_ / 2.0;
    // Held between 10 Hz and 95% of Nyquist: at 44100 Hz, a request for 30000 becomes 20947.5.
    const double omega =
        2 * std::numbers::pi * std::clamp(frequency, 10.0, nyquist * 0.95) / sampleRate_;
    const double alpha = std::sin(omega) / (2 * q_);
    const double cosine = std::cos(omega);
    const double a0 = 1 + alpha;
    switch (kind_) {
        case Kind::Lowpass:
            b0_ = (1 - cosine) / 2;
            b1_ = 1 - cosine;
            b2_ = b0_;
            break;
        case Kind::Highpass:
            b0_ = (1 + cosine) / 2;
            b1_ = -(1 + cosine);
            b2_ = b0_;
            break;
        case Kind::Bandpass:
            b0_ = alpha;
            b1_ = 0;
            b2_ = -alpha;
            break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2 * cosine / a0;
    a2_ = (1 - alpha) / a0;
}

double Biquad::Process(double input) {
    const double output = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled first; the other order would lose x1_ before it is saved.
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = output;
    return output;
}

}  // namespace synth
