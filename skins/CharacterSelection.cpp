/*
 * Runs the screen where skins and bows are bought with coins and selected. Both kinds share one
 * flow: Tap selects an unlocked item or opens a panel for a locked one, and a confirmed purchase
 * goes through Buy and back into Tap. Two constant Shelf records tell that flow which prices,
 * preference keys and objects to use. Start copies the saved selections and unlock state into
 * fields that the later lock tests read. The class also works out which level-unlocked skin is
 * new, and adds coins for a watched video.
 */
#include "skins/CharacterSelection.h"

#include <string>

#include "ads/Ads.h"
#include "audio/Audio.h"
#include "economy/Economy.h"
#include "gameplay/Gameplay.h"
#include "skins/BallSelection.h"
#include "ui/UiMotion.h"

namespace {
// Limits the announcement alone: the locks compare every skin past the first with its own level
// threshold.
constexpr int kLevelUnlockedSkins = 5;
// Bows 0 to 8 are on the first page, so bow 9 is the first that makes ShowBall open the second.
constexpr int kFirstPageBows = 9;
constexpr int kVideoCoins = 100;
// Seconds for which the button stays disabled after a video has paid out.
constexpr float kVideoPause = 2;
constexpr float kDimmedArrow = 0.3f;

std::string Key(const char* prefix, int index) {
    return prefix + std::to_string(index);
}
// The prefixes here and in BowBought must match the boughtKey of the shelves, because Buy writes
// the marks through those.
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
    // The count stays in the member, where NothingToAnnounce, HasUnlocked, UnlockedByLevel and
    // Start read it.
    unlocked = 0;
    for (int k = 0; k < kLevelUnlockedSkins; ++k) {
        // Counting ends at the first threshold not reached, so the thresholds have to ascend. With
        // thresholds 0, 5 and 12 and 7 completed levels, the count is 2.
        if (LevelSelection::CompletedLevels < required[k]) break;
        ++unlocked;
    }
    return unlocked;
}

// Needs a fresh count from CountUnlocked. It looks at the newest level-unlocked skin alone: a
// player who already bought that one, or who has everything unlocked, gains nothing new from the
// level.
bool CharacterSelection::NothingToAnnounce() {
    return SkinBought(unlocked - 1) || EverySkinUnlocked();
}

bool CharacterSelection::HasUnlocked() {
    CountUnlocked();
    if (NothingToAnnounce()) return false;
    // The default of 1 treats the first skin as already announced, so a new player hears of
    // nothing until the count reaches 2.
    return core::PreferencesStore::GetInt("Last_Unlocked", 1) < unlocked;
}

// Gives the level threshold of the newest unannounced skin, or 0 when there is none. It does not
// store the announcement, so the answer stays the same until Start records it or the progress
// changes.
int CharacterSelection::UnlockedByLevel() {
    CountUnlocked();
    if (NothingToAnnounce()) return 0;
    if (core::PreferencesStore::GetInt("Last_Unlocked", 1) < unlocked)
        return required[unlocked - 1];
    return 0;
}

// ---- the screen ----

void CharacterSelection::Start() {
    // A scene left while paused or slowed would otherwise pass its time scale on to this screen,
    // and the video countdown in Update runs on scaled time.
    core::Time::timeScale = 1;
    selectedCharacter = selected;
    selectedBall = BallSelection::selected;
    // Locked reads this copy and allUnlocked, so both have to be set before a tile can be tapped.
    completedLevels = LevelSelection::CompletedLevels;
    allUnlocked = EverySkinUnlocked();
    ShowLocks();
    // The saved index is checked against the list because the scene may list fewer check marks
    // than there are items.
    if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(allCheckCharacter.size()))
        core::SetActive(allCheckCharacter[selectedCharacter], true);
    if (selectedBall >= 0 && selectedBall < static_cast<int>(checkImg.size()))
        core::SetActive(checkImg[selectedBall], true);
    // The new skin counts as shown once the screen has been opened.
    if (HasUnlocked()) core::PreferencesStore::SetInt("Last_Unlocked", unlocked);
}

void CharacterSelection::ShowLocks() {
    // Item 0 of either kind is free and has no lock to update, so the loop begins at 1. Skins
    // share the loop with the bows and drop out once their count is passed.
    for (int i = 1; i < kBowCount; ++i) {
        if (i < static_cast<int>(lockImg.size())) {
            if (BowBought(i))
                core::SetActive(lockImg[i], false);
            else
                ShowNumber(lockImg[i], 1, requiredCoinsBalls[i]);
        }
        if (i >= kSkinCount || i >= static_cast<int>(allLockCharacter.size())) continue;
        // Any one of the three ways opens a skin: the overall unlock, enough completed levels, or
        // a purchase.
        const bool locked =
            !allUnlocked && LevelSelection::CompletedLevels < required[i] && !SkinBought(i);
        if (locked) {
            ShowNumber(allLockCharacter[i], 1, requiredCoinsCharacter[i]);
            // The label shows the level after the last one needed: a threshold of 10 completed
            // levels reads as 11.
            ShowNumber(allLockCharacter[i], 2, required[i] + 1);
        } else {
            core::SetActive(allLockCharacter[i], false);
        }
    }
}

// ---- buying and selecting: one flow for skins and bows ----

// What a shelf's tiles sell, how they unlock and what shows them.
struct CharacterSelection::Shelf {
    const char* what;  // for errors
    int count;
    const int32_t* prices;
    const char* boughtKey;  // the preference prefix that marks an item bought ("HasAcquired3")
    bool levelsUnlock;      // completed levels and "UnlockAll" unlock it too, not only coins
    // The field that remembers the last valid tap, even on a locked item; Buy takes the item to
    // sell from it.
    int32_t CharacterSelection::*tapped;
    std::vector<core::Ref<core::GameObject>> CharacterSelection::*checks;
    std::vector<core::Ref<core::GameObject>> CharacterSelection::*locks;
    core::Ref<core::GameObject> CharacterSelection::*info;     // "not enough coins"
    core::Ref<core::GameObject> CharacterSelection::*confirm;  // the purchase panel
    std::vector<core::Ref<ui::Text>> CharacterSelection::*priceLabels;
    // Reads the saved selection, which can differ from the tapped field while a purchase is
    // undecided.
    int (*selection)();
    void (*select)(int);
};

const CharacterSelection::Shelf CharacterSelection::kSkins{
    .what = "skin",
    .count = kSkinCount,
    .prices = requiredCoinsCharacter.data(),
    .boughtKey = "HasAcquired",
    .levelsUnlock = true,
    .tapped = &CharacterSelection::selectedCharacter,
    .checks = &CharacterSelection::allCheckCharacter,
    .locks = &CharacterSelection::allLockCharacter,
    .info = &CharacterSelection::skinInfo,
    .confirm = &CharacterSelection::skinConfirm,
    .priceLabels = &CharacterSelection::skinMessage,
    .selection = [] { return _selected.Get(); },
    .select = [](int skin) { selected = skin; },
};

const CharacterSelection::Shelf CharacterSelection::kBows{
    .what = "bow",
    .count = kBowCount,
    .prices = requiredCoinsBalls.data(),
    .boughtKey = "UnlockedBall",
    .levelsUnlock = false,
    .tapped = &CharacterSelection::selectedBall,
    .checks = &CharacterSelection::checkImg,
    .locks = &CharacterSelection::lockImg,
    .info = &CharacterSelection::bowInfo,
    .confirm = &CharacterSelection::bowConfirm,
    .priceLabels = &CharacterSelection::bawMessage,
    .selection = [] { return static_cast<int>(BallSelection::selected); },
    .select = [](int bow) { BallSelection::selected = bow; },
};

// Tests the stored purchase mark last, after the free first item and, for skins, the unlocks that
// need no coins. Bows skip the level test, so their index is not used on the skin thresholds.
bool CharacterSelection::Locked(const Shelf& shelf, int i) const {
    if (i == 0) return false;
    if (shelf.levelsUnlock && (allUnlocked || completedLevels >= required[i])) return false;
    return core::PreferencesStore::GetInt(Key(shelf.boughtKey, i), 0) != 1;
}

// Handles a tap on any tile. An unlocked item becomes the selection at once. A locked one leaves
// the selection and its check mark alone and opens a panel: at a price of 500, a player with 499
// coins gets the info panel and one with exactly 500 gets the purchase panel.
void CharacterSelection::Tap(const Shelf& shelf, int i) {
    const auto& checks = this->*shelf.checks;
    // Must come before the list is indexed below; it also ensures that the check mark of this tile
    // exists.
    if (!ValidTile(i, shelf.count, checks, shelf.what)) return;
    // Tapping the selected one gives item 0 back.
    if (i != 0 && IsShown(checks[i])) i = 0;
    // Stored before the lock test, so that a later confirmation knows which item the purchase
    // panel was about.
    this->*shelf.tapped = i;
    if (Locked(shelf, i)) {
        if (CurrencyManager::Value < shelf.prices[i]) {
            core::SetActive(this->*shelf.info, true);
            if (videoBtn) videoBtn->Create();
        } else {
            for (auto& label : this->*shelf.priceLabels)
                if (label) label->SetText(core::Strings::Number(shelf.prices[i]));
            core::SetActive(this->*shelf.confirm, true);
        }
        return;
    }
    // The old check mark is found through the saved selection, as the tapped field already holds
    // the new item. It is cleared before the new one is set, so tapping item 0 while it is
    // selected leaves its mark on.
    const int current = shelf.selection();
    if (current >= 0 && current < static_cast<int>(checks.size()))
        core::SetActive(checks[current], false);
    shelf.select(i);
    core::SetActive(checks[i], true);
}

// Completes the purchase of the last tapped item. The coins are not compared with the price again
// here; Tap did that before it opened the panel.
void CharacterSelection::Buy(const Shelf& shelf) {
    const int i = this->*shelf.tapped;
    // Item 0 is never for sale, so a tapped value of 0 ends here without taking coins.
    if (i <= 0 || i >= shelf.count) return;
    CurrencyManager::Value = CurrencyManager::Value - shelf.prices[i];
    // The mark has to be stored before Tap runs at the end: Tap then finds the item unlocked and
    // selects it, where otherwise it would open a panel again.
    core::PreferencesStore::SetInt(Key(shelf.boughtKey, i), 1);
    const auto& locks = this->*shelf.locks;
    if (i < static_cast<int>(locks.size())) core::SetActive(locks[i], false);
    core::SetActive(this->*shelf.confirm, false);
    Tap(shelf, i);
}

void CharacterSelection::SetIndex(int i) {
    Tap(kSkins, i);
}

void CharacterSelection::Yes() {
    Buy(kSkins);
}

void CharacterSelection::No() {
    core::SetActive(skinConfirm, false);
}

void CharacterSelection::OK() {
    core::SetActive(skinInfo, false);
}

void CharacterSelection::SetMe(int i) {
    Tap(kBows, i);
}

void CharacterSelection::UnlockBallConfirm() {
    Buy(kBows);
}

void CharacterSelection::UnlockBallCancel() {
    core::SetActive(bowConfirm, false);
}

void CharacterSelection::OkInfoBall() {
    core::SetActive(bowInfo, false);
}

// ---- collections and pages ----

void CharacterSelection::HideBall() {
    core::SetActive(skinCollection, true);
    core::SetActive(bowCollection, false);
}

// Switches to the bows and opens the page that holds the selected one. Once currIndex has become
// 1, later calls leave the page as it is; while it is 0, the page is chosen anew each time.
void CharacterSelection::ShowBall() {
    core::SetActive(skinCollection, false);
    core::SetActive(bowCollection, true);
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

// Sets both arrows from the one flag, so exactly one of them is usable after each call. Going to
// the second page enables the previous arrow and disables the next one.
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
    // The triggers are named after the page they bring in, counted from 1.
    if (ballAnim) ballAnim->SetTrigger(second ? "2" : "1");
}

// ---- the video for coins ----

void CharacterSelection::WatchVideoAddCoins() {
    if (!AdManager::me) {
        core::LogError("the skin screen has no AdManager: the video for coins cannot play");
        return;
    }
    // The video may end after this screen has gone, so the callback holds a reference it can test
    // instead of using this directly.
    core::Ref<CharacterSelection> self = this;
    AdManager::me->ShowRewardVideo([self] {
        if (self) self->OnCompleteVideo();
    });
}

void CharacterSelection::OnCompleteVideo() {
    if (AudioManager::me) AudioManager::me->Coin();
    // Starts the pause that Update counts down before it enables the button again.
    vidTimer = kVideoPause;
    if (btn) btn->interactable = false;
    // Both ends of the coin animation are optional; without them the coins are still added below.
    if (origin && dest) ShowCoinAdded::Show(origin->position(), dest->position());
    CurrencyManager::wait = 0.6f;
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = CurrencyManager::Value + kVideoCoins;
}

// ---- frame ----

void CharacterSelection::Update() {
    // Escape closes one open panel per press, and leaves for the game scene when none was open.
    // CloseTopPanel has side effects, so it must stay behind the key test.
    if (core::Input::GetKeyDown(core::KeyCode::Escape) && !CloseTopPanel())
        core::SceneManager::LoadScene("GamePlay");
    if (vidTimer > 0) {
        vidTimer -= core::Time::deltaTime;
        // Runs once per pause, in the frame where the countdown crosses zero; after that the outer
        // test fails.
        if (vidTimer <= 0 && btn) btn->interactable = true;
    }
}

bool CharacterSelection::CloseTopPanel() {
    // The order of this list decides which panel closes first if several are open.
    for (auto* panel : {&bowInfo, &bowConfirm, &skinConfirm, &skinInfo}) {
        if (IsShown(*panel)) {
            core::SetActive(*panel, false);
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
    // Reads the object's own switch, not that of its parents, so a check mark counts as shown even
    // while its collection is hidden.
    return object && object->activeSelf();
}

// Writes a number into the label on one child of a lock. ShowLocks puts the price on child 1 and,
// for skins, the level on child 2. An unset lock is skipped silently, while a missing child or
// label is logged.
void CharacterSelection::ShowNumber(const core::Ref<core::GameObject>& lock, int child, int value) {
    if (!lock) return;
    core::Transform* holder =
        child < lock->transform().childCount() ? lock->transform().GetChild(child) : nullptr;
    auto* label = holder ? holder->gameObject().GetComponent<ui::Text>() : nullptr;
    if (!label) {
        core::LogError(core::ObjectPath(lock.Get()), ": a lock needs a text label on its child ",
                       child);
        return;
    }
    label->SetText(core::Strings::Number(value));
}

bool CharacterSelection::ValidTile(int i, int count,
                                   const std::vector<core::Ref<core::GameObject>>& checks,
                                   const char* what) const {
    // The index must fit both the item count and the list set in the scene, which can be shorter.
    // The range tests come first because the last one reads the entry.
    if (i >= 0 && i < count && i < static_cast<int>(checks.size()) && checks[i]) return true;
    core::LogError(core::ObjectPath(&gameObject()), ": no ", what, " tile ", i, " (", checks.size(),
                   " check marks listed)");
    return false;
}

ARCHERY_CLASS(CharacterSelection);
