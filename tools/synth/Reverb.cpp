/*
 * Builds a reverb from delay lines sized for the sample rate and runs it one sample at a time.
 * Each input feeds all combs in parallel, and their average then passes through the all-passes in
 * turn. The buffers carry state between calls, so samples must arrive in order.
 */
#include "Reverb.h"

namespace synth {

namespace {

// Freeverb's tunings, in samples at 44.1 kHz; mutually prime so the echoes
// do not pile up into a pitch.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[] = {556, 441, 341, 225};
constexpr double kAllPassFeedback = 0.5;

// Rounds down: 225 at 48 kHz becomes 244. The result must be at least 1, as Process takes indices
// modulo the buffer size.
std::size_t Scaled(int length, int sampleRate) {
    return static_cast<std::size_t>(length * static_cast<double>(sampleRate) / 44100.0);
}

}  // namespace

// A roomSize of 0..1 gives a feedback of 0.7..0.98; it must stay below 1 for the tail to die away.
Reverb::Reverb(double roomSize, double damping, int sampleRate)
    : feedback_(0.7 + 0.28 * roomSize), damping_(damping * 0.4) {
    for (const int length : kCombLengths) {
        combs_.push_back({std::vector<double>(Scaled(length, sampleRate), 0.0)});
    }
    for (const int length : kAllPassLengths) {
        allPasses_.push_back({std::vector<double>(Scaled(length, sampleRate), 0.0)});
    }
}

double Reverb::Process(double input) {
    double output = 0;
    for (Comb& comb : combs_) {
        // The oldest sample, written one buffer length ago; its slot is reused below.
        const double delayed = comb.buffer[comb.index];
        comb.filtered = delayed * (1 - damping_) + comb.filtered * damping_;
        comb.buffer[comb.index] = input + comb.filtered * feedback_;
        comb.index = (comb.index + 1) % comb.buffer.size();
        output += delayed;
    }
    output /= static_cast<double>(combs_.size());
    for (AllPass& pass : allPasses_) {
        const double delayed = pass.buffer[pass.index];
        // Stored before output is overwritten, since both lines need the incoming value.
        pass.buffer[pass.index] = output + delayed * kAllPassFeedback;
        pass.index = (pass.index + 1) % pass.buffer.size();
        output = delayed - output;
    }
    return output;
}

}  // namespace synth
