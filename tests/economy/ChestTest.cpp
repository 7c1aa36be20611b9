// The chest scene as the game ships it: the timed opening, its pay and the
// offer of a repeat opening for a video.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/economy/EconomyScenes.h"

using economy_tests::EconomyGame;

namespace {

const char* kOffer = "Canvas/Offer";

std::string Scene() {
    return core::SceneManager::GetActiveScene().name;
}

class ChestScene : public ::testing::Test {
protected:
    void SetUp() override {
        game.OpenGameScene("ChestScene", {"Gems=3", "Currency=100", "LastDay=20240315"});
    }
    // Runs on to `seconds` after the scene's first frame.
    void RunTo(float seconds) {
        game.game().RunFor(seconds - elapsed);
        elapsed = seconds;
    }
    void Restart() { elapsed = 0; }  // the new scene is in; its first frame comes next

    EconomyGame game;
    float elapsed = 1.0f / 60;
};

}  // namespace

TEST_F(ChestScene, PaysAtItsMomentsOffersARepeatAndTheRepeatReturnsHomeByItself) {
    EXPECT_EQ(core::Time::timeScale, 1);
    EXPECT_TRUE(GamePlayFixture::Showing("Chest"));
    EXPECT_TRUE(GamePlayFixture::Showing("Canvas/Keys"));
    EXPECT_TRUE(GamePlayFixture::Showing("Canvas/Caption"));
    RunTo(2.45f);
    EXPECT_FALSE(ShowCoinAdded::me()->playing());
    RunTo(2.55f);
    EXPECT_TRUE(ShowCoinAdded::me()->playing()) << "the coins fly out at 2.5 s";

    RunTo(3.75f);
    EXPECT_EQ(CurrencyManager::Value, 100);
    EXPECT_EQ(GemsManager::Value, 3);
    RunTo(3.83f);
    EXPECT_EQ(CurrencyManager::Value, 200);
    EXPECT_EQ(GemsManager::Value, 0);
    RunTo(4.17f);
    EXPECT_FALSE(GamePlayFixture::Showing(kOffer));
    RunTo(4.25f);
    EXPECT_TRUE(GamePlayFixture::Showing(kOffer));

    ASSERT_TRUE(game.fixture.Click("Canvas/Offer/Panel/OpenAgainButton"));
    EXPECT_EQ(Scene(), "ChestScene");
    EXPECT_TRUE(Chest::reusing);
    EXPECT_EQ(GemsManager::Value, 3);
    Restart();
    RunTo(3.83f);
    EXPECT_EQ(CurrencyManager::Value, 300) << "the repeat pays 100 more";
    EXPECT_EQ(GemsManager::Value, 0);
    RunTo(4.17f);
    EXPECT_FALSE(GamePlayFixture::Showing(kOffer));
    RunTo(4.3f);
    EXPECT_EQ(Scene(), "GamePlay") << "no offer the second time";
    EXPECT_FALSE(Chest::reusing);
}

TEST_F(ChestScene, TheOfferIsDeclinedByItsButton) {
    RunTo(4.3f);
    ASSERT_TRUE(game.fixture.Click("Canvas/Offer/Panel/NoThanksButton"));
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(CurrencyManager::Value, 200);
}

TEST_F(ChestScene, TheBackKeyLeavesOnlyOnceTheOfferIsUp) {
    RunTo(2);
    game.fixture.PressBack();
    EXPECT_EQ(Scene(), "ChestScene") << "the opening is not cut short";
    RunTo(4.3f);
    game.fixture.PressBack();
    EXPECT_EQ(Scene(), "GamePlay");
}

// Each delayed step lands in the first frame at which its delay, counted from
// the frame that asked for it, has fully passed: never a frame early. The
// later steps are asked for by the 0.71 s step, so they count from its frame.
TEST_F(ChestScene, EachStepComesAtTheFirstFrameItsDelayHasPassed) {
    const float frame = 1.0f / 60;
    const auto firstFrameAfter = [frame](float t) { return std::ceil(t / frame - 1e-3f) * frame; };
    const float start = core::Time::time;  // the scene's first frame ran in the opening frame
    const float asked = firstFrameAfter(0.71f);
    struct Step {
        const char* name;
        float at;
        std::function<bool()> seen;
        float seenAt = -1;
    };
    Step steps[] = {
        {"the coins fly", firstFrameAfter(2.5f), [] { return ShowCoinAdded::me()->playing(); }},
        {"the keys are spent", firstFrameAfter(asked + 3.08f),
         [] { return GemsManager::Value == 0; }},
        {"the offer shows", firstFrameAfter(asked + 3.5f),
         [] { return GamePlayFixture::Showing(kOffer); }},
    };
    for (int k = 0; k < 5 * 60; ++k) {
        game.game().Frames(1, frame);
        for (Step& s : steps)
            if (s.seenAt < 0 && s.seen()) s.seenAt = core::Time::time - start;
    }
    for (const Step& s : steps) EXPECT_NEAR(s.seenAt, s.at, 1e-3f) << s.name;
}
