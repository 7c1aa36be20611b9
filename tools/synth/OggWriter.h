#pragma once
// Writes Ogg Vorbis files: the shipped sounds take a tenth of their WAV size,
// which is most of what a phone's browser downloads.
#include <span>
#include <string>

namespace synth {

struct OggWriteResult {
    std::string error;  // names the file; empty on success

    bool Ok() const { return error.empty(); }
};

// Samples are interleaved floats in -1..1. quality is libvorbis's VBR scale
// (-0.1..1). The stream's serial number is fixed, so the same samples always
// give the same bytes and the committed files can be checked against a rerun.
[[nodiscard]] OggWriteResult WriteOggVorbis(const std::string& path,
                                            std::span<const float> interleaved, int channels,
                                            int sampleRate, float quality);

}  // namespace synth
