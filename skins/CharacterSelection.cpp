#include "skins/CharacterSelection.h"

#include <string>

#include "ads/Ads.h"
#include "audio/Audio.h"
#include "economy/Economy.h"
#include "gameplay/Gameplay.h"
#include "skins/BallSelection.h"
#include "ui/UiMotion.h"

namespace {
constexpr int kLevelUnlockedSkins = 5;
constexpr int kFirstPageBows = 9;
constexpr int kVideoCoins = 100;
constexpr float kVideoPause = 2;
constexpr float kDimmedArrow = 0.3f;

std::string Key(const char* prefix, int index) {
    return prefix + std::to_string(index);
}
bool SkinBought(int i) {
    return core::PreferencesStore::GetInt(Key("HasAcquired", i), 0) == 1;
}
bool BowBought(int i) {
    return core::PreferencesStore::GetInt(Key("UnlockedBall", i), 0) == 1;
}
bool EverySkinUnlocked() {
    return core::PreferencesStore::GetInt("UnlockAll", 0) == 1;
}
}  // namespace

CharacterSelection::SelectedProperty CharacterSelection::selected;

CharacterSelection::SelectedProperty::operator int() const {
    return _selected.Get();
}

CharacterSelection::SelectedProperty& CharacterSelection::SelectedProperty::operator=(int value) {
    _selected.Set(value);
    return *this;
}

void CharacterSelection::Reflect(core::ClassBuilder<CharacterSelection>& c) {
    c.Field("selectedCharacter", &CharacterSelection::selectedCharacter)
        .Field("completedLevels", &CharacterSelection::completedLevels)
        .Field("allUnlocked", &CharacterSelection::allUnlocked)
        .Field("selectedBall", &CharacterSelection::selectedBall)
        .Field("skinCollection", &CharacterSelection::skinCollection)
        .Field("bowCollection", &CharacterSelection::bowCollection)
        .Field("skinInfo", &CharacterSelection::skinInfo)
        .Field("skinConfirm", &CharacterSelection::skinConfirm)
        .Field("bowInfo", &CharacterSelection::bowInfo)
        .Field("bowConfirm", &CharacterSelection::bowConfirm)
        .Field("ballAnim", &CharacterSelection::ballAnim)
        .Field("preBallImg", &CharacterSelection::preBallImg)
        .Field("nxtBallImg", &CharacterSelection::nxtBallImg)
        .Field("preBallBtn", &CharacterSelection::preBallBtn)
        .Field("nxtBallBtn", &CharacterSelection::nxtBallBtn)
        .Field("bawMessage", &CharacterSelection::bawMessage)
        .Field("lockImg", &CharacterSelection::lockImg)
        .Field("checkImg", &CharacterSelection::checkImg)
        .Field("allLockCharacter", &CharacterSelection::allLockCharacter)
        .Field("allCheckCharacter", &CharacterSelection::allCheckCharacter)
        .Field("currIndex", &CharacterSelection::currIndex)
        .Field("preDir", &CharacterSelection::preDir)
        .Field("nxtDir", &CharacterSelection::nxtDir)
        .Field("preTap", &CharacterSelection::preTap)
        .Field("nxtTap", &CharacterSelection::nxtTap)
        .Field("vidTimer", &CharacterSelection::vidTimer)
        .Field("origin", &CharacterSelection::origin)
        .Field("dest", &CharacterSelection::dest)
        .Field("btn", &CharacterSelection::btn)
        .Field("videoBtn", &CharacterSelection::videoBtn)
        .Field("skinMessage", &CharacterSelection::skinMessage)
        .Method("ShowBall", &CharacterSelection::ShowBall)
        .Method("HideBall", &CharacterSelection::HideBall)
        .Method("NextBall", &CharacterSelection::NextBall)
        .Method("PreviousBall", &CharacterSelection::PreviousBall)
        .Method("Yes", &CharacterSelection::Yes)
        .Method("No", &CharacterSelection::No)
        .Method("OK", &CharacterSelection::OK)
        .Method("UnlockBallConfirm", &CharacterSelection::UnlockBallConfirm)
        .Method("UnlockBallCancel", &CharacterSelection::UnlockBallCancel)
        .Method("OkInfoBall", &CharacterSelection::OkInfoBall)
        .Method("WatchVideoAddCoins", &CharacterSelection::WatchVideoAddCoins)
        .Method("GoHome", &CharacterSelection::GoHome);
}

// ---- the announcement of level-unlocked skins ----

int CharacterSelection::CountUnlocked() {
    unlocked = 0;
    for (int k = 0; k < kLevelUnlockedSkins; ++k) {
        if (LevelSelection::CompletedLevels < required[k]) break;
        ++unlocked;
    }
    return unlocked;
}

bool CharacterSelection::NothingToAnnounce() {
    return SkinBought(unlocked - 1) || EverySkinUnlocked();
}

bool CharacterSelection::HasUnlocked() {
    CountUnlocked();
    if (NothingToAnnounce()) return false;
    return core::PreferencesStore::GetInt("Last_Unlocked", 1) < unlocked;
}

int CharacterSelection::UnlockedByLevel() {
    CountUnlocked();
    if (NothingToAnnounce()) return 0;
    if (core::PreferencesStore::GetInt("Last_Unlocked", 1) < unlocked) return required[unlocked - 1];
    return 0;
}

// ---- the screen ----

void CharacterSelection::Start() {
    core::Time::timeScale = 1;
    selectedCharacter = selected;
    selectedBall = BallSelection::selected;
    completedLevels = LevelSelection::CompletedLevels;
    allUnlocked = EverySkinUnlocked();
    ShowLocks();
    if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(allCheckCharacter.size()))
        Show(allCheckCharacter[selectedCharacter], true);
    if (selectedBall >= 0 && selectedBall < static_cast<int>(checkImg.size())) Show(checkImg[selectedBall], true);
    // The new skin counts as shown once the screen has been opened.
    if (HasUnlocked()) core::PreferencesStore::SetInt("Last_Unlocked", unlocked);
}

void CharacterSelection::ShowLocks() {
    for (int i = 1; i < kBowCount; ++i) {
        if (i < static_cast<int>(lockImg.size())) {
            if (BowBought(i))
                Show(lockImg[i], false);
            else
                ShowNumber(lockImg[i], 1, requiredCoinsBalls[i]);
        }
        if (i >= kSkinCount || i >= static_cast<int>(allLockCharacter.size())) continue;
        const bool locked = !allUnlocked && LevelSelection::CompletedLevels < required[i] && !SkinBought(i);
        if (locked) {
            ShowNumber(allLockCharacter[i], 1, requiredCoinsCharacter[i]);
            ShowNumber(allLockCharacter[i], 2, required[i] + 1);
        } else {
            Show(allLockCharacter[i], false);
        }
    }
}

void CharacterSelection::SetIndex(int i) {
    if (!ValidTile(i, kSkinCount, allCheckCharacter, "skin")) return;
    // Tapping the selected skin gives skin 0 back.
    if (i != 0 && IsShown(allCheckCharacter[i])) i = 0;
    selectedCharacter = i;
    if (i != 0 && !allUnlocked && completedLevels < required[i] && !SkinBought(i)) {
        if (CurrencyManager::Value < requiredCoinsCharacter[i]) {
            Show(skinInfo, true);
            if (videoBtn) videoBtn->Create();
        } else {
            for (auto& message : skinMessage)
                if (message) message->SetText(std::to_string(requiredCoinsCharacter[i]));
            Show(skinConfirm, true);
        }
        return;
    }
    const int current = selected;
    if (current >= 0 && current < static_cast<int>(allCheckCharacter.size())) Show(allCheckCharacter[current], false);
    selected = i;
    Show(allCheckCharacter[i], true);
}

void CharacterSelection::Yes() {
    const int skin = selectedCharacter;
    if (skin <= 0 || skin >= kSkinCount) return;
    CurrencyManager::Value = CurrencyManager::Value - requiredCoinsCharacter[skin];
    if (skin < static_cast<int>(allLockCharacter.size())) Show(allLockCharacter[skin], false);
    core::PreferencesStore::SetInt(Key("HasAcquired", skin), 1);
    Show(skinConfirm, false);
    SetIndex(skin);
}

void CharacterSelection::No() {
    Show(skinConfirm, false);
}

void CharacterSelection::OK() {
    Show(skinInfo, false);
}

void CharacterSelection::SetMe(int i) {
    if (!ValidTile(i, kBowCount, checkImg, "bow")) return;
    if (i != 0 && IsShown(checkImg[i])) i = 0;
    selectedBall = i;
    // Levels and "UnlockAll" never unlock bows: only coins do.
    if (i != 0 && !BowBought(i)) {
        if (CurrencyManager::Value < requiredCoinsBalls[i]) {
            Show(bowInfo, true);
            if (videoBtn) videoBtn->Create();
        } else {
            Show(bowConfirm, true);
            for (auto& message : bawMessage)
                if (message) message->SetText(std::to_string(requiredCoinsBalls[i]));
        }
        return;
    }
    const int current = BallSelection::selected;
    if (current >= 0 && current < static_cast<int>(checkImg.size())) Show(checkImg[current], false);
    BallSelection::selected = selectedBall;
    Show(checkImg[selectedBall], true);
}

void CharacterSelection::UnlockBallConfirm() {
    const int bow = selectedBall;
    if (bow <= 0 || bow >= kBowCount) return;
    CurrencyManager::Value = CurrencyManager::Value - requiredCoinsBalls[bow];
    core::PreferencesStore::SetInt(Key("UnlockedBall", bow), 1);
    if (bow < static_cast<int>(lockImg.size())) Show(lockImg[bow], false);
    Show(bowConfirm, false);
    SetMe(bow);
}

void CharacterSelection::UnlockBallCancel() {
    Show(bowConfirm, false);
}

void CharacterSelection::OkInfoBall() {
    Show(bowInfo, false);
}

// ---- collections and pages ----

void CharacterSelection::HideBall() {
    Show(skinCollection, true);
    Show(bowCollection, false);
}

void CharacterSelection::ShowBall() {
    Show(skinCollection, false);
    Show(bowCollection, true);
    if (currIndex != 0) return;
    if (BallSelection::selected >= kFirstPageBows) {
        currIndex = 1;
        NextBall();
    } else {
        PreviousBall();
    }
}

void CharacterSelection::NextBall() {
    ShowPage(true);
}

void CharacterSelection::PreviousBall() {
    ShowPage(false);
}

void CharacterSelection::ShowPage(bool second) {
    // The arrow towards the page shown is dimmed and dead; the other one works and bobs.
    const core::Color bright{1, 1, 1, 1}, dimmed{1, 1, 1, kDimmedArrow};
    if (preBallBtn) preBallBtn->interactable = second;
    if (preBallImg) preBallImg->color = second ? bright : dimmed;
    if (nxtBallBtn) nxtBallBtn->interactable = !second;
    if (nxtBallImg) nxtBallImg->color = second ? dimmed : bright;
    if (preDir) preDir->SetEnabled(second);
    if (preTap) preTap->SetEnabled(second);
    if (nxtDir) nxtDir->SetEnabled(!second);
    if (nxtTap) nxtTap->SetEnabled(!second);
    if (ballAnim) ballAnim->SetTrigger(second ? "2" : "1");
}

// ---- the video for coins ----

void CharacterSelection::WatchVideoAddCoins() {
    if (!AdManager::me) {
        core::LogError("the skin screen has no AdManager: the video for coins cannot play");
        return;
    }
    core::Ref<CharacterSelection> self = this;
    AdManager::me->ShowRewardVideo([self] {
        if (self) self->OnCompleteVideo();
    });
}

void CharacterSelection::OnCompleteVideo() {
    if (AudioManager::me) AudioManager::me->Coin();
    vidTimer = kVideoPause;
    if (btn) btn->interactable = false;
    if (origin && dest) ShowCoinAdded::Show(origin->position(), dest->position());
    CurrencyManager::wait = 0.6f;
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = CurrencyManager::Value + kVideoCoins;
}

// ---- frame ----

void CharacterSelection::Update() {
    if (core::Input::GetKeyDown(core::KeyCode::Escape) && !CloseTopPanel()) core::SceneManager::LoadScene("GamePlay");
    if (vidTimer > 0) {
        vidTimer -= core::Time::deltaTime;
        if (vidTimer <= 0 && btn) btn->interactable = true;
    }
}

bool CharacterSelection::CloseTopPanel() {
    for (auto* panel : {&bowInfo, &bowConfirm, &skinConfirm, &skinInfo}) {
        if (IsShown(*panel)) {
            Show(*panel, false);
            return true;
        }
    }
    return false;
}

void CharacterSelection::GoHome() {
    core::SceneManager::LoadScene("GamePlay");
}

// ---- helpers ----

bool CharacterSelection::IsShown(const core::Ref<core::GameObject>& object) {
    return object && object->activeSelf();
}

void CharacterSelection::Show(const core::Ref<core::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void CharacterSelection::ShowNumber(const core::Ref<core::GameObject>& lock, int child, int value) {
    if (!lock) return;
    core::Transform* holder = child < lock->transform().childCount() ? lock->transform().GetChild(child) : nullptr;
    auto* label = holder ? holder->gameObject().GetComponent<ui::Text>() : nullptr;
    if (!label) {
        core::LogError(core::ObjectPath(lock.Get()), ": a lock needs a text label on its child ", child);
        return;
    }
    label->SetText(std::to_string(value));
}

bool CharacterSelection::ValidTile(int i, int count, const std::vector<core::Ref<core::GameObject>>& checks,
                                   const char* what) const {
    if (i >= 0 && i < count && i < static_cast<int>(checks.size()) && checks[i]) return true;
    core::LogError(core::ObjectPath(&gameObject()), ": no ", what, " tile ", i, " (", checks.size(),
                   " check marks listed)");
    return false;
}

ARCHERY_CLASS(CharacterSelection);
