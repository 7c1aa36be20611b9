#pragma once
// A headless game whose fresh asset folder holds the shipped sounds next to
// the scenes a test writes: the engine's audio system and sources, through
// the real loop.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/headless/HeadlessGame.h"

namespace audio_tests {

class SoundGame : public headless::HeadlessGame {
public:
    explicit SoundGame(core::EngineOptions options = {}) : HeadlessGame({}, std::move(options)) {
        std::filesystem::create_directory_symlink(headless::GameAssets() / "sounds",
                                                  assetDir() / "sounds");
    }
    void WriteScene(const std::string& name, const std::vector<core::Json>& objects) {
        WriteJsonAsset("Scenes/" + name, {{"objects", core::Json(objects)}});
    }
    static audio::AudioSystem& Sound() { return *audio::AudioSystem::Current(); }
};

}  // namespace audio_tests
