#pragma once
// A decoded sound, held in the mixer's own format so that playing it costs no
// conversion: float samples, mono or interleaved stereo, at the output rate.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

class AudioClip;

// Either a clip or a message that names the file and what was wrong with it.
struct AudioClipResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;

    bool Ok() const { return clip != nullptr; }
};

class AudioClip {
public:
    // Reads an Ogg Vorbis file, or a WAV in any encoding SDL decodes
    // (8/16/24/32-bit PCM, float, ADPCM, ...), and resamples it to outputRate.
    // A WAV's extra channels are mixed down to stereo; a Vorbis file keeps its
    // first two. A clip made to loop (sound across both ends, which join
    // smoothly) is resampled as a loop, so its seam stays inaudible.
    [[nodiscard]] static AudioClipResult Load(const std::string& path, int outputRate);

    // Samples already in the mixer's format: made by code, or by tests.
    // channels is 1 or 2; interleaved.size() is a multiple of it.
    AudioClip(std::vector<float> interleaved, int channels, int sampleRate);

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double Duration() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    std::span<const float> Samples() const { return samples_; }

private:
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace audio
