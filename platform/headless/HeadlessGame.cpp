/*
 * Runs the engine without a display on a temporary data folder and either the caller's assets or a
 * temporary asset folder. The constructor prepares the folders and options before it builds the
 * engine; Start, LoadScene and the frame methods then drive it, and the destructor removes the
 * temporary folders.
 */
#include "platform/headless/HeadlessGame.h"

#include <fstream>
#include <random>

#ifndef ARCHERY_ASSET_DIR
#define ARCHERY_ASSET_DIR "assets"
#endif

namespace headless {

std::filesystem::path GameAssets() {
    return ARCHERY_ASSET_DIR;
}

std::filesystem::path HeadlessGame::MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    // Two random numbers make it unlikely that tests running side by side share a folder.
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

HeadlessGame::HeadlessGame(std::filesystem::path assetDir, core::EngineOptions options)
    : options_(std::move(options)) {
    dataDir_ = MakeTempDir("archery-data");
    if (assetDir.empty()) {
        assetDir_ = MakeTempDir("archery-assets");
        ownsAssets_ = true;
        // The game's layers and build list, so test scenes use the real names;
        // the test chooses its own first scene.
        std::string error;
        // When the settings cannot be read, no file is written and the asset folder starts empty.
        if (auto settings = core::Assets::ReadJson(GameAssets() / "ProjectSettings.json", error)) {
            settings->erase("startScene");
            std::ofstream(assetDir_ / "ProjectSettings.json") << settings->dump(1);
        }
    } else {
        assetDir_ = assetDir;
    }
    // These four override whatever the caller passed; the other options are kept.
    options_.headless = true;
    options_.dataDir = dataDir_;
    options_.assetDir = assetDir_;
    options_.seeded = true;
    engine_ = std::make_unique<core::Engine>(options_);
}

HeadlessGame::~HeadlessGame() {
    // The engine goes first, while its folders still exist. The error_code overloads keep a failed
    // removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    if (ownsAssets_) std::filesystem::remove_all(assetDir_, ec);
}

// With a caller's asset folder the file is written there, and it stays after the game is
// destroyed.
void HeadlessGame::WriteAsset(const std::string& path, const std::string& json) {
    auto file = assetDir_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
    core::Assets::ClearCache();
}

bool HeadlessGame::Start() {
    return engine_->Start();
}

bool HeadlessGame::LoadScene(const std::string& name) {
    return core::SceneManager::LoadNow(name);
}

void HeadlessGame::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_->Frame(dt);
}

void HeadlessGame::RunFor(float seconds, float dt) {
    // The small slack absorbs rounding in the summed time: for a target of 1, a sum of 0.999995
    // already ends the loop instead of costing one more frame.
    float end = core::Time::unscaledTime + seconds - 1e-5f;
    while (core::Time::unscaledTime < end) engine_->Frame(dt);
}

}  // namespace headless
