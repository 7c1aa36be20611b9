// Keys: the clamped count, the key display stepping from an old count, the
// keys carried in levels and the add-key button.
#include <gtest/gtest.h>

#include "tests/economy/EconomyScenes.h"

using economy_tests::EconomyGame;
using economy_tests::KeyDisplayNode;

namespace {

// Counts the visible key pictures in the three slots. It gives a number and not which slots are
// filled, so tests that care about the place compare slot positions instead.
int KeysShown(const std::string& display) {
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += GamePlayFixture::Showing(display + "/Slot" + std::to_string(i) + "/Key");
    return shown;
}

}  // namespace

TEST(Keys, AreClampedToZeroToThreeAndEverySetIsShown) {
    EconomyGame game;
    game.Open({KeyDisplayNode("Keys", false)});
    EXPECT_EQ(GemsManager::Value, 0) << "a first launch holds none";
    struct Case {
        int set, stored;
    };
    // The first two cases leave the range on either side: 4 is stored as 3 and -1 as 0. The
    // repeated 2 checks that setting an unchanged value leaves both the store and the display
    // right.
    for (Case c : {Case{4, 3}, Case{-1, 0}, Case{2, 2}, Case{2, 2}}) {
        GemsManager::Value = c.set;
        EXPECT_EQ(GemsManager::Value, c.stored) << c.set;
        // The fallback of -5 lies outside the range, so a missing entry cannot pass for a stored
        // 0.
        EXPECT_EQ(core::PreferencesStore::GetInt("Gems", -5), c.stored) << c.set;
        // No frame runs between the set and this check, so a display that does not animate has to
        // update within the set itself.
        EXPECT_EQ(KeysShown("Canvas/Keys"), c.stored) << "the display heard the set of " << c.set;
    }
}

TEST(Keys, ADisplayEnteredJustAfterAChangeStepsFromTheOldCountThenShowsAtOnce) {
    EconomyGame game;
    game.Open({KeyDisplayNode("Keys", true)});
    GemsManager::Value = 3;
    game.Reload();
    // Reload has already run one frame, and the display must still show the old count of 0 there.
    // Later counts are added when they differ from the last one, so the list is the sequence of
    // steps and not of frames.
    std::vector<int> seen{KeysShown("Canvas/Keys")};
    float largest = 0;
    // Fifty frames are about 0.83 s at 60 a second, enough for three steps 0.2 s apart.
    for (int frame = 0; frame < 50; ++frame) {
        game.game().Frames(1);
        // A pulse grows and shrinks again between steps, so the peak is gathered over the frames
        // instead of being read at the end.
        largest =
            std::max(largest, GamePlayFixture::Find("Canvas/Keys")->transform().localScale().x);
        if (KeysShown("Canvas/Keys") != seen.back()) seen.push_back(KeysShown("Canvas/Keys"));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(largest, 1.2f, 0.02f) << "each step pulses";

    // Lets the change grow old. A display entered now must show 3 at once instead of stepping up
    // from 0 again.
    game.game().RunFor(3);
    game.Reload();
    EXPECT_EQ(KeysShown("Canvas/Keys"), 3);
    GemsManager::Value = 0;  // and down again, one key at a time
    // Read before a frame has run, and already 2: on a display that is present when the count
    // changes, the first step happens in the set itself. That is why the expected list starts with
    // 2 and not 3.
    std::vector<int> down{KeysShown("Canvas/Keys")};
    for (int frame = 0; frame < 50; ++frame) {
        game.game().Frames(1);
        if (KeysShown("Canvas/Keys") != down.back()) down.push_back(KeysShown("Canvas/Keys"));
    }
    EXPECT_EQ(down, (std::vector<int>{2, 1, 0}));
}

TEST(Keys, TheDisplayIgnoresTheWalletsHoldAndSoundCredits) {
    EconomyGame game;
    game.Open({KeyDisplayNode("Keys", true)});
    CurrencyManager::wait = 2.5f;  // no coin counter here spends these
    CurrencyManager::tuneCount = 3;
    GemsManager::Value = 2;
    std::vector<int> seen{KeysShown("Canvas/Keys")};
    // Thirty frames are half a second, far less than the hold of 2.5 s, so a display that obeyed
    // the hold could not reach 2 in this loop.
    for (int frame = 0; frame < 30; ++frame) {
        game.game().Frames(1);
        if (KeysShown("Canvas/Keys") != seen.back()) seen.push_back(KeysShown("Canvas/Keys"));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "steps 0.2 s apart, not held";

    // After this wait the key change is old but the three credits are still unspent. If the
    // display took leftover credits for a recent change, it would start from 0 again after the
    // reload.
    game.game().RunFor(3.5f);
    ASSERT_EQ(CurrencyManager::tuneCount, 3);
    game.Reload();
    EXPECT_EQ(KeysShown("Canvas/Keys"), 2) << "coin credits are no recent change of the keys";
}

namespace {

// Level 3 of a test game, with the key display on the play overlay: one
// enemy that carries a key.
struct KeyLevel {
    // Both scene files are written before OpenGameScene starts the engine and loads them. With two
    // levels completed, the click on the play button opens level 3, the stage written here.
    void Open(std::vector<std::string> prefs) {
        game.AddEconomyToGamePlay();
        core::Json stage = {
            {"name", "Stage3"},
            {"children",
             {{{"name", "Enemy"},
               {"position", {0, 0, 10}},
               {"components", {{{"type", "TestEnemy"}}}},
               {"children", {{{"name", "Key"}, {"components", {{{"type", "KeyAdapter"}}}}}}}}}}};
        game.game().WriteJsonAsset(StageLoader::StagePath(3), stage);
        prefs.push_back("CompletedLevels=2");
        prefs.push_back("LastDay=20240315");
        game.OpenGameScene("GamePlay", prefs);
        ASSERT_TRUE(GamePlayManager::me);
        ASSERT_TRUE(game.fixture.Click("Canvas/Home/PlayButton"));
    }
    // Gives null when the scene holds no key, which the tests use to tell that it was collected or
    // was not there from the start.
    static KeyAdapter* Key() { return core::GameObject::FindObjectOfType<KeyAdapter>(); }
    static core::Vector3 Slot(int i) {
        return GamePlayFixture::Find("Canvas/PlayScreen/Keys/Slot" + std::to_string(i) + "/Key")
            ->transform()
            .position();
    }

    EconomyGame game;
};

}  // namespace

TEST(KeyInALevel, CollectingFliesTheKeyToTheDisplayAndRemembersTheLevel) {
    KeyLevel level;
    level.Open({"PlayedLevels=2"});
    ASSERT_TRUE(KeyLevel::Key());
    const int keySounds = economy_tests::Heard("key");
    // The key object stays until a frame has run, so the second call below still finds it. The
    // count, the sound and the flight are checked before that frame, and the object's removal
    // after it.
    KeyLevel::Key()->CallMethod("Collect");
    KeyLevel::Key()->CallMethod("Collect");  // a second hit in the same frame pays nothing more
    EXPECT_EQ(GemsManager::Value, 1);
    EXPECT_EQ(LevelSelection::PlayedLevels, 3);
    EXPECT_EQ(economy_tests::Heard("key") - keySounds, 1);
    ASSERT_TRUE(ShowKeyAdded::me());
    EXPECT_TRUE(ShowKeyAdded::me()->playing());
    // No keys were held before, so the new one fills the first slot.
    EXPECT_EQ(ShowKeyAdded::me()->endPoint(), KeyLevel::Slot(0));
    level.game.game().Frames(1);
    EXPECT_FALSE(KeyLevel::Key());
}

TEST(KeyFlight, AimsAtTheSlotTheNewKeyFills) {
    struct Case {
        int held, slot;
    };
    // With 0 to 2 keys held, the new key goes to the slot of that number: holding 1 fills slot 1,
    // the second one. With 3 held the count cannot grow, and the flight aims at the last slot, 2.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.held);
        EconomyGame game;
        game.Open({KeyDisplayNode("Keys", true),
                   {{"name", "Key"}, {"components", {{{"type", "KeyAdapter"}}}}}},
                  {"Gems=" + std::to_string(c.held)});
        ASSERT_TRUE(core::GameObject::FindObjectOfType<KeyAdapter>());
        core::GameObject::FindObjectOfType<KeyAdapter>()->CallMethod("Collect");
        EXPECT_EQ(ShowKeyAdded::me()->endPoint(),
                  GamePlayFixture::Find("Canvas/Keys/Slot" + std::to_string(c.slot) + "/Key")
                      ->transform()
                      .position());
    }
}

TEST(KeyInALevel, AReplayedLevelShowsNoKey) {
    KeyLevel level;
    // PlayedLevels already covers level 3, while Open still passes CompletedLevels=2, so the same
    // stage is played and just the key is absent.
    level.Open({"PlayedLevels=3"});
    EXPECT_FALSE(KeyLevel::Key());
}

TEST(AddKeyButton, OpensTheChestOnlyOnTheClickThatMakesThree) {
    EconomyGame game;
    core::Json button = {{"name", "AddKey"},
                         {"components",
                          {{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}},
                           {{"type", "Image"}},
                           {{"type", "Button"}},
                           {{"type", "AddGem"}}}}};
    game.Open({button}, {"Gems=1"});
    ASSERT_TRUE(game.fixture.Click("Canvas/AddKey"));
    // Half a second gives a scene change time to happen, so finding the test scene still active
    // shows that the click to two keys did not start one.
    game.game().RunFor(0.5f);
    EXPECT_EQ(GemsManager::Value, 2);
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "EconomyTest");
    ASSERT_TRUE(game.fixture.Click("Canvas/AddKey"));
    game.game().RunFor(0.5f);
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "ChestScene");
}
