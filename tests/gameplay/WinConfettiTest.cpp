// The confetti on the win panel of the real "GamePlay" scene: it waits for the
// panel, rains inside it under the texts and buttons, and never takes a tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/gameplay/GamePlayFixture.h"
#include "ui/UiMotion.h"

namespace {

const char* kPanel = "Canvas/LevelComplete/Panel";
const char* kRain = "Canvas/LevelComplete/Panel/ConfettiRain";
const char* kNextButton = "Canvas/LevelComplete/Panel/NextButton";

core::EngineOptions OnConfettiDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

// Screen rectangle around an object's (possibly turned) rectangle.
core::Rect ScreenBounds(core::GameObject& object) {
    // A turned rectangle has no single left or top corner, so the extremes are taken over all
    // four. A square of side 10 turned by 45 degrees gets a box about 14.1 wide and high.
    core::Vector3 corners[4];
    ui::RectTransform::Of(object).GetWorldCorners(corners);
    float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const core::Vector3& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    // The rectangle starts at its lowest x and y, with width and height measured from there.
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

TEST(WinConfetti, RainsInsideTheWinPanelUnderItsControlsAndLetsTapsThrough) {
    GamePlayFixture fixture{OnConfettiDate()};
    fixture.WriteStage(1, 1);
    // The next button at the end opens level 2, so its stage must exist as well.
    fixture.WriteStage(2, 1);
    fixture.Open({"LastDay=20240315"});
    ASSERT_TRUE(fixture.Click("Canvas/Home/PlayButton"));
    core::GameObject* rainObject = GamePlayFixture::Find(kRain);
    ASSERT_NE(rainObject, nullptr);
    auto* rain = rainObject->GetComponent<ParticalRain>();
    ASSERT_NE(rain, nullptr);

    // The log level is shared by the whole process, so it is put back after the capture for the
    // tests that follow.
    const core::LogLevel level = core::Log::Level();
    // At this level ordinary messages stay out of the capture, and comparing it with an empty
    // string then means no warnings or errors.
    core::Log::SetLevel(core::LogLevel::Warning);
    core::Log::StartCapture();
    GamePlayFixture::Enemies()[0]->SendMessage("Down");
    fixture.RunFor(0.9f);
    // The panel comes a second after the win, so at 0.9 seconds it is not up yet and no piece may
    // exist.
    EXPECT_EQ(rain->pieceCount(), 0) << "the rain waits for the panel";
    fixture.RunFor(5);  // the panel is up and the first pieces have crossed it
    EXPECT_EQ(core::Log::StopCapture(), "") << "the pieces' templates logged problems";
    core::Log::SetLevel(level);
    ASSERT_TRUE(GamePlayFixture::Showing(kNextButton));
    ASSERT_GT(rain->pieceCount(), 50);

    // Drawn over the panel's face, under its title, texts and buttons.
    core::Transform& panel = GamePlayFixture::Find(kPanel)->transform();
    // Siblings are drawn in order, later ones on top, so the rain's index must lie above the
    // face's and below that of each control.
    const int rainIndex = rainObject->transform().GetSiblingIndex();
    EXPECT_LT(panel.Find("Face")->GetSiblingIndex(), rainIndex);
    for (const char* covering :
         {"Header", "Stars", "AddedCoins", "VideoButton", "NextButton", "HomeButton"})
        EXPECT_GT(panel.Find(covering)->GetSiblingIndex(), rainIndex) << covering;

    const core::Rect face = ScreenBounds(panel.Find("Face")->gameObject());
    // Every piece is checked where it is at this moment, by the box around its turned shape, so a
    // corner sticking out over the panel's edge fails too.
    for (int i = 0; i < rain->pieceCount(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        core::GameObject& piece = rain->piece(i)->gameObject();
        const core::Rect at = ScreenBounds(piece);
        EXPECT_GE(at.x, face.x);
        EXPECT_LE(at.x + at.width, face.x + face.width);
        EXPECT_GE(at.y, face.y);
        EXPECT_LE(at.y + at.height, face.y + face.height);
        const core::Vector2 centre{at.x + at.width / 2, at.y + at.height / 2};
        // The topmost object under the piece's centre must be something outside the rain. Finding
        // nothing fails as well, since the panel lies behind every piece.
        core::GameObject* hit = ui::EventSystem::RaycastTop(centre);
        EXPECT_TRUE(hit && !hit->transform().IsChildOf(rainObject->transform()))
            << "a piece takes the pointer";
    }

    // The click has to reach the button while the rain is still falling, and leads straight into
    // play on level 2 without the home screen.
    ASSERT_TRUE(fixture.Click(kNextButton));
    fixture.Frames(1);
    EXPECT_EQ(LevelSelection::CurrentLevel, 2);
    EXPECT_TRUE(GamePlayFixture::Showing("Canvas/PlayScreen"));
}
