// The coin wallet and its counters: persisted values, the total gained, the
// shared hold and sound credits, three-step rolls with a pulse, and the
// win panel's count-up label.
#include <gtest/gtest.h>

#include "tests/economy/EconomyScenes.h"

using economy_tests::CounterNode;
using economy_tests::EconomyGame;
using economy_tests::Heard;

namespace {

std::string Shown(const std::string& path) {
    return GamePlayFixture::TextOf(path);
}

float ScaleOf(const std::string& path) {
    return GamePlayFixture::Find(path)->transform().localScale().x;
}

// Runs frames for `seconds` and lists every new text the label shows.
std::vector<std::string> Watch(EconomyGame& game, const std::string& path, float seconds) {
    // The first entry is the text before a frame has run, so a label that does not change gives a
    // list of one. In back-to-back calls the last text of one list is also the first of the next.
    std::vector<std::string> seen{Shown(path)};
    for (float t = 0; t < seconds; t += 1.0f / 60) {
        game.game().Frames(1);
        if (Shown(path) != seen.back()) seen.push_back(Shown(path));
    }
    return seen;
}

}  // namespace

TEST(Wallet, FirstLaunchThenPayingAndGaining) {
    EconomyGame game;
    game.Open({CounterNode("Coins", true)});
    EXPECT_EQ(CurrencyManager::Value, 100);
    EXPECT_EQ(CurrencyManager::MaxValue, 100);
    EXPECT_EQ(Shown("Canvas/Coins"), "100");

    // Paying 50 takes 100 to 50 and leaves the total alone; gaining 20 then makes 70 and a total
    // of 120. The total therefore adds up gains and is not the highest balance, which stayed at
    // 100.
    CurrencyManager::Value = CurrencyManager::Value - 50;
    EXPECT_EQ(CurrencyManager::Value, 50);
    EXPECT_EQ(CurrencyManager::MaxValue, 100) << "paying is not gaining";
    CurrencyManager::Value = CurrencyManager::Value + 20;
    EXPECT_EQ(CurrencyManager::Value, 70);
    EXPECT_EQ(CurrencyManager::MaxValue, 120);
    EXPECT_EQ(core::PreferencesStore::GetInt("Currency", 0), 70);
    EXPECT_EQ(core::PreferencesStore::GetInt("MaxCurrency", 0), 120);
}

TEST(Wallet, SoundCreditsAreSharedAmongTheCounters) {
    EconomyGame game;
    // Three counters that roll and one that does not share three credits. If the credits belonged
    // to a counter instead of the wallet, more than three sounds would be heard.
    game.Open({CounterNode("A", true), CounterNode("B", true), CounterNode("C", true),
               CounterNode("D", false)});
    const int before = Heard("coin");
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = CurrencyManager::Value + 60;
    game.game().RunFor(1);
    EXPECT_EQ(Heard("coin") - before, 3) << "one per credit, none from the set itself";
    EXPECT_EQ(CurrencyManager::tuneCount, 0);

    CurrencyManager::Value = CurrencyManager::Value + 10;  // no credits: the set plays its own
    // Checked without running a frame: the sound of a set without credits is played within the
    // set.
    EXPECT_EQ(Heard("coin") - before, 4);
    CurrencyManager::mute = true;
    // The mute silences this one set and is then cleared, so it has to be set again before another
    // silent change.
    CurrencyManager::Value = CurrencyManager::Value + 10;
    EXPECT_EQ(Heard("coin") - before, 4);
    EXPECT_FALSE(CurrencyManager::mute) << "cleared by the set";
}

TEST(Wallet, TheHoldKeepsTheOldValueThenTheCounterRollsInThreePulsingSteps) {
    EconomyGame game;
    game.Open({CounterNode("Coins", true)});
    CurrencyManager::wait = 2.5f;
    CurrencyManager::tuneCount = 3;
    CurrencyManager::Value = 160;

    // The hold is 2.5 s, yet the old value must still stand after 2.65 s. The first step falls in
    // the next 0.1 s, so the usual pause before a step is counted after the hold.
    EXPECT_EQ(Watch(game, "Canvas/Coins", 2.65f), std::vector<std::string>{"100"});
    EXPECT_EQ(Watch(game, "Canvas/Coins", 0.1f), (std::vector<std::string>{"100", "120"}));
    EXPECT_GT(ScaleOf("Canvas/Coins"), 1) << "each step pulses";
    // The roll from 100 to 160 goes a third of the way to 120, then a third of the remaining 40 to
    // 133 in whole coins, and the last step lands on the target.
    EXPECT_EQ(Watch(game, "Canvas/Coins", 0.6f), (std::vector<std::string>{"120", "133", "160"}));
    game.game().RunFor(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Coins"), 1);
}

TEST(Wallet, ACounterThatDoesNotAnimateShowsEveryChangeAtOnceWithoutFrameCalls) {
    EconomyGame game;
    game.Open({CounterNode("Coins", false)});
    auto* counter = GamePlayFixture::Find("Canvas/Coins")->GetComponent<CurrencyManager>();
    // A disabled component gets no frame updates, so the new text below can only come from the
    // change itself.
    EXPECT_FALSE(counter->enabled());
    CurrencyManager::wait = 2.5f;  // holds only counters that roll
    CurrencyManager::Value = 160;
    EXPECT_EQ(Shown("Canvas/Coins"), "160");
    game.game().RunFor(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Coins"), 1);
}

TEST(Wallet, SettingTheSameValueStillRaisesTheChange) {
    EconomyGame game;
    game.Open({CounterNode("Coins", true)});
    int raised = 0;
    // Declared after the number its callback refers to, so the subscription is destroyed first
    // when the test ends.
    auto subscription = CurrencyManager::onChange.Subscribe([&] { ++raised; });
    // Reads the value and writes it back, which goes through the setter although nothing changes.
    // Listeners have to hear that too, and the label must still end at 100.
    CurrencyManager::Value = CurrencyManager::Value;
    EXPECT_EQ(raised, 1);
    game.game().RunFor(0.5f);
    EXPECT_EQ(Shown("Canvas/Coins"), "100");
}

TEST(Wallet, CountersRollWhileTheWorldIsFrozen) {
    EconomyGame game;
    game.Open({CounterNode("Coins", true)});
    core::Time::timeScale = 0;
    CurrencyManager::Value = 160;
    // The list starts at 120 because without a hold the first step is taken in the set, before
    // Watch reads the label. The other two steps have to come from unscaled time.
    EXPECT_EQ(Watch(game, "Canvas/Coins", 0.5f), (std::vector<std::string>{"120", "133", "160"}));
}

TEST(Wallet, ACounterInASceneEnteredJustAfterAChangeRollsAgainFromTheOldValue) {
    EconomyGame game;
    game.Open({CounterNode("Coins", true)});
    CurrencyManager::Value = 160;
    // The old counter had already moved to 120, but the one in the new scene starts from the value
    // before the change, 100, and rolls through the three steps again.
    game.Reload();
    EXPECT_EQ(Watch(game, "Canvas/Coins", 0.7f),
              (std::vector<std::string>{"100", "120", "133", "160"}));
    // By now the change is no longer recent, so the next counter shows 160 from its first frame.
    game.game().RunFor(3);
    game.Reload();
    EXPECT_EQ(Shown("Canvas/Coins"), "160");
}

namespace {

// The child carries a text of its own, so the test can check that the label and its shadow show
// the same amount.
core::Json CountUpNode() {
    return {{"name", "Added"},
            {"components",
             {{{"type", "RectTransform"}}, {{"type", "Text"}}, {{"type", "AnimateCurrency"}}}},
            {"children",
             {{{"name", "Shadow"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
}

}  // namespace

// Covers the wait, the steps and the flight in that order, because the flight may begin only when
// the count has ended. The second coin counter is in the scene to give the flight an end point.
TEST(CountUp, CountsInFiveStepsAfterItsFirstHalfSecondThenFliesTheCoins) {
    EconomyGame game;
    game.Open({CountUpNode(), CounterNode("Coins", true)});
    auto* label = GamePlayFixture::Find("Canvas/Added")->GetComponent<AnimateCurrency>();
    EXPECT_EQ(Shown("Canvas/Added"), "+0");
    const int before = economy_tests::Heard("coin");

    label->SetTarget(20);  // inside the first 0.5 s: the count waits for them
    EXPECT_EQ(Watch(game, "Canvas/Added", 0.65f), std::vector<std::string>{"+0"});
    EXPECT_FALSE(ShowCoinAdded::me()->playing());
    // The target of 20 is reached in five steps of 20 / 5 = 4, with one coin sound for each step.
    EXPECT_EQ(Watch(game, "Canvas/Added", 1.0f),
              (std::vector<std::string>{"+0", "+4", "+8", "+12", "+16", "+20"}));
    EXPECT_EQ(GamePlayFixture::TextOf("Canvas/Added/Shadow"), "+20");
    EXPECT_EQ(economy_tests::Heard("coin") - before, 5);
    EXPECT_TRUE(ShowCoinAdded::me()->playing()) << "the coins fly to the counter";
    EXPECT_EQ(ShowCoinAdded::me()->endPoint(),
              GamePlayFixture::Find("Canvas/Coins")->transform().position());

    // The second count goes on from the +20 on show and not from zero, so its steps are (220 - 20)
    // / 5 = 40.
    label->SetTarget(220);
    EXPECT_EQ(Watch(game, "Canvas/Added", 1.1f),
              (std::vector<std::string>{"+20", "+60", "+100", "+140", "+180", "+220"}));
}
