#pragma once
// The "LeaderBoard" scene of the game's assets, opened in a headless game
// whose board is the bundled development service (or a server the test
// names), with pointer, key and text input fed through core::Input.
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/LeaderBoardManager.h"
#include "tests/leaderboard/RealTimeFrames.h"

class ScreenFixture {
public:
    // `address` empty: the bundled board. `prefs` are stored before the scene opens.
    explicit ScreenFixture(std::optional<std::string> address = std::nullopt);

    // Puts entries on the bundled board before the game first uses it.
    void SeedBoard(const std::vector<LeaderBoard::PlayerData>& entries);
    // Opens the screen (runs no frame).
    void Open();
    LeaderBoardManager& manager();
    bool Shown(const core::Ref<core::GameObject>& panel) const;

    // Real-time frames until `done`, within `limit`.
    FrameReport Until(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool ListShown() {
        return Until([&] { return Shown(manager().leaderBoard); }).done;
    }

    // One frame each, through the user interface's pointer routing.
    void Click(core::GameObject& object);
    // The button under `panel` whose click calls `method`.
    core::GameObject& ButtonCalling(core::GameObject& panel, const std::string& method);
    void Type(const std::string& text);
    void Key(core::KeyCode key);

    // The rows under the list's content (the player's slot is an empty row),
    // and the player's highlighted row.
    std::vector<LeaderBoard::PlayerData> Rows();
    core::GameObject* PlayerRow();

    headless::HeadlessGame& game() { return game_; }

private:
    ScopedBoardAddress address_;
    headless::HeadlessGame game_;
};
