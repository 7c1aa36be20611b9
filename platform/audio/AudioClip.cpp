#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/audio/Resampler.h"

namespace audio {

namespace {

AudioClipResult Failure(const std::string& path, const std::string& reason) {
    return {nullptr, path + ": " + reason};
}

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

}  // namespace

AudioClip::AudioClip(std::vector<float> interleaved, int channels, int sampleRate)
    : samples_(std::move(interleaved)), channels_(channels), sampleRate_(sampleRate) {
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

AudioClipResult AudioClip::Load(const std::string& path, int outputRate) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return Failure(path, SDL_GetError());

    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &format, &data, &length) == nullptr) {
        return Failure(path, SDL_GetError());
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(data, &SDL_FreeWAV);
    if (length == 0 || format.channels == 0) return Failure(path, "the file holds no sound");

    const int channels = format.channels >= 2 ? 2 : 1;
    std::vector<float> samples;
    if (format.format == AUDIO_S16SYS && format.channels <= 2) {
        // The shipped sounds' own format, converted in one pass without the
        // copies SDL's converter needs (the music alone is megabytes).
        const std::size_t count = length / sizeof(Sint16);
        samples.resize(count - count % static_cast<std::size_t>(channels));
        const auto* pcm = reinterpret_cast<const Sint16*>(data);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = pcm[i] * (1.0f / 32768.0f);
    } else if (std::string error = Convert(format, data, length, channels, samples);
               !error.empty()) {
        return Failure(path, error);
    }
    if (samples.empty()) return Failure(path, "the file holds no sound");

    if (format.freq != outputRate) {
        const ClipEnds ends =
            EndsJoin(samples, channels, format.freq) ? ClipEnds::Wrap : ClipEnds::Hold;
        samples = Resample(samples, channels, format.freq, outputRate, ends);
    }
    return {std::make_shared<const AudioClip>(std::move(samples), channels, outputRate), {}};
}

}  // namespace audio
