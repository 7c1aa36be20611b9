/*
 * Carries out the steps of a leader board screen test: assets are copied into a headless game, the
 * board is seeded, the scene is opened, input is fed in and the rows are read back. The
 * constructor already starts the engine; SeedBoard, if used, comes next, then Open. Since Open
 * runs no frame, a test follows it with Until, which gives the board real time to answer. Input
 * goes through the engine's event queue, and results are read from the live scene objects.
 */
#include "tests/leaderboard/ScreenFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "leaderboard/LeaderBoardLayout.h"
#include "leaderboard/SetPlayerData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"

namespace {
// A file that cannot be opened gives an empty string and no error, so the trouble shows only where
// the text is used.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// The address member is declared before the game, so the environment variable is set before the
// engine exists and restored after it is gone.
ScreenFixture::ScreenFixture(std::optional<std::string> address) : address_(std::move(address)) {
    game_.WriteAsset("Scenes/LeaderBoard",
                     ReadFile(headless::GameAssets() / "Scenes" / "LeaderBoard.json"));
    game_.WriteAsset("Scenes/GamePlay", R"({"objects": [{"name": "Home"}]})");
    // The screen's texts come from the game's string table.
    for (const auto& table :
         std::filesystem::directory_iterator(headless::GameAssets() / "Strings"))
        game_.WriteAsset("Strings/" + table.path().stem().string(), ReadFile(table.path()));
    // An ASSERT returns from its function, which a constructor does not allow, so a failed start
    // is only recorded here.
    EXPECT_TRUE(game_.Start());
}

// Writes straight to the database file in the game's data directory. The rank of an entry is not
// passed on; only name, level and coins are stored.
void ScreenFixture::SeedBoard(const std::vector<LeaderBoard::PlayerData>& entries) {
    std::string error;
    auto storage =
        SqliteLeaderBoardStorage::Open((game_.dataDir() / "leaderboard.db").string(), error);
    ASSERT_TRUE(storage) << error;
    for (const auto& entry : entries)
        ASSERT_TRUE(storage->Submit(entry.name, entry.level, entry.coins));
}

void ScreenFixture::Open() {
    std::vector<std::string> errors;
    ASSERT_TRUE(core::SceneManager::LoadNow("LeaderBoard", &errors));
    // Reached only after a successful load, so problems reported alongside a success still fail
    // the test.
    for (const auto& e : errors) ADD_FAILURE() << e;
}

LeaderBoardManager& ScreenFixture::manager() {
    auto* found = core::GameObject::FindObjectOfType<LeaderBoardManager>();
    EXPECT_NE(found, nullptr);
    return *found;
}

bool ScreenFixture::Shown(const core::Ref<core::GameObject>& panel) const {
    return panel && panel->activeInHierarchy();
}

FrameReport ScreenFixture::Until(const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) {
    return RunUntil(game_, done, limit);
}

// The click goes to a point, not to the object, so anything covering the middle receives it
// instead. Corners 0 and 2 are opposite: (10, 20) and (110, 60) give (60, 40).
void ScreenFixture::Click(core::GameObject& object) {
    core::Vector3 corners[4];
    ui::RectTransform::Of(object).GetWorldCorners(corners);
    const core::Vector2 middle{(corners[0].x + corners[2].x) / 2,
                               (corners[0].y + corners[2].y) / 2};
    core::Input::Push({core::InputEvent::Type::PointerDown, middle, {}, {}});
    game_.Frames(1);
    core::Input::Push({core::InputEvent::Type::PointerUp, middle, {}, {}});
    game_.Frames(1);
}

core::GameObject& ScreenFixture::ButtonCalling(core::GameObject& panel, const std::string& method) {
    for (auto* button : panel.GetComponentsInChildren<ui::Button>(true))
        for (const auto& call : button->onClick.persistentCalls)
            if (call.method == method) return button->gameObject();
    ADD_FAILURE() << "no button calls " << method;
    // The panel is returned only to keep the reference valid; the failure is already recorded.
    return panel;
}

void ScreenFixture::Type(const std::string& text) {
    core::Input::Push({core::InputEvent::Type::Text, {}, {}, text});
    game_.Frames(1);
}

void ScreenFixture::Key(core::KeyCode key) {
    core::Input::Push({core::InputEvent::Type::KeyDown, {}, key, {}});
    game_.Frames(1);
    // No frame follows the release, so it waits in the queue for the next frame that the test
    // runs.
    core::Input::Push({core::InputEvent::Type::KeyUp, {}, key, {}});
}

std::vector<LeaderBoard::PlayerData> ScreenFixture::Rows() {
    std::vector<LeaderBoard::PlayerData> rows;
    auto* layout = manager().leaderBoard->GetComponent<LeaderBoardLayout>();
    for (core::Transform* child : layout->content->children()) {
        if (auto* data = child->gameObject().GetComponent<SetPlayerData>()) {
            rows.push_back(data->myData);
        } else if (child == layout->emptyTransform.Get()) {
            const auto& own = layout->playerTransform->children();
            rows.push_back(own.front()->gameObject().GetComponent<SetPlayerData>()->myData);
        }
    }
    return rows;
}

core::GameObject* ScreenFixture::PlayerRow() {
    auto* layout = manager().leaderBoard->GetComponent<LeaderBoardLayout>();
    return layout->playerTransform ? &layout->playerTransform->gameObject() : nullptr;
}
