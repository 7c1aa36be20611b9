#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace audio {
namespace {

AudioSystem* g_current = nullptr;

const bool registered =
    core::RegisterSystem(core::SystemOrder::Audio, [](const core::EngineOptions& options) {
        return std::make_unique<AudioSystem>(options.headless ? AudioOutput::Silent
                                                              : AudioOutput::Speakers);
    });

}  // namespace

AudioSystem* AudioSystem::Current() {
    return g_current;
}

AudioSystem::AudioSystem(AudioOutput output) : device_(output) {
    (void)registered;
    if (!device_.FallbackReason().empty())
        core::LogWarning("no sound output, playing silently: ", device_.FallbackReason());
    g_current = this;
}

AudioSystem::~AudioSystem() {
    if (g_current == this) g_current = nullptr;
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& path) {
    auto found = clips_.find(path);
    if (found == clips_.end()) {
        found = clips_.emplace(path, Entry{}).first;
        Finish(path, found->second, device_.LoadClip(core::Assets::FileOf(path, ".wav").string()));
    } else if (found->second.decoding.valid()) {
        Finish(path, found->second, found->second.decoding.get());
    }
    return found->second.clip;
}

void AudioSystem::Preload(const std::string& path) {
    if (clips_.count(path)) return;
    // The device only reads its rate, so decoding beside the main thread is safe.
    clips_[path].decoding =
        std::async(std::launch::async, [this, file = core::Assets::FileOf(path, ".wav").string()] {
            return device_.LoadClip(file);
        });
}

void AudioSystem::Finish(const std::string& path, Entry& entry, AudioClipResult loaded) {
    if (!loaded.Ok()) core::LogError("sound '", path, "': ", loaded.error);
    entry.clip = loaded.clip;
}

void AudioSystem::PlayOneShot(const std::string& path, float volume) {
    auto clip = Clip(path);
    if (!clip) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    device_.PlayOneShot(std::move(clip), volume);
    if (recent_.size() == kRecentOneShots) recent_.pop_front();
    recent_.push_back({path, volume, core::Time::frameCount});
}

}  // namespace audio
