#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <span>
#include <utility>
#include <vector>

namespace audio {

namespace {

// SDL's callback; userdata is the device's mixer pointer, set before unpausing.
void FillFromMixer(void* mixer, Uint8* stream, int bytes) {
    const auto samples = static_cast<std::size_t>(bytes) / sizeof(float);
    (*static_cast<std::shared_ptr<Mixer>*>(mixer))
        ->Render(std::span(reinterpret_cast<float*>(stream), samples));
}

}  // namespace

AudioDevice::AudioDevice(AudioOutput output) {
    if (output == AudioOutput::Speakers && OpenSpeakers()) return;
    mixer_ = std::make_shared<Mixer>(kPreferredRate);
    driverName_ = kSilentDriver;
    silentBuffer_.resize(static_cast<std::size_t>(kBufferFrames) * Mixer::kChannels);
    silentNext_ = std::chrono::steady_clock::now();
    StartSilentClock();
}

AudioDevice::~AudioDevice() {
    StopSilentClock();
    // Closing waits for a running callback, so the mixer is not used after this.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioSubsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipResult AudioDevice::LoadClip(const std::string& path) const {
    return AudioClip::Load(path, SampleRate());
}

void AudioDevice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    mixer_->PlayOneShot(std::move(clip), volume);
}

AudioSourceHandle AudioDevice::CreateSource() {
    return AudioSourceHandle(mixer_);
}

bool AudioDevice::OpenSpeakers() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fallbackReason_ = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    audioSubsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &FillFromMixer;
    wanted.userdata = &mixer_;
    SDL_AudioSpec obtained{};
    // SDL converts to the hardware's format and channel count when they
    // differ; the rate is the hardware's, so clips are resampled once at load.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        fallbackReason_ = std::string("SDL audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystemStarted_ = false;
        return false;
    }
    // The device opens paused, so the callback cannot run before this.
    mixer_ = std::make_shared<Mixer>(obtained.freq);
    driverName_ = SDL_GetCurrentAudioDriver();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::MixSilenceDue(std::chrono::steady_clock::time_point now) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kBufferFrames) / mixer_->SampleRate()));
    if (silentNext_ < now - std::chrono::seconds(1)) silentNext_ = now;
    while (silentNext_ <= now) {
        mixer_->Render(silentBuffer_);
        silentNext_ += period;
    }
}

}  // namespace audio
