#pragma once
// A headless game: the real engine loop on a fresh temporary data
// folder, with scenes and templates written by the test or taken from assets/.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Core.h"

namespace headless {

class HeadlessGame {
public:
    // `assetDir` empty: a fresh temporary asset folder the test fills with WriteAsset.
    explicit HeadlessGame(std::filesystem::path assetDir = {}, core::EngineOptions options = {});
    ~HeadlessGame();

    // Writes assets/<path>.json (creating folders) and forgets cached templates.
    void WriteAsset(const std::string& path, const std::string& json);
    void WriteJsonAsset(const std::string& path, const core::Json& json) {
        WriteAsset(path, json.dump(1));
    }
    // Starts the engine (project settings, preferences, the registered systems).
    bool Start();
    // Loads a scene now, as at start-up.
    bool LoadScene(const std::string& name);
    // Runs frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    core::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    static std::filesystem::path MakeTempDir(const std::string& prefix);

private:
    std::filesystem::path dataDir_, assetDir_;
    bool ownsAssets_ = false;
    core::EngineOptions options_;
    std::unique_ptr<core::Engine> engine_;
};

// The repository's assets folder.
std::filesystem::path GameAssets();

}  // namespace headless
