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

struct stb_vorbis;

namespace audio {

class ClipDecoder {
public:
    // Reads the file and its header; what is wrong with it comes out of the first Step.
    ClipDecoder(std::string path, int outputRate);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Decodes about `frames` more frames of the file (a WAV goes in one step);
    // true once the clip, or the error, is ready for Result.
    bool Step(std::size_t frames);
    // Decodes whatever is left in one go.
    void Finish();
    bool Done() const { return done_; }
    // After Done: the clip at the output rate, or the error naming the file.
    [[nodiscard]] AudioClipResult TakeResult();

private:
    void Open();
    void LoadWav();
    void Complete(int fileRate);
    void Fail(const std::string& reason);

    std::string path_;
    int outputRate_;
    std::vector<unsigned char> file_;
    stb_vorbis* vorbis_ = nullptr;  // reads from file_ while it is open
    int channels_ = 0;
    int fileRate_ = 0;
    std::size_t expectedFrames_ = 0;
    std::vector<float> samples_;
    bool done_ = false;
    AudioClipResult result_;
};

}  // namespace audio
