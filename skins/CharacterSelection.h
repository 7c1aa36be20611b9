#pragma once
// The skin and bow selection screen ("Avatar"): ten skins unlocked by
// completed levels, by coins or by finishing the game; eighteen bows unlocked
// by coins only; a video that pays coins. Its buttons call the operations
// below. The statics are what the rest of the game reads: the selected skin,
// and whether completed levels have unlocked a skin the player was not shown.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skins/BallSelection.h"

class Attansion;
class DirectionAttansion;
class TapOnClick;

class CharacterSelection : public core::Component {
    struct Selected;

public:
    // The selected skin index; only the selection screen changes it.
    using SelectedProperty = core::OwnedStaticProperty<int, Selected, CharacterSelection>;
    static SelectedProperty selected;

    // A skin unlocked by completed levels waits to be shown on this screen.
    static bool HasUnlocked();
    // The completed-level count that unlocked the newest skin not yet shown; 0 when none.
    static int UnlockedByLevel();

    static constexpr int kSkinCount = 10;
    static constexpr int kBowCount = BallSelection::kBowCount;
    // Completed levels that unlock each skin, and each skin's price in coins.
    static constexpr std::array<int32_t, kSkinCount> required{0,   10,  30,  50,  80,
                                                              120, 140, 160, 180, 190};
    static constexpr std::array<int32_t, kSkinCount> requiredCoinsCharacter{
        0, 200, 250, 300, 350, 400, 450, 500, 550, 600};
    // Each bow's price in coins.
    static constexpr std::array<int32_t, kBowCount> requiredCoinsBalls{
        0, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 580, 590, 600, 620, 650, 670, 700};

    // ---- bound to the screen's buttons ----
    void SetIndex(int i);  // a skin tile: select it, or offer it for coins
    void SetMe(int i);     // a bow tile
    void ShowBall();       // switch to the bows, on the page of the selected one
    void HideBall();       // switch to the skins
    void NextBall();       // the second page of bows
    void PreviousBall();   // the first page of bows
    void Yes();            // buy the offered skin
    void No();
    void OK();                 // close "not enough coins" for a skin
    void UnlockBallConfirm();  // buy the offered bow
    void UnlockBallCancel();
    void OkInfoBall();  // close "not enough coins" for a bow
    void WatchVideoAddCoins();
    void GoHome();

    // ---- designer-set, and the screen's state ----
    int32_t selectedCharacter = 0;  // the skin tapped last
    int32_t completedLevels = 0;
    bool allUnlocked = false;
    int32_t selectedBall = 0;  // the bow tapped last
    core::Ref<core::GameObject> skinCollection, bowCollection;
    core::Ref<core::GameObject> skinInfo, skinConfirm, bowInfo, bowConfirm;
    core::Ref<anim::Animator> ballAnim;  // triggers "1" and "2": the two pages of bows
    core::Ref<ui::Image> preBallImg, nxtBallImg;
    core::Ref<ui::Button> preBallBtn, nxtBallBtn;
    std::vector<core::Ref<ui::Text>> bawMessage;  // the bow price on the purchase panel
    // Per bow: a lock whose second child is the price label, and a check mark.
    std::vector<core::Ref<core::GameObject>> lockImg, checkImg;
    // Per skin: a lock whose second child is the price label and third the level label, and a check
    // mark.
    std::vector<core::Ref<core::GameObject>> allLockCharacter, allCheckCharacter;
    int32_t currIndex = 0;  // 1 once the bow view opened on its second page
    core::Ref<DirectionAttansion> preDir, nxtDir;
    core::Ref<TapOnClick> preTap, nxtTap;
    float vidTimer = 0;                       // seconds until the video button works again
    core::Ref<core::Transform> origin, dest;  // the coin flight after a video
    core::Ref<ui::Button> btn;                // the video button
    core::Ref<Attansion> videoBtn;
    std::vector<core::Ref<ui::Text>> skinMessage;  // the skin price on the purchase panel

    static void Reflect(core::ClassBuilder<CharacterSelection>& c);

    void Start() override;
    void Update() override;

private:
    // How many of the first five skins the completed levels have unlocked (1 to 5).
    static int CountUnlocked();
    // A bought newest skin, or every skin unlocked, leaves nothing to announce.
    static bool NothingToAnnounce();

    // The skins or the bows, for the one buy flow of both.
    struct Shelf;
    static const Shelf kSkins, kBows;
    // Not free: neither item 0, nor unlocked by levels where those unlock, nor bought.
    bool Locked(const Shelf& shelf, int i) const;
    // A tile tapped: select it, or offer it for coins (or say the wallet holds too few).
    void Tap(const Shelf& shelf, int i);
    // The offer taken: pay, unlock and select.
    void Buy(const Shelf& shelf);

    void ShowLocks();
    void OnCompleteVideo();
    // The first open panel closes; false when none was open.
    bool CloseTopPanel();
    void ShowPage(bool second);
    static bool IsShown(const core::Ref<core::GameObject>& object);
    // Writes a number into the text label of one child of a lock.
    static void ShowNumber(const core::Ref<core::GameObject>& lock, int child, int value);
    bool ValidTile(int i, int count, const std::vector<core::Ref<core::GameObject>>& checks,
                   const char* what) const;

    struct Selected {
        static int Get() { return _selected.Get(); }
        static void Set(int skin) { _selected = skin; }
    };
    static inline core::Persisted<int> _selected{"SelectedCharacter", 0};
    static inline int32_t unlocked = 0;
};
