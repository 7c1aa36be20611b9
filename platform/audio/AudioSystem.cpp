/*
 * Keeps one entry per sound path and gets it decoded on the spot in Clip, on the worker, or in
 * slices at EndFrame. Preload queues an entry; whichever way it is decoded, Finish stores the clip
 * on the game thread and sets ready. With a worker running, queue_ and each entry's state are
 * shared under mutex_, while the clips_ table itself, ready and clip belong to the game thread.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/ClipDecoding.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace audio {
namespace {

AudioSystem* g_current = nullptr;

const bool audioSystemRegistered =
    core::RegisterSystem(core::SystemOrder::Audio, [](const core::EngineOptions& options) {
        return std::make_unique<AudioSystem>(options.headless ? AudioOutput::Silent
                                                              : AudioOutput::Speakers);
    });

}  // namespace

AudioSystem* AudioSystem::Current() {
    return g_current;
}

AudioSystem::AudioSystem(AudioOutput output)
    : device_(output), workerThread_(DecodesOnWorkerThread()) {
    (void)audioSystemRegistered;
    // PlayOneShot drops the oldest record before it would exceed this capacity, so the list never
    // reallocates.
    recent_.reserve(kRecentOneShots);
    if (!device_.FallbackReason().empty())
        core::LogWarning("no sound output, playing silently: ", device_.FallbackReason());
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // A system created later may have taken over the pointer, which must then stay.
    if (g_current == this) g_current = nullptr;
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep. A decode already under way still runs to its end before join returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queuedOrStopping_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& path) {
    auto found = clips_.find(path);
    if (found == clips_.end()) {
        // A fresh Entry counts as ready, as this path bypasses the queue. A failed load stays in
        // the table with a null clip, so it is not tried again.
        found = clips_.emplace(path, Entry{}).first;
        Finish(path, found->second, device_.LoadClip(SoundFile(path).string()));
        return found->second.clip;
    }
    Entry& entry = found->second;
    if (entry.ready) return entry.clip;
    std::unique_lock lock(mutex_);
    // Once erased under the lock, the entry is out of the worker's reach and can be decoded
    // without holding the mutex.
    if (entry.state == State::Queued) {
        // Wanted before its turn: decoded here rather than behind the others.
        std::erase(queue_, &entry);
        lock.unlock();
        Finish(path, entry, DecodeNow(entry));
        return entry.clip;
    }
    decoded_.wait(lock, [&] { return entry.state == State::Decoded; });
    lock.unlock();
    // The worker does not touch an entry again after marking it Decoded, so the result can be
    // moved out unlocked.
    Finish(path, entry, std::move(entry.decoded));
    return entry.clip;
}

bool AudioSystem::Decoded(const std::string& path) {
    const auto found = clips_.find(path);
    if (found == clips_.end()) return false;
    if (found->second.ready) return true;
    std::lock_guard lock(mutex_);
    return found->second.state == State::Decoded;
}

void AudioSystem::Preload(const std::string& path) {
    if (clips_.count(path)) return;
    Entry& entry = clips_[path];
    // The entry is filled in before it is queued, because the worker may take it as soon as the
    // lock is released.
    entry.ready = false;
    entry.file = SoundFile(path).string();
    {
        std::lock_guard lock(mutex_);
        entry.state = State::Queued;
        queue_.push_back(&entry);
    }
    queuedOrStopping_.notify_one();
    // The device only reads its rate, so decoding beside the main thread is safe.
    if (workerThread_ && !worker_.joinable()) worker_ = std::thread([this] { DecodeQueued(); });
}

void AudioSystem::FinishPreloads() {
    for (auto& [path, entry] : clips_) {
        // The path is already in the table, so Clip inserts nothing and the iteration stays valid.
        if (!entry.ready) Clip(path);
    }
}

void AudioSystem::DecodeInFrameSlices() {
    // A worker already running would share the queue that EndFrame uses without a lock.
    assert(clips_.empty() && !worker_.joinable());
    workerThread_ = false;
}

void AudioSystem::EndFrame() {
    device_.EndFrame();
    // No worker shares the queue here, so it needs no lock.
    if (workerThread_ || queue_.empty()) return;
    Entry& entry = *queue_.front();
    if (!entry.slices)
        entry.slices = std::make_unique<ClipDecoder>(entry.file, device_.SampleRate());
    queue_.pop_front();
    // Each unfinished sound gets one slice per turn: a 10 s Ogg already at a 48 kHz output rate
    // has 480000 frames and needs 20 turns of 24000.
    if (!entry.slices->Step(kFramesPerSlice)) {
        // A long sound goes behind the others after each slice, so the short
        // effects queued after the music are ready within the first frames.
        queue_.push_back(&entry);
        return;
    }
    Finish(entry.file, entry, DecodeNow(entry));
}

// Slices already decoded are kept and only the remainder is run; a sound not yet begun is loaded
// whole.
AudioClipResult AudioSystem::DecodeNow(Entry& entry) {
    if (!entry.slices) return device_.LoadClip(entry.file);
    entry.slices->Finish();
    AudioClipResult result = entry.slices->TakeResult();
    entry.slices.reset();
    return result;
}

void AudioSystem::DecodeQueued() {
    std::unique_lock lock(mutex_);
    while (true) {
        // stopping_ is tested before the queue, so shutdown wins over waiting sounds. The
        // condition also covers sounds queued before the wait began.
        queuedOrStopping_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Entry& entry = *queue_.front();
        queue_.pop_front();
        // Tells Clip to wait for this decode instead of starting its own. The lock is then
        // dropped, so the game thread can queue and query sounds meanwhile.
        entry.state = State::Decoding;
        lock.unlock();
        AudioClipResult result = device_.LoadClip(entry.file);
        lock.lock();
        entry.decoded = std::move(result);
        entry.state = State::Decoded;
        decoded_.notify_all();
    }
}

// Sets ready after a failure too, which is why the error is logged once and later calls return
// null quietly.
void AudioSystem::Finish(const std::string& path, Entry& entry, AudioClipResult loaded) {
    if (!loaded.Ok()) core::LogError("sound '", path, "': ", loaded.error);
    entry.clip = loaded.clip;
    entry.ready = true;
}

void AudioSystem::PlayOneShot(const std::string& path, float volume) {
    auto clip = Clip(path);
    if (!clip) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    device_.PlayOneShot(std::move(clip), volume);
    // Clip(path) made the entry; its key lives as long as the system.
    const std::string_view name = clips_.find(path)->first;
    // At 64 records the oldest goes first, leaving 63 before the new one is added.
    if (recent_.size() == kRecentOneShots) recent_.erase(recent_.begin());
    recent_.push_back({name, volume, core::Time::frameCount});
}

}  // namespace audio
