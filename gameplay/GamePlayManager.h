#pragma once
// Runs one level of the "GamePlay" scene, which is both the home screen and
// the level: it opens frozen on the home screen, Play starts time. It grants
// the arrows, counts targets and arrows down, decides the result once, shows
// the result panels, pays the win and handles pause, the back key, replay,
// skip-by-video and the way to the other scenes. Every visit to the scene is
// a fresh manager; what outlives a reload is in the statics and the
// preferences. The home screen's prompts (daily reward, rate prompt) live here
// too.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class AnimateCurrency;

class GamePlayManager : public core::Component {
public:
    // ---- shared with the whole game ----
    static inline core::Ref<GamePlayManager> me;
    // Play has really begun (the first touch finished raising the bow); cleared at every creation.
    static inline bool started = false;
    static inline int arrowCount = 0;  // arrows left in this level
    static inline bool isPaused = false;
    // The home screen shows over a frozen world (until Play).
    static bool OnHomeScreen() { return _isHome; }

    // ---- operations (buttons and other parts of the game call these) ----
    void Play();
    void RegisterPlayer();  // one more standing target
    void FinishPlayer();    // one target down; the last one wins
    // What lost the level; the loss panel's first message names it.
    enum class LossCause { Unstated, CivilianShot, CivilianBitten };
    void LostNow(LossCause cause = LossCause::Unstated);
    void CompleteNow();
    void UseArrow();
    void UpdateText();  // the arrow counter
    // The winning shot's replay is over (played or skipped): the win panel follows.
    void ReplayEnded();
    void Pause();
    void Resume();
    void Home();
    void PlayAgain();  // reload straight into play
    void Back();       // replay the previous level
    void Skip();       // a rewarded video skips the level
    void OnCompleteVideo();
    void AddCoins();  // a rewarded video pays 200 more after a win
    void ShowShop();
    void ShowLeaderBoard();
    void ShowQuit();
    void HideQuit();
    void Exit();
    void ShowGreetings();
    void CloseGreetings();
    // The home screen's prompts.
    void CheckDaily();
    void OpenDailyReward();
    void ClaimDailyReward();
    void CloseDailyReward();
    void ShowRateUs();
    void Rate();  // opens the store page; the prompt never returns
    void CancelRateUs();
    void Share();  // the share sheet with a link to the store page, one at a time

    // Loads the chest first while three keys are held, else "GamePlay".
    static void LoadPlay();

    // ---- designer-set references ----
    std::vector<int> dailyRewardAmount;                  // coins of day 1 to 7
    std::vector<core::Ref<core::Transform>> dailyItems;  // the seven day tiles; child 1 is the tick
    std::vector<ui::SpriteRef> itemStates;               // tile images: claimed, today, to come
    std::vector<core::Ref<core::GameObject>> needToEnable;      // shown 0.5 s after a result panel
    std::vector<core::Ref<core::GameObject>> notificationIcon;  // shop badges
    core::Ref<ui::Text> levelDisplay;
    core::Ref<ui::Text> worldDisplay;    // the name of the level's world (its stage writes it)
    core::Ref<core::GameObject> hasNew;  // new-skin marker on the win panel
    core::Ref<render::ParticleSystem> crackers;  // played on a win
    core::Ref<core::GameObject> home;
    core::Ref<core::GameObject> settings;
    core::Ref<core::GameObject> skipButton;
    core::Ref<ui::Text> arrowText;
    core::Ref<ui::Text> targetText;
    core::Ref<core::GameObject> beforeMessage, afterMessage;  // the loss panel's two messages
    // The first message's text for a civilian shot down and for one bitten;
    // any other loss keeps the scene's text.
    std::string civilianShotMessage, civilianBittenMessage;
    core::Ref<core::GameObject> videoButton;
    core::Ref<core::Transform> claimButton;
    core::Ref<AnimateCurrency> addedCoins;
    core::Ref<core::GameObject> particles;
    core::Ref<core::GameObject> levelComplete;
    core::Ref<core::GameObject> levelFailed;
    core::Ref<core::GameObject> pause;
    core::Ref<core::GameObject> dailyReward;
    core::Ref<core::GameObject> rateUs;
    core::Ref<core::GameObject> quit;
    core::Ref<core::GameObject> greeting;
    core::Ref<core::GameObject> playScreen;  // the in-play overlay

    // ---- run time ----
    float timerOver = 0;  // seconds before an empty quiver loses; impact sounds re-arm it
    bool isGameOver = false;

    static void Reflect(core::ClassBuilder<GamePlayManager>& c);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void UpdateTargetText();
    void CheckEmptyArrows();
    void SetFinish();
    void SetTarget();
    void SetLost();
    void OnAddCoins();
    static void InitDaily();
    // The first match of the home screen's back-key order acts.
    void HandleBackKey();

    int maxArrow = 0;
    int maxTarget = 0;
    int currentScore = 0;
    bool hasRate = false;
    bool mustCheckDaily = false;
    bool isProcessing = false;  // a share sheet is up; focus coming back ends it
    float previousTimeScale = 1;
    // Seconds of the won world going on before its replay; 0 = not running.
    float waitForReplay = 0;
    float waitForComplete = 0;
    float waitForLost = 0;
    float enableTimer = 0;
    bool hasEvent = false;
    int playerCount = 0;

    static inline bool _gameStart = false;
    static inline bool _isHome = false;
    static inline bool _reDirect = false;
    // A new engine run is a new start of the application.
    static const bool runStaticsReset_;
};
