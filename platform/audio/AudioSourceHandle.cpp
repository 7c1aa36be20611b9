/*
 * Forwards one voice's controls to its mixer slot and keeps its own copy of clip, volume and loop,
 * which Play passes on together. mixer_ is set exactly while a slot is held, so a null check on it
 * is what makes an empty handle ignore calls.
 */
#include "platform/audio/AudioSourceHandle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/Mixer.h"

namespace audio {

AudioSourceHandle::AudioSourceHandle(std::shared_ptr<Mixer> mixer) {
    if (mixer == nullptr) return;
    const int slot = mixer->AcquireSource();
    if (slot < 0) return;
    mixer_ = std::move(mixer);
    slot_ = slot;
}

AudioSourceHandle::~AudioSourceHandle() {
    Release();
}

// Moving mixer_ leaves it null in other, whose destructor then releases nothing: the slot is freed
// once.
AudioSourceHandle::AudioSourceHandle(AudioSourceHandle&& other) noexcept
    : mixer_(std::move(other.mixer_)),
      slot_(std::exchange(other.slot_, -1)),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_),
      playing_(std::exchange(other.playing_, false)),
      playSerial_(other.playSerial_) {}

AudioSourceHandle& AudioSourceHandle::operator=(AudioSourceHandle&& other) noexcept {
    if (this != &other) {
        // Gives back the slot held so far before mixer_ and slot_ are overwritten.
        Release();
        mixer_ = std::move(other.mixer_);
        slot_ = std::exchange(other.slot_, -1);
        clip_ = std::move(other.clip_);
        volume_ = other.volume_;
        loop_ = other.loop_;
        playing_ = std::exchange(other.playing_, false);
        playSerial_ = other.playSerial_;
    }
    return *this;
}

void AudioSourceHandle::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSourceHandle::SetLoop(bool loop) {
    loop_ = loop;
    if (mixer_ != nullptr) mixer_->SetSourceLoop(slot_, loop);
}

void AudioSourceHandle::SetVolume(float volume) {
    // clamp lets NaN through, since its comparisons with NaN are false, so NaN becomes silence
    // first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (mixer_ != nullptr) mixer_->SetSourceVolume(slot_, volume_);
}

void AudioSourceHandle::Play(bool fadeIn) {
    if (mixer_ == nullptr || clip_ == nullptr) return;
    // The serial marks this playback, so IsPlaying asks about it and not an earlier one in the
    // same slot.
    playSerial_ = mixer_->PlaySource(slot_, clip_, volume_, loop_, fadeIn);
    playing_ = true;
}

void AudioSourceHandle::Stop() {
    if (mixer_ != nullptr && playing_) mixer_->StopSource(slot_);
    playing_ = false;
}

bool AudioSourceHandle::IsPlaying() const {
    // playing_ is true only while mixer_ is set, so testing it first guards the dereference.
    return playing_ && !mixer_->SourceEnded(slot_, playSerial_);
}

void AudioSourceHandle::Release() {
    if (mixer_ == nullptr) return;
    mixer_->ReleaseSource(slot_);
    mixer_.reset();
    slot_ = -1;
    playing_ = false;
}

}  // namespace audio
