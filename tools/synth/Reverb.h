#pragma once
// A small mono room (parallel damped combs into series all-passes, after
// Schroeder and Freeverb): it turns dry synthesised notes into something
// that sounds played in a space.
#include <vector>

namespace synth {

class Reverb {
public:
    // roomSize 0..1 sets the tail's length, damping 0..1 how fast highs die.
    Reverb(double roomSize, double damping, int sampleRate);

    // The wet signal only.
    double Process(double input);

private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t index = 0;
        double filtered = 0;
    };
    struct AllPass {
        std::vector<double> buffer;
        std::size_t index = 0;
    };

    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    double feedback_;
    double damping_;
};

}  // namespace synth
