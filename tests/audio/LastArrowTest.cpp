// While the last-arrow countdown runs, impacts and breakage restart it at 3 s.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay/Gameplay.h"
#include "tests/audio/AudioScenes.h"

using audio_tests::AudioGame;

namespace {

// The scene puts a GamePlayManager beside the AudioManager, because the sounds act on its
// timerOver. The GameData asset is written before the game starts, so it is in place when the
// scene loads.
class LastArrow : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteJsonAsset("GameData", {{"class", "GameData"}, {"requiredArrows", {5, 5}}});
        game.WriteScene("Level",
                        {audio_tests::EffectsNode(),
                         {{"name", "Manager"}, {"components", {{{"type", "GamePlayManager"}}}}}});
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.LoadScene("Level"));
        game.Frames(1);
        ASSERT_TRUE(GamePlayManager::me);
        // Set last, so a time scale left by the load cannot slow or stop the countdown that the
        // tests run.
        core::Time::timeScale = 1;  // in play
    }
    // Returns a reference, so a test can both set the countdown and read it.
    static float& timerOver() { return GamePlayManager::me->timerOver; }
    AudioGame game;
};

}  // namespace

TEST_F(LastArrow, ABlastOneSecondIntoTheCountdownRestartsItAtThreeSeconds) {
    timerOver() = 3;
    game.RunFor(1);
    // The tolerance allows for whole frames: the countdown need not land exactly on 2. The check
    // after Blast can be exact, as no frame runs in between.
    ASSERT_NEAR(timerOver(), 2, 0.05f);
    AudioManager::me->Blast();
    EXPECT_FLOAT_EQ(timerOver(), 3);
}

TEST_F(LastArrow, OnlyImpactAndBreakageSoundsRestartIt) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> play;
        bool restarts;
    };
    // The split does not follow the names: BodyShot restarts the countdown, while HeadShot and
    // BodyImpect leave it alone.
    const Case cases[] = {
        {"Blast", &AudioManager::Blast, true},
        {"BreakWood", &AudioManager::BreakWood, true},
        {"BreakGlass", &AudioManager::BreakGlass, true},
        {"Wood", [](AudioManager& a) { a.Wood(0.5f); }, true},
        {"BodyShot", &AudioManager::BodyShot, true},
        {"Metal", &AudioManager::Metal, true},
        {"StoneHit", [](AudioManager& a) { a.StoneHit(0.5f); }, true},
        {"BodyImpect", [](AudioManager& a) { a.BodyImpect(0.5f); }, false},
        {"Rock", &AudioManager::Rock, false},
        {"HeadShot", &AudioManager::HeadShot, false},
        {"Arrow", &AudioManager::Arrow, false},
        {"Coin", &AudioManager::Coin, false},
    };
    for (const Case& c : cases) {
        // Reset for every case, or the 3 left by one restart would hide a sound that does nothing.
        // 1.5 is a running countdown and differs from 3.
        timerOver() = 1.5f;
        c.play(*AudioManager::me);
        EXPECT_FLOAT_EQ(timerOver(), c.restarts ? 3 : 1.5f) << c.name;
    }
}

TEST_F(LastArrow, WithNoCountdownRunningTheSoundsLeaveItAlone) {
    // At 0 no countdown runs, and a sound must not start one.
    timerOver() = 0;
    AudioManager::me->Blast();
    AudioManager::me->BreakGlass();
    EXPECT_EQ(timerOver(), 0);
    EXPECT_EQ(AudioGame::LastShot().clip, "sounds/glassBreak") << "the sounds still play";
}
