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
    if (auto found = clips_.find(path); found != clips_.end()) return found->second;
    AudioClipResult loaded = device_.LoadClip(core::Assets::FileOf(path, ".wav").string());
    if (!loaded.Ok()) core::LogError("sound '", path, "': ", loaded.error);
    return clips_[path] = loaded.clip;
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
