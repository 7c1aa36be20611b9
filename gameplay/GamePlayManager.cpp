/*
 * Carries one visit to the scene from Awake to the next scene load. Awake takes the level from
 * LevelSelection and its arrows from GameData; targets then report through RegisterPlayer and
 * FinishPlayer, and shots through UseArrow. CompleteNow or LostNow fixes the result behind
 * isGameOver and starts a countdown, which Update runs down before SetFinish or SetLost shows the
 * panel. Moving to another level means changing LevelSelection::CompletedLevels and reloading,
 * with _reDirect telling the next Awake to skip the home screen. The home screen and the pause
 * both hold timeScale at 0.
 */
#include "gameplay/GamePlayManager.h"

#include <string>

#include "ads/Ads.h"
#include "audio/Audio.h"
#include "economy/Economy.h"
#include "gameplay/GameData.h"
#include "gameplay/LevelSelection.h"
#include "gameplay/LevelStars.h"
#include "gameplay/MessageSystem.h"
#include "gameplay/WinReplay.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"
#include "platform/replay/Recorder.h"
#include "skins/Skins.h"
#include "targets/Targets.h"

namespace {

constexpr float kResultDelay = 1;      // seconds of unscaled time before a result panel
constexpr float kReplayAftermath = 1;  // seconds the won world goes on before its replay
constexpr float kLastArrowWait = 3;    // seconds of quiet after the last arrow before the loss
constexpr float kEnableDelay = 0.5f;   // seconds after a result panel before its extras show
constexpr int kWinCoins = 20;
constexpr int kVideoCoins = 200;
constexpr int kArrowsWhenUnset = 20;  // a level whose arrows add up to 0 grants these
constexpr int kDaysInCycle = 7;

// An unset reference counts as not showing, and so does an object under a hidden parent.
bool Showing(const core::Ref<core::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Early levels are forgiving: a few arrows more than the level's base.
int ArrowBonus(int level) {
    // With a base of 6, level 19 grants 8 arrows, level 20 grants 7 and level 50 grants 6.
    if (level < 20) return 2;
    if (level < 50) return 1;
    return 0;
}

int Today() {
    core::Date d = core::Calendar::Today();
    // Month and day take two digits each (month 3, day 9 end in 0309), so a later day compares
    // greater. The numbers serve for comparing, not for counting the days between.
    return d.year * 10000 + d.month * 100 + d.day;
}

// A countdown that acts in the frame in which it reaches 0 or below; 0 means not running.
bool RunOut(float& timer, float delta) {
    if (timer <= 0) return false;
    // A timer of 0.01 with a delta of 0.016 passes 0, is set to exactly 0 and returns true once. A
    // delta of 0 leaves a running timer as it is, which Update uses to hold the result waits.
    timer -= delta;
    if (timer > 0) return false;
    timer = 0;
    return true;
}

}  // namespace

// Statics keep their values across scene loads, which Awake needs for _gameStart and _reDirect. A
// new static flag of this kind needs its line here too, or a value from one engine run reaches the
// next.
const bool GamePlayManager::runStaticsReset_ = core::OnRunStart([] {
    started = false;
    arrowCount = 0;
    isPaused = false;
    _gameStart = false;
    _isHome = false;
    _reDirect = false;
});

// The private SetTarget is listed as well, because SetFinish calls it by name through Invoke.
void GamePlayManager::Reflect(core::ClassBuilder<GamePlayManager>& c) {
    c.Field("dailyRewardAmount", &GamePlayManager::dailyRewardAmount)
        .Field("dailyItems", &GamePlayManager::dailyItems)
        .Field("itemStates", &GamePlayManager::itemStates)
        .Field("needToEnable", &GamePlayManager::needToEnable)
        .Field("notificationIcon", &GamePlayManager::notificationIcon)
        .Field("levelDisplay", &GamePlayManager::levelDisplay)
        .Field("worldDisplay", &GamePlayManager::worldDisplay)
        .Field("hasNew", &GamePlayManager::hasNew)
        .Field("crackers", &GamePlayManager::crackers)
        .Field("home", &GamePlayManager::home)
        .Field("settings", &GamePlayManager::settings)
        .Field("skipButton", &GamePlayManager::skipButton)
        .Field("arrowText", &GamePlayManager::arrowText)
        .Field("targetText", &GamePlayManager::targetText)
        .Field("beforeMessage", &GamePlayManager::beforeMessage)
        .Field("afterMessage", &GamePlayManager::afterMessage)
        .Field("civilianShotMessage", &GamePlayManager::civilianShotMessage)
        .Field("civilianBittenMessage", &GamePlayManager::civilianBittenMessage)
        .Field("videoButton", &GamePlayManager::videoButton)
        .Field("claimButton", &GamePlayManager::claimButton)
        .Field("addedCoins", &GamePlayManager::addedCoins)
        .Field("particles", &GamePlayManager::particles)
        .Field("levelComplete", &GamePlayManager::levelComplete)
        .Field("levelFailed", &GamePlayManager::levelFailed)
        .Field("pause", &GamePlayManager::pause)
        .Field("dailyReward", &GamePlayManager::dailyReward)
        .Field("rateUs", &GamePlayManager::rateUs)
        .Field("quit", &GamePlayManager::quit)
        .Field("greeting", &GamePlayManager::greeting)
        .Field("playScreen", &GamePlayManager::playScreen)
        .Field("timerOver", &GamePlayManager::timerOver)
        .Field("isGameOver", &GamePlayManager::isGameOver)
        .Method("Play", &GamePlayManager::Play)
        .Method("Pause", &GamePlayManager::Pause)
        .Method("Resume", &GamePlayManager::Resume)
        .Method("Home", &GamePlayManager::Home)
        .Method("PlayAgain", &GamePlayManager::PlayAgain)
        .Method("Back", &GamePlayManager::Back)
        .Method("Skip", &GamePlayManager::Skip)
        .Method("AddCoins", &GamePlayManager::AddCoins)
        .Method("ShowShop", &GamePlayManager::ShowShop)
        .Method("ShowLeaderBoard", &GamePlayManager::ShowLeaderBoard)
        .Method("ShowQuit", &GamePlayManager::ShowQuit)
        .Method("HideQuit", &GamePlayManager::HideQuit)
        .Method("Exit", &GamePlayManager::Exit)
        .Method("ShowGreetings", &GamePlayManager::ShowGreetings)
        .Method("CloseGreetings", &GamePlayManager::CloseGreetings)
        .Method("ClaimDailyReward", &GamePlayManager::ClaimDailyReward)
        .Method("CloseDailyReward", &GamePlayManager::CloseDailyReward)
        .Method("ShowRateUs", &GamePlayManager::ShowRateUs)
        .Method("Rate", &GamePlayManager::Rate)
        .Method("CancelRateUs", &GamePlayManager::CancelRateUs)
        .Method("Share", &GamePlayManager::Share)
        .Method("SetTarget", &GamePlayManager::SetTarget);
}

// ---- creation, first frame, frame, destruction ----

void GamePlayManager::Awake() {
    core::Time::timeScale = 0;  // the home screen shows a frozen world
    _isHome = true;
    started = false;
    // Has to follow the lines above: Play clears _isHome and sets timeScale to 1, which they would
    // undo. The flag is cleared first, so one PlayAgain skips the home screen once.
    if (_reDirect) {
        _reDirect = false;
        Play();
    }
    isPaused = false;
    isGameOver = false;
    // With the keys full the chest comes first. This manager is only half set up at this point,
    // with me, the level and the arrows not yet assigned, so it is disabled while the other scene
    // loads.
    if (GemsManager::Value == GemsManager::kMaxKeys) {
        core::SceneManager::LoadScene("ChestScene");
        SetEnabled(false);
        return;
    }
    core::Screen::sleepTimeout = -1;
    me = this;
    mustCheckDaily = true;
    // On a desktop the share ends in a toast, which is the game's to show.
    device::AndroidBridge::SetDesktopToast([](const std::string& message) {
        if (MessageSystem::me) MessageSystem::me->Show(message);
    });

    // With 5 levels completed, level 6 is played. Back and OnCompleteVideo rely on this sum: they
    // change CompletedLevels and let the reload work out the level.
    LevelSelection::CurrentLevel = LevelSelection::CompletedLevels + 1;
    const int level = LevelSelection::CurrentLevel;
    if (levelDisplay) levelDisplay->SetLocalized("level.number", {level});

    // _gameStart is read before it is set below, so the first Awake to get this far in a run does
    // not ask for a rating. Later ones ask an unrated player from 5 completed levels on, or from
    // the count that CancelRateUs stored.
    const bool rateDue =
        _gameStart && core::PreferencesStore::GetInt("Rated", 0) == 0 &&
        LevelSelection::CompletedLevels >= core::PreferencesStore::GetInt("Target", 5);
    _gameStart = true;

    const GameData& data = GameData::Me();
    // Nothing follows the last level, so there is nothing to skip to.
    if (level == data.MaxLevels) core::SetActive(skipButton, false);
    // Above the last level both keep their values: only the greeting shows then.
    if (level <= data.MaxLevels) {
        arrowCount = data.RequiredArrows(level) + ArrowBonus(level);
        // UseArrow starts the loss countdown when the count lands on 0. Starting at 0, the first
        // shot would make it -1 and that countdown would not begin.
        if (arrowCount == 0) arrowCount = kArrowsWhenUnset;
        maxArrow = arrowCount;
    }
    UpdateText();

    if (LevelSelection::CompletedLevels >= data.MaxLevels) {
        // No level is played behind the greeting: its counters would read 1/0 and 0/0.
        core::SetActive(playScreen, false);
        ShowGreetings();
        // Reset only after CurrentLevel was taken from it and the greeting was chosen. The reload
        // in CloseGreetings then finds 0 completed levels and opens level 1.
        LevelSelection::CompletedLevels = 0;
        core::PreferencesStore::SetInt("UnlockAll", 1);
    } else if (rateDue) {
        // One prompt at a time: the daily check is put off until CancelRateUs closes this one.
        ShowRateUs();
    } else {
        CheckDaily();
    }
}

void GamePlayManager::Start() {
    if (!CharacterSelection::HasUnlocked()) return;
    for (auto& icon : notificationIcon) core::SetActive(icon, true);
}

void GamePlayManager::Update() {
    // Unscaled time runs on during a pause, so timeScale alone would not stop the result waits;
    // this test does.
    if (!isPaused) {
        if (RunOut(enableTimer, core::Time::unscaledDeltaTime)) {
            for (auto& object : needToEnable) core::SetActive(object, true);
        }
        // Scaled time: the countdown stands still while a shot has frozen the world.
        if (RunOut(timerOver, core::Time::deltaTime)) CheckEmptyArrows();
        // Without a replay to show, the win panel's wait starts now.
        if (RunOut(waitForReplay, core::Time::unscaledDeltaTime) &&
            !(WinReplay::me && WinReplay::me->Begin()))
            waitForComplete = kResultDelay;
        // A result panel waits while a shot still holds the world slowed or
        // still, so the slow motion of the deciding hit plays out first.
        const float resultDelta = core::Time::timeScale < 1 ? 0 : core::Time::unscaledDeltaTime;
        // Three paths start this wait: CompleteNow when no replay is due, the lines above when the
        // replay does not begin, and ReplayEnded.
        if (RunOut(waitForComplete, resultDelta)) {
            SetFinish();
            if (AudioManager::me) AudioManager::me->Win();
            enableTimer = kEnableDelay;
        }
        // isGameOver lets only one of CompleteNow and LostNow through, so this wait and the
        // winning one do not run in the same level.
        if (RunOut(waitForLost, resultDelta)) {
            SetLost();
            if (AudioManager::me) AudioManager::me->Lost();
            enableTimer = kEnableDelay;
        }
    }
    if (core::Input::GetKeyDown(core::KeyCode::Escape)) HandleBackKey();
}

void GamePlayManager::LateUpdate() {
    // A shot still in flight lands behind the pause panel and sets its slow
    // motion: the world keeps still, and Resume takes the newer scale.
    if (isPaused && core::Time::timeScale != 0) {
        previousTimeScale = core::Time::timeScale;
        core::Time::timeScale = 0;
    }
}

void GamePlayManager::HandleBackKey() {
    // During the winning shot's replay the key skips it.
    if (WinReplay::me && WinReplay::me->playing()) {
        WinReplay::me->Skip();
        return;
    }
    // Not while a result is about to show, nor while a video pop-up has the key.
    if (waitForReplay > 0 || waitForComplete > 0 || waitForLost > 0 || PopUp2::state > 0) return;
    // Either result sets hasEvent, and the waits tested above have run out by now, so a result
    // panel is up and the key leaves it.
    if (hasEvent) {
        Home();
    } else if (Showing(quit)) {
        HideQuit();
    } else if (Showing(pause)) {
        Resume();
    } else if (Showing(dailyReward)) {
        ClaimDailyReward();
    } else if (Showing(greeting)) {
        CloseGreetings();
    } else if (Showing(rateUs)) {
        CancelRateUs();
    } else if (Showing(settings)) {
        core::SetActive(settings, false);
    } else if (_isHome) {
        // Reached when none of the panels above is showing. The prompts open while _isHome is
        // still true, so testing it earlier would raise the quit panel over them instead of
        // closing them.
        ShowQuit();
    } else {
        Home();
    }
}

void GamePlayManager::OnDestroy() {
    core::Time::timeScale = 1;  // the next scene never inherits a frozen or slowed world
}

void GamePlayManager::OnApplicationFocus(bool focused) {
    // Back from the share sheet: the button works again.
    if (focused) isProcessing = false;
    // A level in play waits behind the pause panel while the player is away
    // (a call, another app); a decided level, or one under a video, goes on.
    if (!focused && Showing(playScreen) && !isPaused && !isGameOver && PopUp2::state == 0) Pause();
}

// ---- play, targets and arrows ----

void GamePlayManager::Play() {
    _isHome = false;
    core::SetActive(home, false);
    core::SetActive(playScreen, true);
    core::Time::timeScale = 1;
    if (KillEffectMaster::me) KillEffectMaster::me->ShowWaitingIntro();
}

void GamePlayManager::RegisterPlayer() {
    ++playerCount;
    // The total is the highest number standing at once and does not drop as targets fall: after
    // three register and one goes down, the text reads 1/3.
    if (maxTarget < playerCount) maxTarget = playerCount;
    UpdateTargetText();
}

void GamePlayManager::FinishPlayer() {
    --playerCount;
    ++currentScore;
    UpdateTargetText();
    // The level is won as soon as nobody stands, so every target that must fall has to be
    // registered before the last standing one goes down.
    if (playerCount == 0) CompleteNow();
}

void GamePlayManager::UseArrow() {
    // Where a replay of this shot starts.
    if (replay::Recorder* recorder = replay::Recorder::Current()) recorder->Mark();
    --arrowCount;
    // The last arrow may still hit, so the loss is not decided here. A final FinishPlayer within
    // the wait wins; otherwise Update runs it out and calls CheckEmptyArrows.
    if (arrowCount == 0) timerOver = kLastArrowWait;
    UpdateText();
}

void GamePlayManager::UpdateText() {
    if (arrowText) arrowText->SetText(std::to_string(arrowCount) + "/" + std::to_string(maxArrow));
}

void GamePlayManager::UpdateTargetText() {
    if (targetText)
        targetText->SetText(std::to_string(currentScore) + "/" + std::to_string(maxTarget));
}

// ---- the result, decided once ----

void GamePlayManager::CompleteNow() {
    // The first result stands: if the last target falls after a loss, the call ends here, with no
    // level counted and no coins paid.
    if (isGameOver) return;
    isGameOver = true;
    if (KillEffectMaster::me) KillEffectMaster::me->Kill(KillEffectMaster::kLevelComplete);
    core::SetActive(playScreen, false);
    // Counted at once, while the coins wait for SetFinish. CurrentLevel stays as it is, so the
    // next line records the win under the level just played, with the arrows used: 8 granted and 3
    // left make 5.
    LevelSelection::CompletedLevels = LevelSelection::CompletedLevels + 1;
    LevelStars::Win(LevelSelection::CurrentLevel, maxArrow - arrowCount);
    if (crackers) crackers->Play();
    if (AudioManager::me) AudioManager::me->Cracker();
    core::SetActive(particles, true);
    hasEvent = true;
    if (WinReplay::me && WinReplay::me->Due()) {
        // Only the replay's wait starts here. With waitForComplete running as well, the win panel
        // could open over the replay.
        waitForReplay = kReplayAftermath;
    } else {
        waitForComplete = kResultDelay;
    }
}

void GamePlayManager::ReplayEnded() {
    waitForComplete = kResultDelay;
}

void GamePlayManager::LostNow(LossCause cause) {
    if (isGameOver) return;
    isGameOver = true;
    const std::string why = cause == LossCause::CivilianShot     ? civilianShotMessage
                            : cause == LossCause::CivilianBitten ? civilianBittenMessage
                                                                 : std::string();
    auto* message = beforeMessage ? beforeMessage->GetComponent<ui::Text>() : nullptr;
    if (message && !why.empty()) message->SetLocalized(why);
    core::SetActive(playScreen, false);
    hasEvent = true;
    waitForLost = kResultDelay;
}

void GamePlayManager::CheckEmptyArrows() {
    // LostNow has the same test, but it would come too late here: the messages would already be
    // swapped and the out-of-arrows effect triggered for a level decided otherwise.
    if (isGameOver) return;
    core::SetActive(beforeMessage, false);
    core::SetActive(afterMessage, true);
    if (KillEffectMaster::me) KillEffectMaster::me->Kill(KillEffectMaster::kOutOfArrows);
    LostNow();
}

void GamePlayManager::SetFinish() {
    core::SetActive(levelComplete, true);
    // wait and tuneCount are set before the value changes; the video and daily payouts keep the
    // same order.
    CurrencyManager::wait = 2.5f;
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = CurrencyManager::Value + kWinCoins;
    // The text has to match the name under which Reflect lists the method.
    Invoke("SetTarget", 1);
    // CompletedLevels already includes this win, since CompleteNow raised it before the wait.
    if (LevelSelection::CompletedLevels == CharacterSelection::UnlockedByLevel())
        core::SetActive(hasNew, true);
}

void GamePlayManager::SetTarget() {
    if (addedCoins) addedCoins->SetTarget(kWinCoins);
}

void GamePlayManager::SetLost() {
    core::SetActive(levelFailed, true);
}

void GamePlayManager::AddCoins() {
    // The video may end after this scene is gone, so the callback holds a Ref and tests it before
    // use.
    if (AdManager::me)
        AdManager::me->ShowRewardVideo([self = core::Ref<GamePlayManager>(this)] {
            if (self) self->OnAddCoins();
        });
}

void GamePlayManager::OnAddCoins() {
    CurrencyManager::wait = 1.5f;
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = CurrencyManager::Value + kVideoCoins;
    // The counter is given the whole sum, 20 + 200 = 220, not just the addition.
    if (addedCoins) addedCoins->SetTarget(kWinCoins + kVideoCoins);
    // The offer is withdrawn once it has paid.
    core::SetActive(videoButton, false);
}

// ---- navigation ----

void GamePlayManager::LoadPlay() {
    core::SceneManager::LoadScene(GemsManager::Value == GemsManager::kMaxKeys ? "ChestScene"
                                                                              : "GamePlay");
}

void GamePlayManager::Home() {
    if (AdsServiceManager::instance) AdsServiceManager::instance->ShowInterstitial();
    LoadPlay();
}

void GamePlayManager::PlayAgain() {
    if (AdsServiceManager::instance) AdsServiceManager::instance->ShowInterstitial();
    // Read by the next Awake, which then calls Play itself. CompletedLevels decides what is
    // played: the same level after a loss, the next one after a win.
    _reDirect = true;
    Home();
}

void GamePlayManager::Back() {
    if (LevelSelection::CompletedLevels <= 0) return;
    // On level 6 with 5 completed the count drops to 4 and level 5 opens. Straight after winning
    // level 6 it drops from 6 to 5, so level 6 opens again.
    LevelSelection::CompletedLevels = LevelSelection::CompletedLevels - 1;
    PlayAgain();
}

void GamePlayManager::Skip() {
    // Only requests the video; the level count moves in OnCompleteVideo.
    if (AdsServiceManager::instance) AdsServiceManager::instance->ShowReweardedVideo();
}

void GamePlayManager::OnCompleteVideo() {
    // Keeps the count from passing the last level. Below that, 7 completed become 8 and the reload
    // opens level 9.
    if (LevelSelection::CompletedLevels >= GameData::Me().MaxLevels) return;
    LevelSelection::CompletedLevels = LevelSelection::CompletedLevels + 1;
    PlayAgain();
}

void GamePlayManager::ShowShop() {
    core::SceneManager::LoadScene("Avatar");
}
void GamePlayManager::ShowLeaderBoard() {
    core::SceneManager::LoadScene("LeaderBoard");
}
void GamePlayManager::ShowQuit() {
    core::SetActive(quit, true);
}
void GamePlayManager::HideQuit() {
    core::SetActive(quit, false);
}

void GamePlayManager::Exit() {
    if (core::Engine* engine = core::Engine::Current()) engine->Quit();
}

void GamePlayManager::ShowGreetings() {
    core::SetActive(greeting, true);
}

void GamePlayManager::CloseGreetings() {
    core::SetActive(greeting, false);
    // A reload is needed because this manager still holds the level number from above the last
    // level.
    core::SceneManager::LoadScene("GamePlay");
}

void GamePlayManager::Pause() {
    isPaused = true;
    if (BackGroundMusic::me) BackGroundMusic::me->Stop();
    core::SetActive(playScreen, false);
    // Taken before the scale is set to 0. A second Pause without a Resume between would store 0
    // and leave the world frozen afterwards, which is why OnApplicationFocus tests isPaused first.
    previousTimeScale = core::Time::timeScale;
    // A pause stops the world: routes, bites, fuses and the out-of-arrows wait
    // all run on scaled time, and the panel's motion on unscaled time.
    core::Time::timeScale = 0;
    core::SetActive(pause, true);
}

void GamePlayManager::Resume() {
    if (AdsServiceManager::instance) AdsServiceManager::instance->ShowInterstitial();
    // Has to be cleared along with restoring the scale, as LateUpdate freezes any other scale
    // while it is set. The restored scale may be a slow motion below 1.
    isPaused = false;
    core::Time::timeScale = previousTimeScale;
    if (BackGroundMusic::me) BackGroundMusic::me->Play();
    core::SetActive(playScreen, true);
    core::SetActive(pause, false);
}

// ---- the home screen's prompts ----

void GamePlayManager::CheckDaily() {
    // Checked at most once per manager, whether the call comes from Awake or from CancelRateUs.
    if (!mustCheckDaily) return;
    mustCheckDaily = false;
    InitDaily();
    if (core::PreferencesStore::GetInt("HasDailyReward", 0) == 1) OpenDailyReward();
}

void GamePlayManager::InitDaily() {
    // A missing entry reads as 0, which is below any packed day, so a reward is due on the very
    // first run.
    const int last = core::PreferencesStore::GetInt("LastDay", 0);
    const int today = Today();
    core::PreferencesStore::SetInt("LastDay", today);
    // Due on the first load of each new day; it waits, without piling up, until claimed.
    if (last < today) core::PreferencesStore::SetInt("HasDailyReward", 1);
}

void GamePlayManager::OpenDailyReward() {
    const int active = core::PreferencesStore::GetInt("ActiveDay", 1);
    auto tileImage = [&](int day, int state) {
        // A day without a tile, or a state without an image, is passed over and keeps the look it
        // has in the scene.
        if (day < 1 || day > static_cast<int>(dailyItems.size()) || !dailyItems[day - 1]) return;
        if (state >= static_cast<int>(itemStates.size())) return;
        if (auto* image = dailyItems[day - 1]->GetComponent<ui::Image>())
            image->sprite = itemStates[state];
    };
    // With day 3 active, days 1 and 2 get the tick and the claimed image, day 3 gets today's
    // image, and days 4 to 7 the image for days to come.
    for (int day = 1; day < active; ++day) {
        if (day <= static_cast<int>(dailyItems.size()) && dailyItems[day - 1] &&
            dailyItems[day - 1]->childCount() > 1)
            dailyItems[day - 1]->GetChild(1)->gameObject().SetActive(true);
        tileImage(day, 0);
    }
    tileImage(active, 1);
    for (int day = active + 1; day <= kDaysInCycle; ++day) tileImage(day, 2);
    core::SetActive(dailyReward, true);
}

void GamePlayManager::ClaimDailyReward() {
    CloseDailyReward();
    if (AudioManager::me) AudioManager::me->Coin();
    const auto* wallet = core::GameObject::FindObjectOfType<CurrencyManager>();
    if (claimButton && wallet)
        ShowCoinAdded::Show(claimButton->position(), wallet->transform().position());
    CurrencyManager::wait = 0.5f;
    CurrencyManager::tuneCount = 3;
    core::PreferencesStore::SetInt("HasDailyReward", 0);
    const int active = core::PreferencesStore::GetInt("ActiveDay", 1);
    // Days count from 1 and the list from 0, so day 3 pays entry 2. A day without an entry pays
    // nothing, yet the cycle still moves on below.
    if (active >= 1 && active <= static_cast<int>(dailyRewardAmount.size())) {
        CurrencyManager::Value = CurrencyManager::Value + dailyRewardAmount[active - 1];
    } else {
        core::LogError(gameObject().name,
                       ": GamePlayManager.dailyRewardAmount has no amount for day ", active);
    }
    // Day 7 leads back to day 1. The step comes with a claim, not with the calendar, so days away
    // do not lose the player's place.
    core::PreferencesStore::SetInt("ActiveDay", active >= kDaysInCycle ? 1 : active + 1);
}

void GamePlayManager::CloseDailyReward() {
    core::SetActive(dailyReward, false);
}

void GamePlayManager::ShowRateUs() {
    // Rate sets this to true before closing through CancelRateUs, which can then tell a rating
    // from a refusal.
    hasRate = false;
    core::SetActive(rateUs, true);
}

void GamePlayManager::Rate() {
    hasRate = true;
    core::PreferencesStore::SetInt("Rated", 1);
    device::Application::OpenURL(device::Application::storeDetailsAddress() +
                                 device::Application::identifier());
    CancelRateUs();
}

void GamePlayManager::CancelRateUs() {
    if (!hasRate) {
        // Declined: ask again five completed levels from now.
        core::PreferencesStore::SetInt("Rated", 0);
        // Refused at 12 completed levels, the prompt is due again from 17.
        core::PreferencesStore::SetInt("Target", LevelSelection::CompletedLevels + 5);
    }
    core::SetActive(rateUs, false);
    // Awake showed this prompt in place of the daily check, so the check follows now.
    CheckDaily();
}

void GamePlayManager::Share() {
    if (isProcessing) return;
    const std::string text = core::Strings::Format(
        "share.text",
        {device::Application::storeDetailsAddress() + device::Application::identifier()});
    // Stays set until OnApplicationFocus reports the focus back, so a second tap does not open
    // another sheet.
    isProcessing = true;
    device::Application::ShareText(device::Application::productName(), text,
                                   core::Strings::Get("share.chooser"));
}

ARCHERY_CLASS(GamePlayManager);
