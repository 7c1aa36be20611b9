#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Core.h"
#include "platform/core/World.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

// One headless engine for the whole run, on the shipped assets, so inputs can
// name real templates; nothing is logged, which would cost more than the build.
core::Engine& HeadlessEngine() {
    static core::Engine* engine = [] {
        core::EngineOptions options;
        options.headless = true;
        options.logLevel = "none";
        options.scene = "-";  // no scene: the input is the scene
        const char* assets = std::getenv("ARCHERY_ASSETS");
        options.assetDir = assets ? assets : ARCHERY_ASSET_DIR;
        options.dataDir =
            std::filesystem::temp_directory_path() / ("archery-fuzz-" + std::to_string(getpid()));
        auto* e = new core::Engine(options);  // lives until the process ends
        e->Start();
        // Objects that persist go before the statics they are registered in:
        // the world and the handle table exist before the clean-up is
        // registered, so it runs before either is destroyed.
        core::GameObject::Create("Warm-up");
        core::World::Current().Clear();
        std::atexit([] {
            core::World::Current().Clear();
            core::World::Current().FlushDestroys();
        });
        return e;
    }();
    return *engine;
}

}  // namespace

int AssetText(const uint8_t* data, size_t size) {
    HeadlessEngine();
    core::Json json = core::Json::parse(data, data + size, nullptr, false, true);
    if (json.is_discarded()) return 0;
    if (json.is_object() && json.contains("objects")) {
        std::vector<std::string> errors;
        core::Assets::InstantiateFile("fuzz.json", json["objects"], nullptr, &errors);
    } else if (json.is_object() && json.contains("class")) {
        const core::ClassInfo* info =
            json["class"].is_string() ? core::ClassRegistry::Find(json["class"].get<std::string>())
                                      : nullptr;
        if (info && info->createData) {
            std::shared_ptr<void> asset = info->createData();
            core::LoadContext ctx("fuzz.json");
            core::ReadFields(asset.get(), *info, json, ctx, {"class"});
        }
    } else if (json.is_object()) {
        const core::Template asset{"Fuzz", "fuzz.json", std::move(json)};
        core::Assets::Instantiate(&asset);
    }
    // No dump of what was built: writing every field back cost about as much
    // as building it, and the dump only reads what the loader accepted.
    // Every input starts from an empty world: no frame runs here, so the
    // starts, invokes and persistent objects an input leaves behind would
    // otherwise pile up and make each later input slower than the last.
    core::World& world = core::World::Current();
    world.Clear();
    world.FlushDestroys();
    return 0;
}

}  // namespace fuzz
