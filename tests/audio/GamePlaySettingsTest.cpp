// The game's own "GamePlay" scene: its sound objects and its settings panel
// work with the audio components as the player uses them.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "tests/audio/AudioScenes.h"

using audio_tests::FindPath;

namespace {

// Full paths from the scene root. The tests append child names such as "/Slider", "/On" and
// "/Knob", so renaming or moving these objects in the scene breaks them.
constexpr const char* kSettings = "Canvas/Settings";
constexpr const char* kSound = "Canvas/Settings/Panel/Sound";
constexpr const char* kMusic = "Canvas/Settings/Panel/Music";
constexpr const char* kSwitch = "Canvas/Settings/Panel/Vibration/Switch";

// Runs the shipped scene, not one built by the test, so expected values that belong to the content
// are read from the scene's objects instead of being written here as numbers.
class GamePlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Other parts' content (stages, boards) may be incomplete; the panel is what is tested.
        game.Start();
        game.Frames(2);
        ASSERT_NE(FindPath(kSettings), nullptr);
        // FindPath also finds inactive objects, so the panel can be fetched and switched on
        // whatever state the scene leaves it in. The frame after it lets the newly active
        // components run before a test uses them.
        FindPath(kSettings)->SetActive(true);
        game.Frames(1);
    }
    static ui::Slider& SliderOf(const std::string& row) {
        return *FindPath(row + "/Slider")->GetComponent<ui::Slider>();
    }
    // Static because it is called in the initializer of game, while the fixture is still being
    // built.
    static core::EngineOptions InGamePlay() {
        core::EngineOptions options;
        options.scene = "GamePlay";
        return options;
    }
    // The scene is read from the game's assets and never written.
    headless::HeadlessGame game{headless::GameAssets(), InGamePlay()};
};

}  // namespace

TEST_F(GamePlayScene, TheSoundObjectsPersistAndTheMusicPlays) {
    ASSERT_TRUE(AudioManager::me);
    ASSERT_TRUE(BackGroundMusic::me);
    // More clips than SOUND has values are accepted, fewer are not.
    EXPECT_GE(AudioManager::me->allClips.size(), AudioManager::kClipCount);
    ASSERT_TRUE(BackGroundMusic::me->asc);
    EXPECT_TRUE(BackGroundMusic::me->asc->isPlaying());
    EXPECT_TRUE(BackGroundMusic::me->asc->loop);
    EXPECT_FLOAT_EQ(BackGroundMusic::me->asc->volume(),
                    MusicSettings::Value * BackGroundMusic::me->volume);
}

TEST_F(GamePlayScene, TheVolumeSlidersAndTheirIconsSetTheSettingsAndTheMusic) {
    EXPECT_FLOAT_EQ(SliderOf(kSound).value, 1);
    // 0.03 lies below the 0.05 limit under which the slider snaps, so exactly 0 is stored and the
    // icons swap.
    SliderOf(kSound).SetValue(0.03f);
    EXPECT_EQ(SoundSettings::Value, 0);
    // The default of -1 is no possible volume, so a key that was never written cannot pass for a
    // stored 0.
    EXPECT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 0);
    EXPECT_TRUE(FindPath(std::string(kSound) + "/Off")->activeSelf());
    EXPECT_FALSE(FindPath(std::string(kSound) + "/On")->activeSelf());

    // The Off icon has only just become active and gets one frame before it is clicked.
    game.Frames(1);
    FindPath(std::string(kSound) + "/Off")->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 1)
        << "the cross gives full volume back";
    EXPECT_TRUE(FindPath(std::string(kSound) + "/On")->activeSelf());

    SliderOf(kMusic).SetValue(0.5f);
    EXPECT_FLOAT_EQ(BackGroundMusic::me->asc->volume(), 0.5f * BackGroundMusic::me->volume);
}

TEST_F(GamePlayScene, TheSwitchTurnsVibrationOffAndItsKnobGoesLeft) {
    ASSERT_TRUE(VibrationManager::Value);
    core::Transform& knob = FindPath(std::string(kSwitch) + "/Knob")->transform();
    const float left = FindPath(std::string(kSwitch) + "/Left")->transform().localPosition().x;
    const float right = FindPath(std::string(kSwitch) + "/Right")->transform().localPosition().x;
    // With vibration on, the knob must rest on the right marker. This fixes the starting side, so
    // the later check proves a move.
    EXPECT_FLOAT_EQ(knob.localPosition().x, right);

    FindPath(kSwitch)->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(VibrationManager::Value);
    // Longer than the quarter second the swing takes, so the knob has arrived.
    game.RunFor(0.3f);
    EXPECT_FLOAT_EQ(knob.localPosition().x, left);
}
