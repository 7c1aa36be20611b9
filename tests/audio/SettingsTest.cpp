// The settings panel: volume sliders bound to their settings, the snap to 0
// with its icons, the buttons that set a slider, and the vibration switch.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/audio/AudioScenes.h"

using audio_tests::AudioGame;

namespace {

// Loads a scene with only the settings panel. The options go through the constructor because
// stored preferences must be there when the game is built, before SetUp runs.
class Settings : public ::testing::Test {
protected:
    explicit Settings(core::EngineOptions options = {}) : game(std::move(options)) {}
    void SetUp() override {
        game.WriteScene("Panel", {audio_tests::SettingsPanel()});
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.LoadScene("Panel"));
        game.Frames(1);
    }
    static core::GameObject& Object(const std::string& path) {
        core::GameObject* found = audio_tests::FindPath(path);
        // EXPECT, as gtest's ASSERT works only in functions that return void.
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    static ui::Slider& SoundSlider() {
        return *Object("Settings/SoundSlider").GetComponent<ui::Slider>();
    }
    // Reads the object's own active flag, without regard to its parents.
    static bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    // Fires the button's listeners directly, so no pointer position or layout is involved.
    static void Click(const std::string& path) {
        Object(path).GetComponent<ui::Button>()->onClick.Invoke();
    }
    AudioGame game;
};

// Each entry has the form "Key=value", with the key under which the setting is stored.
core::EngineOptions WithPrefs(std::vector<std::string> prefs) {
    core::EngineOptions options;
    options.setPrefs = std::move(prefs);
    return options;
}

// Starts with preferences that all differ from the defaults of 1, 1 and on, so a setting that
// ignored the store would show.
class StoredSettings : public Settings {
protected:
    StoredSettings() : Settings(WithPrefs({"SoundStatus=0.3", "MusicStatus=0", "Vibration=0"})) {}
};

}  // namespace

TEST_F(Settings, AFreshInstallHasFullVolumesAndVibrationOn) {
    EXPECT_FLOAT_EQ(SoundSettings::Value, 1);
    EXPECT_FLOAT_EQ(MusicSettings::Value, 1);
    EXPECT_TRUE(VibrationManager::Value);
    EXPECT_FLOAT_EQ(SoundSlider().value, 1);
    // Minus is the icon for a volume above 0 and mutes when clicked. Plus takes its place at 0 and
    // restores full volume.
    EXPECT_TRUE(Shown("Settings/SoundSlider/Minus"));
    EXPECT_FALSE(Shown("Settings/SoundSlider/Plus"));
}

TEST_F(StoredSettings, TheSlidersShowTheStoredSettings) {
    EXPECT_FLOAT_EQ(SoundSlider().value, 0.3f);
    EXPECT_FLOAT_EQ(Object("Settings/MusicSlider").GetComponent<ui::Slider>()->value, 0);
    // A slider at 0 at the first frame leaves both icons as the scene has them.
    EXPECT_TRUE(Shown("Settings/MusicSlider/Minus"));
    EXPECT_TRUE(Shown("Settings/MusicSlider/Plus"));
    EXPECT_FALSE(VibrationManager::Value);
}

TEST_F(Settings, MovingASliderStoresTheSettingAndTellsTheListeners) {
    int soundChanges = 0, musicChanges = 0;
    auto sound = SoundSettings::onChange.Subscribe([&] { ++soundChanges; });
    auto music = MusicSettings::onChange.Subscribe([&] { ++musicChanges; });
    SoundSlider().SetValue(0.6f);
    EXPECT_FLOAT_EQ(SoundSettings::Value, 0.6f);
    EXPECT_FLOAT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 0.6f);
    // Read with no frame in between, so the listeners must run inside SetValue.
    EXPECT_EQ(soundChanges, 1);
    EXPECT_EQ(musicChanges, 0);

    SoundSettings::Value = 0.2f;
    EXPECT_EQ(soundChanges, 1) << "a direct write is not a change through the slider";
}

TEST_F(Settings, BelowAFewPercentTheSliderSnapsToZeroAndTheIconsSwap) {
    // The snap changes the slider's own value as well as the setting and the stored preference, so
    // all three are checked for exactly 0.
    SoundSlider().SetValue(0.03f);
    EXPECT_EQ(SoundSlider().value, 0);
    EXPECT_EQ(SoundSettings::Value, 0);
    EXPECT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 0);
    EXPECT_TRUE(Shown("Settings/SoundSlider/Plus"));
    EXPECT_FALSE(Shown("Settings/SoundSlider/Minus"));

    // The limit itself is not snapped: 0.03 becomes 0, 0.05 stays. Coming from 0, this move also
    // has to swap the icons back.
    SoundSlider().SetValue(0.05f);
    EXPECT_FLOAT_EQ(SoundSettings::Value, 0.05f) << "0.05 itself stays";
    EXPECT_FALSE(Shown("Settings/SoundSlider/Plus"));
    EXPECT_TRUE(Shown("Settings/SoundSlider/Minus"));
}

TEST_F(Settings, TheIconButtonsSetTheSliderAsADragWould) {
    int changes = 0;
    auto listening = SoundSettings::onChange.Subscribe([&] { ++changes; });
    Click("Settings/SoundSlider/Minus");  // mute
    EXPECT_EQ(SoundSlider().value, 0);
    EXPECT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 0);
    EXPECT_TRUE(Shown("Settings/SoundSlider/Plus"));
    game.Frames(1);  // the icon that just appeared takes its first frame

    Click("Settings/SoundSlider/Plus");  // full volume again
    EXPECT_EQ(SoundSlider().value, 1);
    EXPECT_EQ(core::PreferencesStore::GetFloat("SoundStatus", -1), 1);
    EXPECT_TRUE(Shown("Settings/SoundSlider/Minus"));
    EXPECT_FALSE(Shown("Settings/SoundSlider/Plus"));
    // One change per click: to 0, then to 1. The setting must not be announced a second time when
    // the icons swap.
    EXPECT_EQ(changes, 2);
}

TEST_F(Settings, TheSwitchSwingsInAQuarterSecondOfRealTimeAndReversesWithoutAJump) {
    auto& knob = Object("Settings/Vibration/Knob").transform();
    auto* img = Object("Settings/Vibration").GetComponent<ui::Image>();
    // The markers are at -40 and 40, so a full swing covers 80 units, and the image's alpha runs
    // from 0 (on) to 1 (off) along with it.
    EXPECT_FLOAT_EQ(knob.localPosition().x, 40) << "on: at the right marker, no animation at start";
    EXPECT_FLOAT_EQ(img->color.a, 0);

    core::Time::timeScale = 0;  // the switch also moves while the game is paused
    Click("Settings/Vibration");
    EXPECT_FALSE(VibrationManager::Value);
    EXPECT_EQ(core::PreferencesStore::GetInt("Vibration", -1), 0);
    // 6 × 0.02 s = 0.12 s, and 0.12 / 0.25 = 48 %. The knob has moved 0.48 × 80 = 38.4 units, from
    // 40 to 1.6.
    game.Frames(6, 0.02f);  // 0.12 s: 48 % of the way
    const float reversedAt = knob.localPosition().x;
    EXPECT_NEAR(reversedAt, 40 - 0.48f * 80, 0.01f);
    EXPECT_NEAR(img->color.a, 0.48f, 0.001f);

    Click("Settings/Vibration");
    EXPECT_TRUE(VibrationManager::Value);
    // One frame is 0.02 / 0.25 = 8 % of the swing, or 6.4 units, so the knob goes from 1.6 to 8. A
    // swing restarted from the left marker would show a jump to about -33.6.
    game.Frames(1, 0.02f);
    EXPECT_NEAR(knob.localPosition().x, reversedAt + 0.08f * 80, 0.01f) << "back from where it was";
    // 40 % of the way is left and six frames are worth 48 %, so the movement must stop at the
    // marker.
    game.Frames(6, 0.02f);
    EXPECT_FLOAT_EQ(knob.localPosition().x, 40) << "and never past the marker";
    EXPECT_FLOAT_EQ(img->color.a, 0);
}
