/*
 * Switches scenes in two steps: LoadScene only records a name, and PerformPendingLoad later hands
 * it to LoadNow, which replaces the world's objects. Both share one static state with the build
 * list, the active scene and the pending name. Reset clears the last two but keeps the build list.
 */
#include "platform/core/Scenes.h"

#include <algorithm>
#include <optional>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace core {
namespace {
struct State {
    std::vector<std::string> build;
    SceneInfo active;
    std::optional<std::string> pending;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::LoadScene(std::string_view name) {
    // A second request before the load replaces the first.
    S().pending = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    auto& b = S().build;
    // With three scenes, 0 to 2 pass; any other index leaves an earlier request pending.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
        LogError("no scene at build index ", buildIndex);
        return;
    }
    S().pending = b[buildIndex];
}

const SceneInfo& SceneManager::GetActiveScene() {
    return S().active;
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().build.size());
}
const std::vector<std::string>& SceneManager::buildList() {
    return S().build;
}
void SceneManager::SetBuildList(std::vector<std::string> scenes) {
    S().build = std::move(scenes);
}
bool SceneManager::HasPendingLoad() {
    return S().pending.has_value();
}

bool SceneManager::PerformPendingLoad(std::vector<std::string>* errors) {
    if (!S().pending) return true;
    std::string name = std::move(*S().pending);
    // Cleared before loading, so a request made during LoadNow stays pending for the next call.
    S().pending.reset();
    return LoadNow(name, errors);
}

bool SceneManager::LoadNow(std::string_view name, std::vector<std::string>* errors) {
    std::string path = "Scenes/" + std::string(name);
    std::string error;
    auto json = Assets::ReadJson(Assets::FileOf(path), error);
    // Checked before anything is torn down, so an unreadable file leaves the current scene in
    // place.
    if (!json || !json->is_object()) {
        if (error.empty())
            error = Assets::FileOf(path).string() + ": a scene must be an object with \"objects\"";
        LogError("scene '", name, "': ", error);
        if (errors) errors->push_back(error);
        return false;
    }
    if (Engine* engine = Engine::Current()) engine->NotifySceneUnloading();
    World::Current().DestroyAllExceptPersistent();
    auto& b = S().build;
    auto it = std::find(b.begin(), b.end(), name);
    // Set before the objects are created, so their code already sees the new scene as active. A
    // scene outside the build list gets -1.
    S().active = {std::string(name), it == b.end() ? -1 : static_cast<int>(it - b.begin())};
    Json empty = Json::array();
    auto objects = json->find("objects");
    bool ok = Assets::InstantiateFile(Assets::FileOf(path).string(),
                                      objects == json->end() ? empty : *objects, nullptr, errors);
    // Raised even when some objects failed; the caller learns of that from the result.
    sceneLoaded.Invoke();
    return ok;
}

void SceneManager::Reset() {
    S().active = {};
    S().pending.reset();
}

}  // namespace core
