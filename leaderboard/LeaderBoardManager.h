#pragma once
// The leaderboard screen's flow. On the first visit the player picks a name
// the board reports as free, kept on the device for good; on every visit
// with a name the screen submits the player's level and coins, fetches the
// first 100 entries, makes sure the player's own entry is among them and
// shows the list. A network failure shows the error dialog; with a list
// cached from an earlier visit the screen falls back to it.
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/LeaderBoard.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

class LeaderBoardManager : public core::Component {
public:
    using Task = void (LeaderBoardManager::*)();

    // The step to run again when the player confirms the network-error dialog.
    Task lastTask = nullptr;
    bool correcting = false;
    // The last name the board reported as free; empty until a check succeeded.
    std::string validName;
    // The name as last seen in the input field, after filtering; none yet at first.
    std::optional<std::string> previousString;
    // Set once a name has been confirmed free and saving has begun; for the whole run.
    static inline bool IsSaveButtonOn = false;

    core::Ref<core::GameObject> setProfile;  // the name-entry panel
    core::Ref<core::GameObject> loadingPage;
    core::Ref<core::GameObject> leaderBoard;  // the list panel, with its LeaderBoardLayout
    core::Ref<core::GameObject> checkButton;
    core::Ref<core::GameObject> errorMessage;  // "the name is taken"
    core::Ref<core::GameObject> loadingCheck;  // shown while a name check runs
    core::Ref<core::GameObject> checkMaster;   // holds the check button
    core::Ref<core::GameObject> errorDialog;   // the network-error dialog
    core::Ref<ui::InputField> inputField;
    core::Ref<ui::Button> checkButtonUI;
    // Optional: tells the player that the list shown is the one cached offline.
    core::Ref<core::GameObject> offlineNote;

    // The player's board name for this run.
    static inline std::string playerId;
    // Set by the first network failure on this screen; kept for the whole run,
    // so later visits with a cached list go to it without trying the network.
    static inline bool hasNetworkError = false;
    std::vector<LeaderBoard::PlayerData> fetched;
    bool checkMasterIsOn = false;

    // With a cached list, a failed request is tried again after this long
    // (unscaled), so a broken service is not asked many times a second.
    static constexpr float retryPause = 2.0f;

    static void Reflect(core::ClassBuilder<LeaderBoardManager>& c);

    // ---- what the scene's controls call ----
    void Back();
    void Confirm();
    void CorrectText();
    void CheckPlayerId();
    void SaveID();

    void Start() override;
    void Update() override;

private:
    void SaveData();
    void Saved(const std::string& text);
    void LoadData();
    void Loaded(const std::string& text);
    void QuickLoaded();
    void FindPlayer();
    void SetPlayer(const std::string& text);
    void OnGotPlayer();
    void Reorder();
    void OnNetworkError();
    void OnChecked(const std::string& text);
    void SetCheckMaster();
    void CheckToSave();

    // Goes on with a list that was read: to the player's row, or to looking the player up.
    void UseList(std::vector<LeaderBoard::PlayerData> records);
    // An answer that cannot be read is a network failure.
    void Unreadable();
    // The cached list with its offline note, while a failed step is retried.
    void ShowCachedList();
    // Callbacks from the web client, which do nothing once the screen is gone.
    LeaderBoard::OnResult WhileAlive(void (LeaderBoardManager::*step)(const std::string&));
    LeaderBoard::OnFailed NetworkError();
    core::Routine RetryAfterPause();

    core::RoutineId retry_ = 0;
};
