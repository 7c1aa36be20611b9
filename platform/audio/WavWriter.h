#pragma once
// Writes 16-bit PCM WAV files: what the sound synthesis tool produces, and
// fixtures for tests of loading.
#include <span>
#include <string>

namespace audio {

struct WavWriteResult {
    std::string error;  // names the file; empty on success

    bool Ok() const { return error.empty(); }
};

// Samples are interleaved floats, limited to -1..1 before rounding to 16 bits.
[[nodiscard]] WavWriteResult WriteWav16(const std::string& path, std::span<const float> interleaved,
                                        int channels, int sampleRate);

}  // namespace audio
