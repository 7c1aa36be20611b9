#pragma once
// The engine's sound: one output for the whole run (silent in headless runs,
// and wherever no speakers open) and the sounds of the asset folder, each
// decoded once. Audio sources play through it. Sounds a scene or template
// names are decoded in the background as it loads, so playing one later
// never waits for a file. One worker thread decodes them in turn (in a page,
// which has one thread, the end of each frame decodes a slice, after the
// frame is drawn); a run that ends drops the sounds still waiting rather than
// decode them for nothing.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/core/Engine.h"

namespace audio {

class AudioSystem : public core::EngineSystem {
public:
    // The system of the running engine; null outside a run.
    static AudioSystem* Current();

    explicit AudioSystem(AudioOutput output);
    ~AudioSystem() override;

    // "sounds/coin" is assets/sounds/coin.ogg (see SoundFile). Null when the
    // file is missing or unreadable: that is logged once, and later asks stay
    // quiet. Waits for a decode that Preload started and that has not
    // finished yet.
    std::shared_ptr<const AudioClip> Clip(const std::string& path);
    // Whether Clip(path) returns without waiting: known and decoded (or failed).
    bool Decoded(const std::string& path);
    // Queues the sound for the decoding thread, unless it is known already.
    void Preload(const std::string& path);
    // Waits until every preloaded sound is decoded, decoding what still waits
    // here: for runs that measure memory, so sounds landing later (the music
    // last) do not count as growth.
    void FinishPreloads();
    // Where no decoding thread runs, decodes the next slice of the queue.
    void EndFrame() override;
    bool LoadingInFrames() const override { return !workerThread_ && !queue_.empty(); }

    // Audio frames the end of a frame decodes where no thread does: half a
    // second of sound, a few milliseconds of a page's frame, so the music is
    // ready within the first seconds while nothing stutters. A WAV or a
    // short clip goes in one slice.
    static constexpr std::size_t kFramesPerSlice = 24000;
    // Decodes the way a page does, in slices at the end of each frame, also
    // where threads exist: before the first preload only. The desktop's tests
    // check that way through it.
    void DecodeInFrameSlices();

    // At a fixed volume (clamped to 0..1); one-shots overlap.
    void PlayOneShot(const std::string& path, float volume);
    AudioSourceHandle CreateSource() { return device_.CreateSource(); }
    const AudioDevice& device() const { return device_; }

    // The most recent one-shots, oldest first: what was heard at what volume,
    // for tests and for looking into a run. Kept in a list of fixed capacity
    // whose names are the sound table's own keys, so a one-shot in play
    // allocates nothing.
    struct PlayedOneShot {
        std::string_view clip;
        float volume;
        int frame;
    };
    static constexpr std::size_t kRecentOneShots = 64;
    const std::vector<PlayedOneShot>& recentOneShots() const { return recent_; }

private:
    // A preloaded entry's state and result are shared with the worker (under
    // mutex_) until the game thread takes the result; `ready` is the game
    // thread's own.
    enum class State { Queued, Decoding, Decoded };
    struct Entry {
        bool ready = true;
        State state = State::Decoded;
        std::string file;
        AudioClipResult decoded;
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<ClipDecoder> slices;  // decoding in frame slices: the decode under way
    };

    void Finish(const std::string& path, Entry& entry, AudioClipResult loaded);
    // The rest of a queued sound's decode, on the game thread.
    AudioClipResult DecodeNow(Entry& entry);
    void DecodeQueued();

    AudioDevice device_;
    bool workerThread_;                             // else frame slices
    std::unordered_map<std::string, Entry> clips_;  // nodes stay put, so the worker holds pointers
    std::mutex mutex_;
    std::condition_variable queuedOrStopping_, decoded_;
    std::deque<Entry*> queue_;
    bool stopping_ = false;
    std::thread worker_;  // started by the first preload
    std::vector<PlayedOneShot> recent_;
};

}  // namespace audio
