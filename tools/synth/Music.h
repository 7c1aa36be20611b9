#pragma once
// The background music: a gentle loop of sixteen bars whose end flows
// straight into its start.
#include "Sound.h"

namespace synth {

Sound MakeMusic(int sampleRate);

}  // namespace synth
