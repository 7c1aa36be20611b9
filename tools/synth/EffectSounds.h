#pragma once
// The game's sound effects, each designed from struck modes, filtered noise
// and simple voices.
#include <string>
#include <vector>

#include "Sound.h"

namespace synth {

struct NamedSound {
    std::string name;  // the file name without its extension
    Sound sound;
};

// In the order of the game's clip list, which its sound names follow.
std::vector<NamedSound> MakeEffectSounds(int sampleRate);

}  // namespace synth
