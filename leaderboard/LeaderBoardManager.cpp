#include "leaderboard/LeaderBoardManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "economy/Economy.h"
#include "gameplay/Gameplay.h"
#include "leaderboard/LeaderBoardLayout.h"
#include "services/leaderboard/PlayerNameRule.h"

namespace {

constexpr const char* kPlayerIdKey = "PlayerID";
constexpr const char* kOldDataKey = "OldData";

// The statics live for one run of the game, which is one run of the engine.
const bool kRunStaticsReset = core::OnRunStart([] {
    LeaderBoardManager::IsSaveButtonOn = false;
    LeaderBoardManager::playerId.clear();
    LeaderBoardManager::hasNetworkError = false;
});

// Level first, then coins; in 32 bits, wrapping as the board's own numbers do.
int32_t Score(const LeaderBoard::PlayerData& record) {
    return static_cast<int32_t>(static_cast<uint32_t>(record.level) * 1'000'000u +
                                static_cast<uint32_t>(record.coins));
}

}  // namespace

void LeaderBoardManager::Reflect(core::ClassBuilder<LeaderBoardManager>& c) {
    c.Field("setProfile", &LeaderBoardManager::setProfile)
        .Field("loadingPage", &LeaderBoardManager::loadingPage)
        .Field("leaderBoard", &LeaderBoardManager::leaderBoard)
        .Field("checkButton", &LeaderBoardManager::checkButton)
        .Field("errorMessage", &LeaderBoardManager::errorMessage)
        .Field("loadingCheck", &LeaderBoardManager::loadingCheck)
        .Field("checkMaster", &LeaderBoardManager::checkMaster)
        .Field("errorDialog", &LeaderBoardManager::errorDialog)
        .Field("inputField", &LeaderBoardManager::inputField)
        .Field("checkButtonUI", &LeaderBoardManager::checkButtonUI)
        .Field("offlineNote", &LeaderBoardManager::offlineNote)
        .Method("Back", &LeaderBoardManager::Back)
        .Method("Confirm", &LeaderBoardManager::Confirm)
        .Method("CorrectText", &LeaderBoardManager::CorrectText)
        .Method("CheckPlayerId", &LeaderBoardManager::CheckPlayerId)
        .Method("SaveID", &LeaderBoardManager::SaveID);
}

void LeaderBoardManager::Start() {
    (void)kRunStaticsReset;
    // Longer names would be refused by the board.
    if (inputField) inputField->characterLimit = static_cast<int>(kMaxPlayerNameLength);
    if (!core::PreferencesStore::HasKey(kPlayerIdKey)) return;
    playerId = core::PreferencesStore::GetString(kPlayerIdKey);
    core::SetActive(setProfile, false);
    core::SetActive(loadingPage, true);
    lastTask = &LeaderBoardManager::SaveData;
    SaveData();
}

void LeaderBoardManager::Update() {
    if (core::Input::GetKeyDown(core::KeyCode::Escape)) Back();
}

void LeaderBoardManager::Back() {
    LeaderBoard::StopAllRequest();
    core::SceneManager::LoadScene("GamePlay");
}

void LeaderBoardManager::Confirm() {
    if (retry_) StopCoroutine(std::exchange(retry_, 0));
    core::SetActive(errorDialog, false);
    if (lastTask) (this->*lastTask)();
}

// ---- the list ----

void LeaderBoardManager::SaveData() {
    if (hasNetworkError && core::PreferencesStore::HasKey(kOldDataKey)) {
        QuickLoaded();
        return;
    }
    const int coins = CurrencyManager::MaxValue;  // every coin ever gained
    LeaderBoard::SaveData(playerId, LevelSelection::MaxLevels, coins,
                          WhileAlive(&LeaderBoardManager::Saved), NetworkError());
}

void LeaderBoardManager::Saved(const std::string&) {
    lastTask = &LeaderBoardManager::LoadData;
    LoadData();
}

void LeaderBoardManager::LoadData() {
    LeaderBoard::To100(WhileAlive(&LeaderBoardManager::Loaded), NetworkError());
}

void LeaderBoardManager::Loaded(const std::string& text) {
    auto records = LeaderBoard::GetPlayerData(text);
    if (!records) {
        Unreadable();  // and kept out of the cache, which must stay readable offline
        return;
    }
    core::PreferencesStore::SetString(kOldDataKey, text);
    UseList(std::move(*records));
}

void LeaderBoardManager::QuickLoaded() {
    auto records = LeaderBoard::GetPlayerData(core::PreferencesStore::GetString(kOldDataKey));
    if (!records) {
        // A cache that cannot be read is no cache: the next try goes online.
        core::PreferencesStore::DeleteKey(kOldDataKey);
        Unreadable();
        return;
    }
    UseList(std::move(*records));
}

void LeaderBoardManager::UseList(std::vector<LeaderBoard::PlayerData> records) {
    fetched = std::move(records);
    const bool listed = std::any_of(fetched.begin(), fetched.end(),
                                    [](const auto& record) { return record.name == playerId; });
    if (listed) {
        OnGotPlayer();
        return;
    }
    lastTask = &LeaderBoardManager::FindPlayer;
    LeaderBoard::StopAllRequest();
    FindPlayer();
}

void LeaderBoardManager::FindPlayer() {
    LeaderBoard::GetRank(playerId, WhileAlive(&LeaderBoardManager::SetPlayer), NetworkError());
}

void LeaderBoardManager::SetPlayer(const std::string& text) {
    LeaderBoard::PlayerData own;
    if (!own.Parse(text)) {
        Unreadable();
        return;
    }
    // Outside the first 100 the player takes the last row; on an empty board the only one.
    if (fetched.empty()) {
        fetched.push_back(std::move(own));
    } else {
        fetched.back() = std::move(own);
    }
    OnGotPlayer();
}

void LeaderBoardManager::OnGotPlayer() {
    core::SetActive(loadingPage, false);
    core::SetActive(leaderBoard, true);
    core::SetActive(offlineNote, hasNetworkError);
    if (hasNetworkError) Reorder();
    if (auto* layout = leaderBoard ? leaderBoard->GetComponent<LeaderBoardLayout>() : nullptr)
        layout->Create(fetched);
}

void LeaderBoardManager::Reorder() {
    // Selection sort: an equal score never displaces an earlier best.
    for (size_t i = 0; i + 1 < fetched.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < fetched.size(); ++j)
            if (Score(fetched[j]) > Score(fetched[best])) best = j;
        std::swap(fetched[i], fetched[best]);
    }
    for (size_t i = 0; i < fetched.size(); ++i) fetched[i].rank = static_cast<int32_t>(i + 1);
}

void LeaderBoardManager::OnNetworkError() {
    core::SetActive(errorDialog, true);
    if (!core::PreferencesStore::HasKey(kOldDataKey)) return;
    // The submit step falls back to the cached list without the network; any
    // other step asks the network again, after a pause. While the list or the
    // player's row is retried, the cached list is shown in place of the dialog.
    if (lastTask == &LeaderBoardManager::SaveData) {
        Confirm();
        return;
    }
    if (lastTask == &LeaderBoardManager::LoadData || lastTask == &LeaderBoardManager::FindPlayer)
        ShowCachedList();
    if (!retry_) retry_ = StartCoroutine(RetryAfterPause());
}

void LeaderBoardManager::ShowCachedList() {
    if (leaderBoard && leaderBoard->activeSelf()) {
        core::SetActive(errorDialog, false);  // a list is up already; the retry goes on behind it
        return;
    }
    auto records = LeaderBoard::GetPlayerData(core::PreferencesStore::GetString(kOldDataKey));
    if (!records) {
        core::PreferencesStore::DeleteKey(kOldDataKey);  // unreadable: the dialog stays
        return;
    }
    core::SetActive(errorDialog, false);
    fetched = std::move(*records);
    OnGotPlayer();
}

void LeaderBoardManager::Unreadable() {
    hasNetworkError = true;
    OnNetworkError();
}

core::Routine LeaderBoardManager::RetryAfterPause() {
    co_await core::WaitForSecondsRealtime{retryPause};
    retry_ = 0;
    Confirm();
}

LeaderBoard::OnResult LeaderBoardManager::WhileAlive(
    void (LeaderBoardManager::*step)(const std::string&)) {
    return [self = core::Ref<LeaderBoardManager>(this), step](const std::string& text) {
        if (LeaderBoardManager* screen = self.Get()) (screen->*step)(text);
    };
}

LeaderBoard::OnFailed LeaderBoardManager::NetworkError() {
    return [self = core::Ref<LeaderBoardManager>(this)] {
        hasNetworkError = true;
        if (LeaderBoardManager* screen = self.Get()) screen->OnNetworkError();
    };
}

// ---- name entry ----

void LeaderBoardManager::CorrectText() {
    if (correcting || !inputField) return;
    correcting = true;
    inputField->SetText(LeaderBoard::Filtered(inputField->text));
    const std::string& text = inputField->text;
    if (!previousString || *previousString != text) {
        core::SetActive(errorMessage, false);
        previousString = text;
        SetCheckMaster();
        CheckToSave();
        LeaderBoard::StopAllRequest();
        // A check still running is dropped and will never answer: its button comes back.
        if (checkButtonUI) checkButtonUI->interactable = true;
        core::SetActive(loadingCheck, false);
    }
    correcting = false;
}

void LeaderBoardManager::SetCheckMaster() {
    const bool shown = previousString && !previousString->empty();
    if (shown == checkMasterIsOn) return;
    core::SetActive(checkMaster, shown);
    checkMasterIsOn = shown;
}

void LeaderBoardManager::CheckPlayerId() {
    if (checkButtonUI) checkButtonUI->interactable = false;
    core::SetActive(loadingCheck, true);
    lastTask = &LeaderBoardManager::CheckPlayerId;
    LeaderBoard::GetRank(previousString.value_or(""), WhileAlive(&LeaderBoardManager::OnChecked),
                         NetworkError());
}

void LeaderBoardManager::OnChecked(const std::string& text) {
    if (checkButtonUI) checkButtonUI->interactable = true;
    core::SetActive(loadingCheck, false);
    if (text.empty()) {
        validName = previousString.value_or("");
    } else {
        core::SetActive(errorMessage, true);
    }
    CheckToSave();
}

void LeaderBoardManager::CheckToSave() {
    const bool save = !validName.empty() && previousString && validName == *previousString;
    if (save == IsSaveButtonOn) return;
    IsSaveButtonOn = save;
    core::SetActive(checkButton, !save);
    if (save) SaveID();
}

void LeaderBoardManager::SaveID() {
    // A control may call this before any name was typed: an empty name is no name.
    if (!previousString || previousString->empty()) return;
    LeaderBoard::StopAllRequest();
    core::PreferencesStore::SetString(kPlayerIdKey, *previousString);
    playerId = *previousString;
    core::SetActive(setProfile, false);
    core::SetActive(loadingPage, true);
    lastTask = &LeaderBoardManager::SaveData;
    SaveData();
}

ARCHERY_CLASS(LeaderBoardManager);
