/*
 * Plays the skin and bow selection screen with taps and the back key, then checks what shows, what
 * is selected and what was paid. Each test begins with Open, which seeds the preferences, starts
 * the engine and loads the scene that the later taps act on. Results are read from the objects on
 * the canvas, from the static selection and currency values and, for purchases, from the stored
 * preferences. Tests that tap a bow open the bows tab first.
 */
#include <gtest/gtest.h>

#include "economy/Economy.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/skins/SkinsScreen.h"

namespace {
// An unset key reads as 0, so a check against 0 passes both for a key never written and for a
// stored 0.
int Pref(const std::string& key) {
    return core::PreferencesStore::GetInt(key, 0);
}
// Where a tile's centre is on the screen, across.
float ScreenX(const std::string& path) {
    // Corners 0 and 2 are diagonal opposites, so the mean of their x is the middle: 100 and 300
    // give 200.
    core::Vector3 corners[4];
    SkinsScreen::Find(path)->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
    return (corners[0].x + corners[2].x) / 2;
}
}  // namespace

TEST_F(SkinsScreen, FirstLaunchSelectsTheFirstSkinAndBowAndLocksTheRest) {
    Open();
    EXPECT_EQ(CharacterSelection::selected, 0);
    EXPECT_EQ(BallSelection::selected, 0);
    EXPECT_TRUE(Showing(SkinTile(0) + "/Check"));
    EXPECT_FALSE(Showing(SkinTile(0) + "/Lock"));
    // Both tables are indexed by skin number. Entry 0 only fills the slot of the free first skin,
    // and the loop starts at 1.
    const int price[] = {0, 200, 250, 300, 350, 400, 450, 500, 550, 600};
    const int level[] = {0, 11, 31, 51, 81, 121, 141, 161, 181, 191};
    for (int i = 1; i < 10; ++i) {
        SCOPED_TRACE("skin " + std::to_string(i));
        EXPECT_FALSE(Showing(SkinTile(i) + "/Check"));
        EXPECT_TRUE(Showing(SkinTile(i) + "/Lock"));
        EXPECT_EQ(TextOf(SkinTile(i) + "/Lock/Price"), std::to_string(price[i]));
        EXPECT_EQ(TextOf(SkinTile(i) + "/Lock/Level"), std::to_string(level[i]));
    }
    // The bows tab has not been tapped here, so the bow checks read each mark's own active flag
    // instead of asking whether it shows on screen.
    EXPECT_TRUE(Find(BowTile(0) + "/Check")->activeSelf());
    EXPECT_FALSE(Find(BowTile(0) + "/Lock")->activeSelf());
    const int bowPrice[] = {0,   100, 150, 200, 250, 300, 350, 400, 450,
                            500, 550, 580, 590, 600, 620, 650, 670, 700};
    for (int i = 1; i < 18; ++i) {
        SCOPED_TRACE("bow " + std::to_string(i));
        EXPECT_FALSE(Find(BowTile(i) + "/Check")->activeSelf());
        EXPECT_TRUE(Find(BowTile(i) + "/Lock")->activeSelf());
        EXPECT_EQ(TextOf(BowTile(i) + "/Lock/Price"), std::to_string(bowPrice[i]));
    }
}

TEST_F(SkinsScreen, TappingTheSelectedSkinOrBowGoesBackToTheFirst) {
    // Ten completed levels free skin 1 and the stored flag frees bow 3, so the taps below select
    // at once instead of opening a purchase panel.
    Open({"CompletedLevels=10", "UnlockedBall3=1"});
    ASSERT_TRUE(Tap(SkinTile(1)));
    EXPECT_EQ(CharacterSelection::selected, 1);
    EXPECT_TRUE(Showing(SkinTile(1) + "/Check"));
    EXPECT_FALSE(Showing(SkinTile(0) + "/Check"));
    // The same tap means something else now: skin 1 is already selected, so the selection falls
    // back to skin 0.
    ASSERT_TRUE(Tap(SkinTile(1)));
    EXPECT_EQ(CharacterSelection::selected, 0);
    EXPECT_TRUE(Showing(SkinTile(0) + "/Check"));
    EXPECT_FALSE(Showing(SkinTile(1) + "/Check"));

    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    ASSERT_TRUE(Tap(BowTile(3)));
    EXPECT_EQ(BallSelection::selected, 3);
    ASSERT_TRUE(Tap(BowTile(3)));
    EXPECT_EQ(BallSelection::selected, 0);
    EXPECT_TRUE(Showing(BowTile(0) + "/Check"));
    EXPECT_FALSE(Showing(BowTile(3) + "/Check"));
}

TEST_F(SkinsScreen, TooFewCoinsForASkinOpenTheCoinsPanelAndShakeTheVideoButton) {
    // Both ways to skin 1 are just shut: 150 coins are under its price of 200, and 9 completed
    // levels are one short of 10.
    Open({"Currency=150", "CompletedLevels=9"});
    core::GameObject* video = Find("Canvas/VideoButton");
    // Taken before the tap, since the cue it starts moves the button away from this place.
    const core::Vector3 rest = video->transform().localPosition();
    ASSERT_TRUE(Tap(SkinTile(1)));
    EXPECT_TRUE(Showing("Canvas/SkinInfo"));
    EXPECT_FALSE(Showing("Canvas/SkinConfirm"));
    EXPECT_EQ(CharacterSelection::selected, 0);
    Frames(3);
    EXPECT_NE(video->transform().localPosition().x, rest.x) << "the attention cue runs";
    ASSERT_TRUE(Tap("Canvas/SkinInfo/Panel/OkButton"));
    EXPECT_FALSE(Showing("Canvas/SkinInfo"));
    EXPECT_EQ(CurrencyManager::Value, 150);
}

TEST_F(SkinsScreen, BuyingASkinChargesItsPriceSelectsItAndKeepsItUnlocked) {
    // Exactly the price of skin 1, so this also proves that a balance equal to the price is enough
    // and leaves 0.
    Open({"Currency=200"});
    ASSERT_TRUE(Tap(SkinTile(1)));
    ASSERT_TRUE(Showing("Canvas/SkinConfirm"));
    EXPECT_EQ(TextOf("Canvas/SkinConfirm/Panel/Price"), "200");
    // The price is drawn by two labels, and both have to carry the same number.
    EXPECT_EQ(TextOf("Canvas/SkinConfirm/Panel/PriceShadow"), "200");
    ASSERT_TRUE(Tap("Canvas/SkinConfirm/Panel/YesButton"));
    EXPECT_EQ(CurrencyManager::Value, 0);
    EXPECT_EQ(CharacterSelection::selected, 1);
    EXPECT_EQ(Pref("HasAcquired1"), 1);
    EXPECT_FALSE(Showing("Canvas/SkinConfirm"));
    EXPECT_FALSE(Showing(SkinTile(1) + "/Lock"));

    // The restart drops the cached values and loads the scene again, so the purchase and the
    // selection must come back from the stored preferences.
    Restart();
    EXPECT_EQ(CharacterSelection::selected, 1);
    EXPECT_FALSE(Showing(SkinTile(1) + "/Lock"));
    EXPECT_TRUE(Showing(SkinTile(1) + "/Check"));
    EXPECT_TRUE(Showing(SkinTile(2) + "/Lock"));
}

TEST_F(SkinsScreen, BuyingABowChargesItsPriceAndSelectsIt) {
    // Bow 4 costs 250, which leaves 10 coins: too few for bow 5 at 300, so the last tap must bring
    // up the info panel and keep bow 4 selected.
    Open({"Currency=260"});
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    ASSERT_TRUE(Tap(BowTile(4)));
    ASSERT_TRUE(Showing("Canvas/BowConfirm"));
    EXPECT_EQ(TextOf("Canvas/BowConfirm/Panel/Price"), "250");
    ASSERT_TRUE(Tap("Canvas/BowConfirm/Panel/YesButton"));
    EXPECT_EQ(CurrencyManager::Value, 10);
    EXPECT_EQ(BallSelection::selected, 4);
    EXPECT_EQ(Pref("UnlockedBall4"), 1);
    EXPECT_FALSE(Showing(BowTile(4) + "/Lock"));
    EXPECT_TRUE(Showing(BowTile(4) + "/Check"));
    // Now short of coins for the next one.
    ASSERT_TRUE(Tap(BowTile(5)));
    EXPECT_TRUE(Showing("Canvas/BowInfo"));
    EXPECT_EQ(BallSelection::selected, 4);
}

TEST_F(SkinsScreen, TenCompletedLevelsUnlockTheSecondSkinForFree) {
    // With no coins, only the level count can open a skin. Ten levels done opens skin 1, whose
    // lock reads 11, but not skin 2, whose lock reads 31.
    Open({"Currency=0", "CompletedLevels=10"});
    EXPECT_FALSE(Showing(SkinTile(1) + "/Lock"));
    EXPECT_TRUE(Showing(SkinTile(2) + "/Lock"));
    ASSERT_TRUE(Tap(SkinTile(1)));
    EXPECT_EQ(CharacterSelection::selected, 1);
    EXPECT_FALSE(Showing("Canvas/SkinInfo"));
    EXPECT_EQ(CurrencyManager::Value, 0);
}

TEST_F(SkinsScreen, UnlockAllFreesEverySkinButNoBow) {
    Open({"Currency=0", "UnlockAll=1"});
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Showing(SkinTile(i) + "/Lock")) << "skin " << i;
    ASSERT_TRUE(Tap(SkinTile(9)));
    EXPECT_EQ(CharacterSelection::selected, 9);
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    // Bow 0 is left out because it has no lock even on a first launch.
    for (int i = 1; i < 18; ++i)
        EXPECT_TRUE(Find(BowTile(i) + "/Lock")->activeSelf()) << "bow " << i;
    ASSERT_TRUE(Tap(BowTile(1)));
    EXPECT_TRUE(Showing("Canvas/BowInfo"));
    EXPECT_EQ(BallSelection::selected, 0);
}

TEST_F(SkinsScreen, TheBackKeyClosesAPurchasePanelWithoutChargingThenLeaves) {
    // Enough for skin 2 at 250 or bow 2 at 150, so each tap reaches the confirm panel rather than
    // the info panel.
    Open({"Currency=500"});
    ASSERT_TRUE(Tap(SkinTile(2)));
    ASSERT_TRUE(Showing("Canvas/SkinConfirm"));
    PressBack();
    EXPECT_FALSE(Showing("Canvas/SkinConfirm"));
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    ASSERT_TRUE(Tap(BowTile(2)));
    ASSERT_TRUE(Showing("Canvas/BowConfirm"));
    PressBack();
    EXPECT_FALSE(Showing("Canvas/BowConfirm"));
    EXPECT_EQ(CurrencyManager::Value, 500);
    EXPECT_EQ(CharacterSelection::selected, 0);
    EXPECT_EQ(BallSelection::selected, 0);
    EXPECT_EQ(Pref("HasAcquired2"), 0);
    EXPECT_EQ(Pref("UnlockedBall2"), 0);
    // Two back presses so far have each closed a panel and left the scene alone.
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "Avatar");

    // With no panel open, the same key now leaves for the play scene.
    PressBack();
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "GamePlay");
}

TEST_F(SkinsScreen, TheVideoPaysAHundredCoinsAndRestsTheButtonForTwoSeconds) {
    Open({"Currency=40"});
    auto* button = Find("Canvas/VideoButton")->GetComponent<ui::Button>();
    ASSERT_TRUE(Tap("Canvas/VideoButton"));
    EXPECT_EQ(CurrencyManager::Value, 140);
    EXPECT_FALSE(button->interactable);
    auto* flight = Find("Canvas/CoinFlight")->GetComponent<ShowCoinAdded>();
    EXPECT_TRUE(flight->playing());
    EXPECT_EQ(flight->endPoint(), Find("Canvas/TopBar/Coins/CoinIcon")->transform().position());
    // Still inside the two seconds of rest; the 0.3 seconds further down bring the total to 2.1,
    // just past them.
    RunFor(1.8f);
    EXPECT_FALSE(button->interactable);
    // Tap must succeed even on the resting button, so the unchanged balance is what shows that
    // nothing was paid. This tap must not start the rest anew either, or the button would still be
    // off at 2.1 seconds.
    ASSERT_TRUE(Tap("Canvas/VideoButton"));
    EXPECT_EQ(CurrencyManager::Value, 140) << "a resting button pays nothing";
    RunFor(0.3f);
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(Tap("Canvas/VideoButton"));
    EXPECT_EQ(CurrencyManager::Value, 240);
}

// One selected bow and the page it should open. With two pages just one arrow works at a time, so
// the state of the next arrow is taken as the opposite of previousWorks.
struct PageCase {
    int bow;
    const char* page;
    bool previousWorks;
};

class BowPages : public SkinsScreen, public ::testing::WithParamInterface<PageCase> {};

TEST_P(BowPages, TheBowViewOpensOnThePageOfTheSelectedBow) {
    const PageCase c = GetParam();
    Open({"SelectedBall=" + std::to_string(c.bow)});
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    // Gives the page animation time to settle before its state and the arrows are read.
    RunFor(0.5f);
    auto* pages = Find("Canvas/Bows/Pages")->GetComponent<anim::Animator>();
    EXPECT_EQ(pages->currentState(), c.page);
    auto* previous = Find("Canvas/Bows/Previous");
    auto* next = Find("Canvas/Bows/Next");
    EXPECT_EQ(previous->GetComponent<ui::Button>()->interactable, c.previousWorks);
    EXPECT_EQ(next->GetComponent<ui::Button>()->interactable, !c.previousWorks);
    EXPECT_FLOAT_EQ(previous->GetComponent<ui::Image>()->color.a, c.previousWorks ? 1.0f : 0.3f);
    EXPECT_FLOAT_EQ(next->GetComponent<ui::Image>()->color.a, c.previousWorks ? 0.3f : 1.0f);
    EXPECT_TRUE(Showing(BowTile(c.bow) + "/Check"));
    // The selected bow's tile is on screen: tapping it goes back to bow 0.
    ASSERT_TRUE(Tap(BowTile(c.bow)));
    EXPECT_EQ(BallSelection::selected, 0);
}

// One bow from each page, nine bows to a page: 12 / 9 + 1 is page 2 and 3 / 9 + 1 is page 1.
INSTANTIATE_TEST_SUITE_P(SkinsScreen, BowPages,
                         ::testing::Values(PageCase{12, "Page2", true},
                                           PageCase{3, "Page1", false}));

TEST_F(SkinsScreen, ThePageArrowsTurnThePages) {
    Open();
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    ASSERT_TRUE(Tap("Canvas/Bows/Next"));
    RunFor(0.5f);
    EXPECT_EQ(Find("Canvas/Bows/Pages")->GetComponent<anim::Animator>()->currentState(), "Page2");
    EXPECT_LT(ScreenX(BowTile(3)), 0) << "the first page has slid off the screen";
    // Bow 12 sits on page 2, so its centre must now lie between the two screen edges.
    EXPECT_GT(ScreenX(BowTile(12)), 0);
    EXPECT_LT(ScreenX(BowTile(12)), static_cast<float>(core::Screen::width));
    ASSERT_TRUE(Tap("Canvas/Bows/Previous"));
    RunFor(0.5f);
    EXPECT_EQ(Find("Canvas/Bows/Pages")->GetComponent<anim::Animator>()->currentState(), "Page1");
    ASSERT_TRUE(Tap("Canvas/Tabs/SkinsTab"));
    EXPECT_TRUE(Showing("Canvas/Skins"));
    EXPECT_FALSE(Showing("Canvas/Bows"));
}
