/*
 * Turns the game thread's requests into commands and waiting one-shots, and those into sound on
 * the audio thread. Render takes the whole batch under queueLock_, applies the source commands in
 * the order they were queued, starts the one-shots and adds each sounding voice into the buffer.
 * News of a finished source goes back through endedSerial_, without the lock. The slot passed to
 * the source methods indexes the arrays unchecked, so it must come from AcquireSource.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace audio {

namespace {

// NaN is caught first because std::clamp would hand it back, and a NaN gain never equals its
// target, so a ramp in MixVoice would not settle.
float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Lands on the target exactly, which the == and != tests on gains in MixVoice rely on: with a step
// of 0.25, 0.9 goes to 1.0 and not to 1.15.
float Approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Adds frames of a clip at a constant gain; the loop the compiler vectorises.
void AddAtGain(float* out, const float* in, std::size_t frames, bool stereo, float gain) {
    if (stereo) {
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] += in[i] * gain;
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            const float sample = in[i] * gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
        }
    }
}

}  // namespace

// The step is one over the frames in kRampSeconds: 480 frames at 48000 Hz, so 1/480 per frame. The
// max keeps it from exceeding 1.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate),
      rampStep_(static_cast<float>(1.0 / std::max(1.0, kRampSeconds * sampleRate))) {
    assert(sampleRate > 0);
    // Room for every source's commands of a few frames, so queueing rarely grows it.
    queued_.reserve(4 * kMaxSources);
    applying_.reserve(4 * kMaxSources);
}

void Mixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (clip == nullptr) return;
    assert(clip->SampleRate() == sampleRate_);
    const std::lock_guard lock(queueLock_);
    // In a full ring this is the oldest entry: with start 5 and count 32, 37 % 32 is 5 again. It
    // is overwritten, and moving the start on to 6 makes the new one-shot the last in line.
    OneShot& slot = waitingOneShots_[(waitingStart_ + waitingCount_) % kMaxOneShots];
    slot = {std::move(clip), ClampVolume(volume)};
    if (waitingCount_ < kMaxOneShots)
        ++waitingCount_;
    else
        waitingStart_ = (waitingStart_ + 1) % kMaxOneShots;
}

void Mixer::Render(std::span<float> out) {
    std::size_t starting = 0;
    {
        const std::lock_guard lock(queueLock_);
        std::swap(queued_, applying_);
        for (; starting < waitingCount_; ++starting)
            startingOneShots_[starting] =
                std::move(waitingOneShots_[(waitingStart_ + starting) % kMaxOneShots]);
        waitingStart_ = waitingCount_ = 0;
    }
    for (Command& command : applying_) Apply(command);
    applying_.clear();  // keeps its capacity, so the audio thread rarely allocates
    for (std::size_t i = 0; i < starting; ++i) StartOneShot(startingOneShots_[i]);

    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : oneShots_) {
        if (voice.clip != nullptr) MixVoice(voice, out);
    }
    for (int slot = 0; slot < kMaxSources; ++slot) {
        Voice& voice = sources_[slot];
        if (voice.clip == nullptr) continue;
        MixVoice(voice, out);
        // The clip was there before MixVoice, so null now means the playback ended in this call.
        // The release store pairs with the acquire load in SourceEnded.
        if (voice.clip == nullptr)
            endedSerial_[slot].store(voice.serial, std::memory_order_release);
    }
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

int Mixer::AcquireSource() {
    const std::lock_guard lock(queueLock_);
    const auto free = std::find(slotTaken_.begin(), slotTaken_.end(), false);
    if (free == slotTaken_.end()) return -1;
    *free = true;
    return static_cast<int>(free - slotTaken_.begin());
}

// The Stop is queued before the slot is marked free, so the Play of a new owner comes after it and
// is not silenced by it.
void Mixer::ReleaseSource(int slot) {
    StopSource(slot);
    const std::lock_guard lock(queueLock_);
    slotTaken_[slot] = false;
}

std::uint32_t Mixer::PlaySource(int slot, std::shared_ptr<const AudioClip> clip, float volume,
                                bool loop, bool fadeIn) {
    assert(clip != nullptr && clip->SampleRate() == sampleRate_);
    const std::lock_guard lock(queueLock_);
    // Raised before use, so the first serial is 1 and does not match the 0 that endedSerial_
    // starts with.
    const std::uint32_t serial = ++slotSerial_[slot];
    queued_.push_back({.kind = Command::Kind::Play,
                       .slot = slot,
                       .volume = ClampVolume(volume),
                       .loop = loop,
                       .fadeIn = fadeIn,
                       .serial = serial,
                       .clip = std::move(clip)});
    return serial;
}

void Mixer::StopSource(int slot) {
    Queue({.kind = Command::Kind::Stop, .slot = slot});
}

void Mixer::SetSourceVolume(int slot, float volume) {
    Queue({.kind = Command::Kind::Volume, .slot = slot, .volume = ClampVolume(volume)});
}

void Mixer::SetSourceLoop(int slot, bool loop) {
    Queue({.kind = Command::Kind::Loop, .slot = slot, .loop = loop});
}

bool Mixer::SourceEnded(int slot, std::uint32_t serial) const {
    return endedSerial_[slot].load(std::memory_order_acquire) == serial;
}

void Mixer::Queue(Command command) {
    const std::lock_guard lock(queueLock_);
    queued_.push_back(std::move(command));
}

void Mixer::Apply(Command& command) {
    Voice& voice = sources_[command.slot];
    switch (command.kind) {
        case Command::Kind::Play:
            // A restart begins at full level: clips start from their own attack.
            voice = Voice{std::move(command.clip),
                          0,
                          command.fadeIn ? 0.0f : command.volume,
                          command.volume,
                          command.loop,
                          false,
                          command.serial,
                          0};
            break;
        case Command::Kind::Stop:
            // The voice keeps its clip and fades from its present gain until MixVoice frees it. On
            // a slot without a clip this does nothing: Render skips it, and the next Play replaces
            // the whole voice.
            voice.fadingOut = true;
            voice.targetGain = 0.0f;
            break;
        case Command::Kind::Volume:
            // A volume change that arrives after a Stop must not raise the target, or the stopped
            // voice would come back.
            if (!voice.fadingOut) voice.targetGain = command.volume;
            break;
        case Command::Kind::Loop:
            voice.loop = command.loop;
            break;
    }
}

void Mixer::StartOneShot(OneShot& oneShot) {
    auto target = std::find_if(oneShots_.begin(), oneShots_.end(),
                               [](const Voice& voice) { return voice.clip == nullptr; });
    if (target == oneShots_.end()) {
        target = std::min_element(
            oneShots_.begin(), oneShots_.end(),
            [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
    }
    *target = Voice{std::move(oneShot.clip), 0, oneShot.volume, oneShot.volume, false, false, 0,
                    ++oneShotsStarted_};
}

void Mixer::MixVoice(Voice& voice, std::span<float> out) const {
    const AudioClip& clip = *voice.clip;
    const bool stereo = clip.Channels() == 2;
    const std::size_t channels = stereo ? 2 : 1;
    const std::size_t clipFrames = clip.FrameCount();
    const std::size_t frames = out.size() / kChannels;
    // A looping clip with no frames would give chunks of 0, and the loop below would never end.
    if (clipFrames == 0) {
        voice.clip.reset();
        return;
    }
    std::size_t done = 0;
    while (done < frames) {
        if (voice.fadingOut && voice.gain == 0.0f) {
            voice.clip.reset();
            return;
        }
        if (voice.frame >= clipFrames) {
            if (!voice.loop) {
                voice.clip.reset();
                return;
            }
            voice.frame = 0;
        }
        // Up to the end of the buffer or of the clip, whichever is nearer. A looping clip of 100
        // frames, now at frame 90, fills 256 frames in chunks of 10, 100, 100 and 46.
        const std::size_t chunk = std::min(frames - done, clipFrames - voice.frame);
        float* target = out.data() + done * kChannels;
        const float* source = clip.Samples().data() + voice.frame * channels;
        std::size_t ramped = 0;
        for (; ramped < chunk && voice.gain != voice.targetGain; ++ramped) {
            voice.gain = Approach(voice.gain, voice.targetGain, rampStep_);
            const float left = source[ramped * channels] * voice.gain;
            const float right = stereo ? source[ramped * channels + 1] * voice.gain : left;
            target[ramped * kChannels] += left;
            target[ramped * kChannels + 1] += right;
        }
        // A silent voice only moves on: muted music costs next to nothing.
        if (voice.gain != 0.0f) {
            AddAtGain(target + ramped * kChannels, source + ramped * channels, chunk - ramped,
                      stereo, voice.gain);
        }
        voice.frame += chunk;
        done += chunk;
    }
    if (voice.fadingOut && voice.gain == 0.0f) voice.clip.reset();
}

}  // namespace audio
