// The music: it plays at the music setting × its own level, mutes for win,
// loss and pause, and comes back on resume and with every scene load.
#include <gtest/gtest.h>

#include "tests/audio/AudioScenes.h"

using audio_tests::AudioGame;

namespace {

// "Level" holds the effects, the music at its own level 0.8 and a slider bound to the music
// setting. "Next" has only the slider, so music heard there is the object carried over from
// "Level".
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteScene("Level", {audio_tests::EffectsNode(), audio_tests::MusicNode(0.8f),
                                  audio_tests::SliderNode("MusicSlider", "MusicSettings")});
        game.WriteScene("Next", {audio_tests::SliderNode("MusicSlider", "MusicSettings")});
        ASSERT_TRUE(game.Start());
        // Set before the scene loads, so the music starts at 0.5 × 0.8 = 0.4.
        MusicSettings::Value = 0.5f;
        ASSERT_TRUE(game.LoadScene("Level"));
        game.Frames(1);
        ASSERT_TRUE(BackGroundMusic::me);
        // Kept across scene loads, which works only as long as the music object outlives them.
        source = BackGroundMusic::me->asc.Get();
        ASSERT_NE(source, nullptr);
    }
    static void MoveMusicSlider(float value) {
        core::GameObject::Find("MusicSlider")->GetComponent<ui::Slider>()->SetValue(value);
    }
    AudioGame game;
    audio::AudioSource* source = nullptr;
};

}  // namespace

TEST_F(Music, PlaysAtTheSettingTimesItsOwnLevel) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FALSE(BackGroundMusic::me->paused());
}

TEST_F(Music, FollowsTheSliderWhilePlaying) {
    MoveMusicSlider(0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
}

TEST_F(Music, WinMutesAndTheNextSceneBringsItBackAtTheCurrentSetting) {
    // The second pass begins in "Next", where the first one ended, and loads that scene again.
    for (auto result : {&AudioManager::Win, &AudioManager::Lost}) {
        (AudioManager::me.Get()->*result)();
        EXPECT_TRUE(BackGroundMusic::me->paused());
        EXPECT_FLOAT_EQ(source->volume(), 0);
        EXPECT_TRUE(source->isPlaying()) << "muted, not stopped";

        MoveMusicSlider(0.75f);
        EXPECT_FLOAT_EQ(source->volume(), 0) << "a change while muted is not heard";

        // The test never calls Play: the scene load alone must lift the mute. The slider's 0.75,
        // stored while muted, then gives 0.75 × 0.8 = 0.6.
        ASSERT_TRUE(game.LoadScene("Next"));
        game.Frames(1);
        EXPECT_FALSE(BackGroundMusic::me->paused());
        EXPECT_FLOAT_EQ(source->volume(), 0.6f);
        EXPECT_TRUE(source->isPlaying());
        // Back to 0.5, so that moving to 0.75 is a real change in the second pass too.
        MoveMusicSlider(0.5f);
    }
}

TEST_F(Music, AChangeWhilePausedIsInaudibleUntilResume) {
    BackGroundMusic::me->Stop();
    MoveMusicSlider(0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    EXPECT_FLOAT_EQ(MusicSettings::Value, 0.25f) << "the setting itself is stored";
    // Play has to use the setting as it is now: 0.25 × 0.8 = 0.2, not the 0.4 from before Stop.
    BackGroundMusic::me->Play();
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
}
