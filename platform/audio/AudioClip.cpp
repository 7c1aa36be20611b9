/*
 * Builds clips from finished samples or, through ClipDecoder, from a sound file.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <utility>

#include "platform/audio/ClipDecoder.h"

namespace audio {

AudioClip::AudioClip(std::vector<float> interleaved, int channels, int sampleRate)
    : samples_(std::move(interleaved)), channels_(channels), sampleRate_(sampleRate) {
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    // FrameCount divides by the channel count, so 7 stereo samples would pass for 3 frames.
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

AudioClipResult AudioClip::Load(const std::string& path, int outputRate) {
    ClipDecoder decoder(path, outputRate);
    decoder.Finish();
    return decoder.TakeResult();
}

}  // namespace audio
