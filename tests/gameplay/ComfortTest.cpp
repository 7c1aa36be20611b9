// The comfort options of the real "GamePlay" scene: the settings' second page
// sets them and they outlive a restart, the left-handed layout mirrors the
// play screen's controls, reduced motion stills what pulses, blinks and
// rains; and the game pauses when it loses the focus mid-level and writes
// its preferences out when it goes to the background.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/Audio.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/gameplay/GamePlayFixture.h"
#include "ui/UiMotion.h"

namespace {

using Option = ui::Accessibility::Option;

// The option rows and the slider are found by adding their names to this path.
const char* kComfort = "Canvas/Settings/Comfort/Panel";
const char* kPause = "Canvas/Pause";

// The date matches the LastDay value these tests store, so no daily reward is due and its panel
// does not cover the home screen's buttons.
core::EngineOptions OnDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

// Starts play on level 1 with two enemies. Open stores the preferences before it loads the scene,
// so an option such as "LeftHanded=1" is already set when the layout is built. A failed ASSERT in
// here returns from this helper only, and the calling test runs on.
void OpenLevel(GamePlayFixture& f, std::vector<std::string> prefs = {}) {
    f.WriteStage(1, 2);
    prefs.push_back("LastDay=20240315");
    f.Open(prefs);
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
}

// The knob and the markers are children of the same Switch, so their local x positions compare
// directly, whatever the screen size or layout.
float KnobX(const std::string& row) {
    return GamePlayFixture::Find(row + "/Switch/Knob")->transform().localPosition().x;
}
float MarkerX(const std::string& row, const char* marker) {
    return GamePlayFixture::Find(row + "/Switch/" + marker)->transform().localPosition().x;
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the pivot is:
// corners at (100, 40) and (300, 80) give (200, 60). The path must exist, as the result of Find is
// used unchecked.
core::Vector2 ScreenCentre(const char* path) {
    core::Vector3 corners[4];
    ui::RectTransform::Of(*GamePlayFixture::Find(path)).GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// This only queues the event, so a caller has to run a frame before it checks the effect. The key
// is filler, since the type alone says what happened.
void PushApplicationEvent(core::InputEvent::Type type) {
    core::Input::Push({type, {}, core::KeyCode::Escape, {}});
}

}  // namespace

// Plays two runs of the game. The first switches everything on through the real controls, and the
// second starts from nothing but the first one's store file.
TEST(Comfort, TheSettingsSecondPageSetsEveryOptionAndEachSurvivesARestart) {
    const char* rows[] = {"LeftHanded", "ReducedMotion", "LargeText"};
    // Declared outside the block because the second game needs the path after the first fixture is
    // gone.
    std::filesystem::path saved;
    {
        GamePlayFixture f{OnDate()};
        f.WriteStage(1, 1);
        f.Open({"LastDay=20240315"});
        ASSERT_TRUE(f.Click("Canvas/Home/SettingsButton"));
        EXPECT_FALSE(f.Showing(kComfort));
        ASSERT_TRUE(f.Click("Canvas/Settings/Panel/Comfort/Button"));
        ASSERT_TRUE(f.Showing(kComfort));
        // One click turns a switch from off to on, so the knob is first checked against the Left
        // marker; a switch that began on would be turned off here.
        for (const char* row : rows) {
            EXPECT_EQ(KnobX(std::string(kComfort) + "/" + row),
                      MarkerX(std::string(kComfort) + "/" + row, "Left"))
                << row << " is off on a fresh install";
            ASSERT_TRUE(f.Click(std::string(kComfort) + "/" + row + "/Switch")) << row;
        }
        auto* slider = GamePlayFixture::Find(std::string(kComfort) + "/AimSpeed/Slider")
                           ->GetComponent<ui::Slider>();
        EXPECT_FLOAT_EQ(slider->value, 0.5f) << "the middle: the game's own rule";
        // The right end of the slider doubles the aim factor, while the middle, 0.5, leaves the
        // game's own rule alone.
        slider->SetValue(1);
        EXPECT_FLOAT_EQ(AimSensitivity::Factor(), 2);
        for (Option option : {Option::LeftHanded, Option::ReducedMotion, Option::LargeText})
            EXPECT_TRUE(ui::Accessibility::On(option));

        // Back to the first page; the back key closes the settings, and they open on the first page
        // again.
        ASSERT_TRUE(f.Click(std::string(kComfort) + "/BackButton"));
        EXPECT_FALSE(f.Showing(kComfort));
        EXPECT_TRUE(f.Showing("Canvas/Settings/Panel"));
        ASSERT_TRUE(f.Click("Canvas/Settings/Panel/Comfort/Button"));
        f.PressBack();
        EXPECT_FALSE(f.Showing("Canvas/Settings"));
        ASSERT_TRUE(f.Click("Canvas/Home/SettingsButton"));
        EXPECT_FALSE(f.Showing(kComfort));
        // The game ends: its store is closed, and kept where the next run finds it.
        const std::filesystem::path file = core::PreferencesStore::File();
        // Recent writes can still sit in the write-ahead log beside the store file, and only the
        // store file is copied, so the close has to come before the copy.
        core::PreferencesStore::Close();
        saved = headless::HeadlessGame::MakeTempDir("archery-saved") / file.filename();
        std::filesystem::copy_file(file, saved);
    }
    GamePlayFixture again{OnDate()};
    // The file keeps its name and must be in the data directory before Open starts the game, or
    // the new run would not find it.
    std::filesystem::copy_file(saved, again.game().dataDir() / saved.filename());
    std::filesystem::remove_all(saved.parent_path());
    again.WriteStage(1, 1);
    // No assignments are passed, so the options checked below, and the LastDay that holds back the
    // daily reward, can only come from the copied file.
    again.Open();
    EXPECT_FLOAT_EQ(AimSensitivity::Factor(), 2);
    for (Option option : {Option::LeftHanded, Option::ReducedMotion, Option::LargeText})
        EXPECT_TRUE(ui::Accessibility::On(option));
    ASSERT_TRUE(again.Click("Canvas/Home/SettingsButton"));
    ASSERT_TRUE(again.Click("Canvas/Settings/Panel/Comfort/Button"));
    again.Frames(1);
    for (const char* row : rows)
        EXPECT_EQ(KnobX(std::string(kComfort) + "/" + row),
                  MarkerX(std::string(kComfort) + "/" + row, "Right"))
            << row << " shows on";
    EXPECT_FLOAT_EQ(GamePlayFixture::Find(std::string(kComfort) + "/AimSpeed/Slider")
                        ->GetComponent<ui::Slider>()
                        ->value,
                    1);
}

// Measures each control in the default layout, then expects it at the mirrored x in the
// left-handed one. On a screen 1000 wide, a centre at x = 900 has to move to 100, with y
// unchanged.
TEST(Comfort, TheLeftHandedLayoutMirrorsThePlayScreensControls) {
    const char* controls[] = {"Canvas/PlayScreen/PauseButton", "Canvas/PlayScreen/SkipButton",
                              "Canvas/PlayScreen/ArrowCounter", "Canvas/PlayScreen/TargetCounter"};
    // Filled in the order of controls, so index i means the same control in both lists.
    std::vector<core::Vector2> right;
    {
        // The block ends this game before the next one starts: Find is static and cannot tell two
        // fixtures apart.
        GamePlayFixture f{OnDate()};
        OpenLevel(f);
        for (const char* path : controls) right.push_back(ScreenCentre(path));
    }
    GamePlayFixture f{OnDate()};
    OpenLevel(f, {"LeftHanded=1"});
    const float width = static_cast<float>(core::Screen::width);
    for (size_t i = 0; i < std::size(controls); ++i) {
        const core::Vector2 left = ScreenCentre(controls[i]);
        EXPECT_NEAR(left.x, width - right[i].x, 0.5f) << controls[i];
        EXPECT_NEAR(left.y, right[i].y, 0.5f) << controls[i];
    }
    // A control centred on the screen would pass the mirror check without moving, so this names
    // one that really has to change sides.
    EXPECT_LT(ScreenCentre("Canvas/PlayScreen/SkipButton").x, width / 2)
        << "the skip button is on the left";
    // The pause button still pauses from its new place.
    ASSERT_TRUE(f.Click("Canvas/PlayScreen/PauseButton"));
    EXPECT_TRUE(f.Showing(kPause));
}

// The full-motion pass shows that each sample is taken when the effect can be seen. Without it,
// the reduced-motion checks could pass merely because they looked at the wrong moment.
TEST(Comfort, ReducedMotionStillsThePulseTheBlinkAndTheConfettiRain) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        GamePlayFixture f{OnDate()};
        f.WriteStage(1, 1);
        f.WriteStage(2, 1);
        f.Open({"LastDay=20240315", std::string("ReducedMotion=") + (reduced ? "1" : "0")});
        f.RunFor(0.4f);
        const float scale =
            GamePlayFixture::Find("Canvas/Home/PlayButton")->transform().localScale().x;
        if (reduced) {
            EXPECT_FLOAT_EQ(scale, 1) << "the play button does not pulse";
        } else {
            EXPECT_GT(scale, 1.05f) << "the play button pulses";
        }
        ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
        f.RunFor(3);
        const float hint = GamePlayFixture::Find("Canvas/PlayScreen/FirstShotHint/Text")
                               ->GetComponent<ui::Text>()
                               ->color.a;
        if (reduced) {
            EXPECT_FLOAT_EQ(hint, 1) << "the first-shot hint stays lit";
        } else {
            EXPECT_LT(hint, 1) << "the first-shot hint blinks";
        }
        // The stage has a single enemy, so this wins the level. The 5 s cover the wait before the
        // result panel and leave the rain time to drop pieces.
        GamePlayFixture::Enemies()[0]->SendMessage("Down");
        f.RunFor(5);
        ASSERT_TRUE(f.Showing("Canvas/LevelComplete/Panel"));
        // The rain component exists in both passes; reduced motion shows in its piece count, not
        // in a missing object.
        auto* rain = GamePlayFixture::Find("Canvas/LevelComplete/Panel/ConfettiRain")
                         ->GetComponent<ParticalRain>();
        if (reduced) {
            EXPECT_EQ(rain->pieceCount(), 0);
        } else {
            EXPECT_GT(rain->pieceCount(), 0);
        }
    }
}

TEST(Focus, LosingTheFocusMidLevelPausesItButNotTheHomeScreenNorADecidedLevel) {
    {
        GamePlayFixture f{OnDate()};
        OpenLevel(f);
        f.RunFor(0.5f);
        PushApplicationEvent(core::InputEvent::Type::FocusLost);
        f.Frames(1);
        EXPECT_TRUE(f.Showing(kPause));
        EXPECT_TRUE(GamePlayManager::isPaused);
        EXPECT_EQ(core::Time::timeScale, 0);
        PushApplicationEvent(core::InputEvent::Type::FocusGained);
        f.Frames(1);
        EXPECT_TRUE(f.Showing(kPause)) << "the player resumes when ready";
        ASSERT_TRUE(f.Click("Canvas/Pause/Panel/ResumeButton"));
        EXPECT_FALSE(GamePlayManager::isPaused);

        f.CloseAd();  // a resume may show one

        // A decided level goes on to its result.
        for (core::GameObject* enemy : GamePlayFixture::Enemies()) enemy->SendMessage("Down");
        // Down reports to the manager inside SendMessage, so the level is decided before another
        // frame runs, and the focus is lost while the result is still pending.
        ASSERT_TRUE(GamePlayManager::me->isGameOver);
        PushApplicationEvent(core::InputEvent::Type::FocusLost);
        f.Frames(1);
        EXPECT_FALSE(f.Showing(kPause));
    }
    GamePlayFixture home{OnDate()};
    home.WriteStage(1, 1);
    home.Open({"LastDay=20240315"});
    PushApplicationEvent(core::InputEvent::Type::FocusLost);
    home.Frames(1);
    EXPECT_FALSE(home.Showing(kPause));
    EXPECT_TRUE(home.Showing("Canvas/Home"));
}

// Relies on SQLite's write-ahead logging: a committed write goes to the "-wal" file first and
// reaches the store file at a checkpoint.
TEST(Focus, GoingToTheBackgroundWritesThePreferencesIntoTheStoreFile) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(1, 1);
    f.Open({"LastDay=20240315"});
    core::PreferencesStore::SetInt("Currency", 4321);
    const std::filesystem::path log = core::PreferencesStore::File().string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(log));
    // Without bytes waiting here, the zero size expected below would prove nothing.
    ASSERT_GT(std::filesystem::file_size(log), 0u) << "the write waits in the write-ahead log";
    PushApplicationEvent(core::InputEvent::Type::EnterBackground);
    f.Frames(1);
    // An ordinary checkpoint may leave the log at its old length, so a size of zero asks for one
    // that also truncates it.
    EXPECT_EQ(std::filesystem::file_size(log), 0u) << "everything is in the store file itself";
    EXPECT_EQ(core::PreferencesStore::GetInt("Currency", 0), 4321);
}
