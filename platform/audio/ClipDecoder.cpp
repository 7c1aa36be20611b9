#include "platform/audio/ClipDecoder.h"

#include <SDL.h>

// The implementation comes from Debian's libstb natively and from
// StbVorbisWeb.c in a page.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace audio {

namespace {

// Whether the clip is made to loop: sound goes on across both ends and the
// last frame leads into the first as smoothly as the frames around it.
// One-shots start and end in silence, or at least not like that.
bool EndsJoin(const std::vector<float>& samples, int channels, int rate) {
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    const auto window = static_cast<std::size_t>(std::max(2, rate / 500));  // 2 ms
    if (frames < 4 * window) return false;
    const auto at = [&](std::size_t frame, int channel) {
        return samples[frame * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel)];
    };
    for (int c = 0; c < channels; ++c) {
        double level = 0, steps = 0;
        for (std::size_t i = 0; i < window; ++i) {
            level = std::max({level, std::abs(static_cast<double>(at(i, c))),
                              std::abs(static_cast<double>(at(frames - 1 - i, c)))});
            steps += std::abs(at(i + 1, c) - at(i, c)) +
                     std::abs(at(frames - 1 - i, c) - at(frames - 2 - i, c));
        }
        const double typicalStep = steps / (2.0 * static_cast<double>(window));
        const double seamStep = std::abs(at(0, c) - at(frames - 1, c));
        if (level < 0.003 || seamStep > 4 * typicalStep + 1e-4) return false;
    }
    return true;
}

// Format and channel conversion by SDL, into float samples at the file's
// own rate; SDL's resampler pads the ends with silence, which would put a dip
// into every loop seam. Empty when it worked, else what went wrong.
std::string Convert(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, int channels,
                    std::vector<float>& samples) {
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), format.freq) < 0) {
        return SDL_GetError();
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, convert.len_mult)));
    std::memcpy(work.data(), data, length);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) < 0) return SDL_GetError();
    const auto frames = static_cast<std::size_t>(convert.len_cvt) / sizeof(float) /
                        static_cast<std::size_t>(channels);
    samples.resize(frames * static_cast<std::size_t>(channels));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return {};
}

bool IsOggFile(const std::vector<unsigned char>& file) {
    return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0;
}

}  // namespace

ClipDecoder::ClipDecoder(std::string path, int outputRate)
    : path_(std::move(path)), outputRate_(outputRate) {
    Open();
}

ClipDecoder::~ClipDecoder() {
    if (vorbis_ != nullptr) stb_vorbis_close(vorbis_);
}

void ClipDecoder::Open() {
    // Through SDL, which also reads from inside an Android package.
    SDL_RWops* file = SDL_RWFromFile(path_.c_str(), "rb");
    if (file == nullptr) return Fail(SDL_GetError());
    const Sint64 size = SDL_RWsize(file);
    if (size > 0) {
        file_.resize(static_cast<std::size_t>(size));
        file_.resize(SDL_RWread(file, file_.data(), 1, file_.size()));
    }
    SDL_RWclose(file);
    if (!IsOggFile(file_)) return;  // a WAV, or not a sound: the first step tells

    int error = 0;
    vorbis_ = stb_vorbis_open_memory(file_.data(), static_cast<int>(file_.size()), &error, nullptr);
    if (vorbis_ == nullptr)
        return Fail("not a readable Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    // More than two channels keep the first two: the game ships mono.
    channels_ = info.channels >= 2 ? 2 : 1;
    fileRate_ = static_cast<int>(info.sample_rate);
    expectedFrames_ = stb_vorbis_stream_length_in_samples(vorbis_);
    samples_.reserve(expectedFrames_ * static_cast<std::size_t>(channels_));
}

bool ClipDecoder::Step(std::size_t frames) {
    if (done_) return true;
    frames = std::max<std::size_t>(frames, 1);
    if (resampler_) {
        const std::size_t end = std::min(resampler_->OutputFrames(), resampledFrames_ + frames);
        resampler_->Run(resampledFrames_, end,
                        resampled_.data() + resampledFrames_ * static_cast<std::size_t>(channels_));
        resampledFrames_ = end;
        if (end == resampler_->OutputFrames()) {
            resampler_.reset();
            Complete(std::move(resampled_));
        }
        return done_;
    }
    if (vorbis_ == nullptr) {
        LoadWav();
        return done_;
    }
    const std::size_t before = samples_.size();
    const std::size_t wanted = frames * static_cast<std::size_t>(channels_);
    samples_.resize(before + wanted);
    const int decoded = stb_vorbis_get_samples_float_interleaved(
        vorbis_, channels_, samples_.data() + before, static_cast<int>(wanted));
    samples_.resize(before +
                    static_cast<std::size_t>(decoded) * static_cast<std::size_t>(channels_));
    // Fewer than asked for, or all the last page promised: the end, without
    // a step that only finds it.
    const std::size_t total = samples_.size() / static_cast<std::size_t>(channels_);
    if (static_cast<std::size_t>(decoded) == frames &&
        (expectedFrames_ == 0 || total < expectedFrames_))
        return false;
    stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    // The last page says where the sound ends; its last block may decode past that.
    if (expectedFrames_ > 0)
        samples_.resize(
            std::min(samples_.size(), expectedFrames_ * static_cast<std::size_t>(channels_)));
    Decoded(fileRate_);
    return done_;
}

void ClipDecoder::Finish() {
    while (!Step(1 << 16)) {
    }
}

AudioClipResult ClipDecoder::TakeResult() {
    return std::move(result_);
}

void ClipDecoder::LoadWav() {
    if (done_) return;
    if (file_.empty()) return Fail("the file holds no sound");
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(file_.data(), static_cast<int>(file_.size()));
    if (memory == nullptr || SDL_LoadWAV_RW(memory, 1, &format, &data, &length) == nullptr)
        return Fail(SDL_GetError());
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(data, &SDL_FreeWAV);
    if (length == 0 || format.channels == 0) return Fail("the file holds no sound");

    channels_ = format.channels >= 2 ? 2 : 1;
    if (format.format == AUDIO_S16SYS && format.channels <= 2) {
        // 16-bit PCM converted in one pass, without the copies SDL's converter needs.
        const std::size_t count = length / sizeof(Sint16);
        samples_.resize(count - count % static_cast<std::size_t>(channels_));
        const auto* pcm = reinterpret_cast<const Sint16*>(data);
        for (std::size_t i = 0; i < samples_.size(); ++i) samples_[i] = pcm[i] * (1.0f / 32768.0f);
    } else if (std::string error = Convert(format, data, length, channels_, samples_);
               !error.empty()) {
        return Fail(error);
    }
    file_ = {};
    Decoded(format.freq);
}

void ClipDecoder::Decoded(int fileRate) {
    if (samples_.empty()) return Fail("the file holds no sound");
    if (fileRate == outputRate_) return Complete(std::move(samples_));
    const ClipEnds ends = EndsJoin(samples_, channels_, fileRate) ? ClipEnds::Wrap : ClipEnds::Hold;
    resampler_ = std::make_unique<Resampler>(samples_, channels_, fileRate, outputRate_, ends);
    resampled_.resize(resampler_->OutputFrames() * static_cast<std::size_t>(channels_));
}

void ClipDecoder::Complete(std::vector<float> samples) {
    done_ = true;
    samples_ = {};
    file_ = {};
    result_ = {std::make_shared<const AudioClip>(std::move(samples), channels_, outputRate_), {}};
}

void ClipDecoder::Fail(const std::string& reason) {
    done_ = true;
    if (vorbis_ != nullptr) {
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
    }
    result_ = {nullptr, path_ + ": " + reason};
}

}  // namespace audio
