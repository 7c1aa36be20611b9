#pragma once
// Turns a sound file into an AudioClip, a slice at a time if need be: a page
// has one thread, so the music decodes over many frames there instead of
// holding one up. Ogg Vorbis (what the game ships) and WAV in any encoding
// SDL reads (8/16/24/32-bit PCM, float, ADPCM, ...).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Resampler.h"

struct stb_vorbis;

namespace audio {

class ClipDecoder {
public:
    // Reads the file and its header; what is wrong with it comes out of the first Step.
    ClipDecoder(std::string path, int outputRate);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Decodes about `frames` more frames of the file (a WAV goes in one step),
    // or resamples as many to the output rate once it is decoded; true once
    // the clip, or the error, is ready for TakeResult.
    bool Step(std::size_t frames);
    // Decodes whatever is left in one go.
    void Finish();
    bool Done() const { return done_; }
    // After Done: the clip at the output rate, or the error naming the file.
    [[nodiscard]] AudioClipResult TakeResult();

private:
    void Open();
    void LoadWav();
    // The file's samples are all in: on to the output rate, or done.
    void Decoded(int fileRate);
    void Complete(std::vector<float> samples);
    void Fail(const std::string& reason);

    std::string path_;
    int outputRate_;
    std::vector<unsigned char> file_;
    stb_vorbis* vorbis_ = nullptr;  // reads from file_ while it is open
    int channels_ = 0;
    int fileRate_ = 0;
    std::size_t expectedFrames_ = 0;
    std::vector<float> samples_;
    std::unique_ptr<Resampler> resampler_;  // reads samples_ while it lasts
    std::vector<float> resampled_;
    std::size_t resampledFrames_ = 0;
    bool done_ = false;
    AudioClipResult result_;
};

}  // namespace audio
