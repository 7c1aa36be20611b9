/*
 * Turns a component's settings into playback on a mixer voice, without holding up a frame for a
 * decode. Play starts a decoded clip at once; otherwise it sets waitingForClip_, and Update polls
 * until the clip is ready. Both paths end in StartClip, which hands clip, loop and volume to the
 * handle.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace audio {

ARCHERY_CLASS(AudioSource);

void AudioSource::Reflect(core::ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Current();
    if (!system || !clip) return;
    // Decoded stays false for a path the system has not met, so without this Update would wait
    // forever.
    system->Preload(clip.path);
    if (system->Decoded(clip.path)) {
        StartClip(false);
        return;
    }
    handle_.Stop();
    waitingForClip_ = true;
}

void AudioSource::Update() {
    if (!waitingForClip_) return;
    AudioSystem* system = AudioSystem::Current();
    if (system && clip && system->Decoded(clip.path)) StartClip(true);
}

// Fading in when the clip comes later than asked for: it starts wherever its
// wave is, which without a fade could click.
void AudioSource::StartClip(bool fadeIn) {
    waitingForClip_ = false;
    AudioSystem* system = AudioSystem::Current();
    if (!system || !clip) return;
    // The slot is kept for later plays; if the mixer had none free, the next start tries again.
    if (!handle_.IsValid()) handle_ = system->CreateSource();
    auto decoded = system->Clip(clip.path);
    // SetClip would stop the current playback, so an unchanged clip is left in place. A failed
    // decode gives null here, and the handle's Play then does nothing.
    if (handle_.Clip() != decoded) handle_.SetClip(std::move(decoded));
    handle_.SetLoop(loop);
    handle_.SetVolume(volume_);
    handle_.Play(fadeIn);
}

void AudioSource::Stop() {
    // Cancels a pending start too, or Update would begin the clip after the stop.
    waitingForClip_ = false;
    handle_.Stop();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (AudioSystem* system = AudioSystem::Current(); system && oneShot)
        system->PlayOneShot(oneShot.path, volume_ * volumeScale);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    handle_.SetVolume(volume_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace audio
