// A shipped level that announces itself (a rider to follow, civilians to
// spare) loads its stage behind the home screen: its intro banner waits there
// and shows once the player presses Play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/RectTransform.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

// Searches the stage files from level 1 up to 100 and returns the lowest level whose JSON text
// contains `text`. The search runs over the dumped text, so the quotes passed with a name make it
// match a whole quoted string, not part of a longer one. A stage that can't be read is passed
// over, and 0 means no match, which the test rejects before using the level.
int FirstStageWith(const std::string& text) {
    for (int level = 1; level <= 100; ++level) {
        std::string error;
        const auto stage = core::Assets::ReadJson(
            headless::GameAssets() / "Stages" / ("Stage" + std::to_string(level) + ".json"), error);
        if (stage && stage->dump().find(text) != std::string::npos) return level;
    }
    return 0;
}

// An object that doesn't exist counts as not showing, just like one hidden by an inactive parent.
bool Showing(const char* path) {
    core::GameObject* object = core::GameObject::FindByPath(path);
    return object && object->activeInHierarchy();
}

// Press and release go out in separate frames, so the game handles one before the other arrives. A
// failed ASSERT leaves only this helper, not the test that called it.
void Click(headless::HeadlessGame& game, const char* path) {
    core::GameObject* button = core::GameObject::FindByPath(path);
    ASSERT_NE(button, nullptr) << path;
    const core::Vector2 at = ui::RectTransform::Of(*button).WorldCentre();
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, at);
    game.Frames(1);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, at);
    game.Frames(1);
}

TEST(IntroBanners, WaitBehindTheHomeScreenAndShowWhenPlayBegins) {
    struct Case {
        const char* banner;
        int level;
    };
    const Case cases[] = {{"Canvas/Banners/SivilianLevel", Shipped("Civilian").front().level},
                          {"Canvas/Banners/BossLevel", FirstStageWith("\"FollowTarget\"")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.banner) + " in level " + std::to_string(c.level));
        ASSERT_GT(c.level, 0);
        core::EngineOptions options;
        options.date = "2024-03-15";
        // The chosen level becomes the next one to play: level 7 needs CompletedLevels=6.
        options.setPrefs = {"LastDay=20240315", "Rated=1",
                            "CompletedLevels=" + std::to_string(c.level - 1)};
        headless::HeadlessGame game(headless::GameAssets(), options);
        ASSERT_TRUE(game.Start());
        core::Log::SetLevel(core::LogLevel::Error);
        core::PersistedBase::ForgetAll();
        ASSERT_TRUE(game.LoadScene("GamePlay"));
        game.RunFor(2);
        ASSERT_TRUE(Showing("Canvas/Home"));
        EXPECT_FALSE(Showing(c.banner)) << "not behind the home screen";

        Click(game, "Canvas/Home/PlayButton");
        ASSERT_FALSE(Showing("Canvas/Home"));
        EXPECT_TRUE(Showing(c.banner)) << "once play begins";
        // A little over the banner's one second, so it has time to go away.
        game.RunFor(1.2f);
        EXPECT_FALSE(Showing(c.banner)) << "for its second";
    }
}

}  // namespace
}  // namespace shipped
