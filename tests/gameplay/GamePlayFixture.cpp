#include "tests/gameplay/GamePlayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void TestEnemy::Start() {
    if (GamePlayManager::me) GamePlayManager::me->RegisterPlayer();
}

// The object is inactive from the first call on, so a repeated Down returns early and an enemy is
// never counted twice.
void TestEnemy::Down() {
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    core::Destroy(&gameObject());
    if (GamePlayManager::me) GamePlayManager::me->FinishPlayer();
}

// A civilian does not register at Start, so it is not among the targets to bring down; hitting it
// loses the level.
void TestCivilian::Down() {
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    core::Destroy(&gameObject());
    if (GamePlayManager::me) GamePlayManager::me->LostNow();
}

// The names have to match the "type" strings that WriteStage puts into a stage.
ARCHERY_CLASS(TestEnemy);
ARCHERY_CLASS(TestCivilian);

GamePlayFixture::GamePlayFixture(core::EngineOptions options) : game_({}, std::move(options)) {
    namespace fs = std::filesystem;
    // Everything the scene refers to; the test's own project settings stay.
    // The sounds are only read, and the largest part: they are linked, not copied.
    for (const auto& entry : fs::directory_iterator(headless::GameAssets())) {
        const fs::path name = entry.path().filename();
        if (name == "ProjectSettings.json") continue;
        if (name == "sounds") {
            // A relative link target would be resolved from the link's own directory, so the path
            // is made absolute.
            fs::create_directory_symlink(fs::absolute(entry.path()), game_.assetDir() / name);
            continue;
        }
        fs::copy(entry.path(), game_.assetDir() / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Stages and boards of the real game are not the tests' business.
    fs::remove_all(game_.assetDir() / "Stages");
    fs::remove_all(game_.assetDir() / "StagesAdvance");
    // Comes after the copy, which overwrites existing files.
    game_.WriteAsset("Boards/1", R"({"name": "TestBoard"})");
}

// WriteStage(1, 2) makes "Stage1" with Enemy1 and Enemy2 and no civilians.
void GamePlayFixture::WriteStage(int level, int enemies, int civilians) {
    core::Json stage = {{"name", "Stage" + std::to_string(level)},
                        {"children", core::Json::array()}};
    for (int i = 0; i < enemies; ++i)
        stage["children"].push_back(
            {{"name", "Enemy" + std::to_string(i + 1)}, {"components", {{{"type", "TestEnemy"}}}}});
    for (int i = 0; i < civilians; ++i)
        stage["children"].push_back({{"name", "Civilian" + std::to_string(i + 1)},
                                     {"components", {{{"type", "TestCivilian"}}}}});
    game_.WriteJsonAsset(StageLoader::StagePath(level), stage);
}

void GamePlayFixture::WriteGameData(int maxLevels, const std::vector<int>& requiredArrows,
                                    const std::vector<int>& fewestArrows) {
    core::Json data = {
        {"class", "GameData"}, {"MaxLevels", maxLevels}, {"requiredArrows", requiredArrows}};
    // An empty list leaves the key out rather than writing an empty array.
    if (!fewestArrows.empty()) data["fewestArrows"] = fewestArrows;
    game_.WriteJsonAsset("GameData", data);
}

void GamePlayFixture::Open(const std::vector<std::string>& prefs) {
    ASSERT_TRUE(game_.Start());
    for (const auto& assignment : prefs) {
        std::string error;
        ASSERT_TRUE(core::PreferencesStore::SetFromText(assignment, error)) << error;
    }
    // Values cached before the assignments would otherwise hide them from the scene.
    core::PersistedBase::ForgetAll();
    ASSERT_TRUE(game_.LoadScene("GamePlay"));
    game_.Frames(1);
}

// Press and release get a frame each, so the UI sees both. True means that the events were sent,
// not that a button reacted.
bool GamePlayFixture::Click(const std::string& path) {
    core::GameObject* target = Find(path);
    if (!target || !target->activeInHierarchy()) return false;
    auto* rect = target->GetComponent<ui::RectTransform>();
    if (!rect) return false;
    core::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const core::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                               (corners[0].y + corners[2].y) / 2};
    core::Input::Push({core::InputEvent::Type::PointerDown, centre, core::KeyCode::Escape, {}});
    game_.Frames(1);
    core::Input::Push({core::InputEvent::Type::PointerUp, centre, core::KeyCode::Escape, {}});
    game_.Frames(1);
    return true;
}

void GamePlayFixture::CloseAd() {
    if (Showing("AdvertisementCard")) Click("AdvertisementCard/CloseButton");
}

void GamePlayFixture::PressBack() {
    core::Input::Push({core::InputEvent::Type::KeyDown, {}, core::KeyCode::Escape, {}});
    game_.Frames(1);
    core::Input::Push({core::InputEvent::Type::KeyUp, {}, core::KeyCode::Escape, {}});
    game_.Frames(1);
}

core::GameObject* GamePlayFixture::Find(const std::string& path) {
    return core::GameObject::FindByPath(path);
}

// A missing object also gives false, so a misspelt path passes an EXPECT_FALSE.
bool GamePlayFixture::Showing(const std::string& path) {
    core::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
}

std::string GamePlayFixture::TextOf(const std::string& path) {
    core::GameObject* o = Find(path);
    auto* text = o ? o->GetComponentInChildren<ui::Text>(true) : nullptr;
    // The path in the fallback text makes a failed comparison name the missing object.
    return text ? text->text : "<no text at " + path + ">";
}

namespace {
template <class T>
std::vector<core::GameObject*> ObjectsWith() {
    std::vector<core::GameObject*> found;
    for (T* c : core::GameObject::FindObjectsOfType<T>()) found.push_back(&c->gameObject());
    return found;
}
}  // namespace

std::vector<core::GameObject*> GamePlayFixture::Enemies() {
    return ObjectsWith<TestEnemy>();
}
std::vector<core::GameObject*> GamePlayFixture::Civilians() {
    return ObjectsWith<TestCivilian>();
}
