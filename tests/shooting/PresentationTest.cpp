// The character's skin and turn, the scope's layers, the bow string.
#include <gtest/gtest.h>

#include "tests/shooting/ShootingGame.h"

namespace {

TEST(Presentation, OnlyTheSelectedSkinIsShown) {
    ShootingGame game({"SelectedCharacter=3"});
    game.Open();
    auto& skins = TakeAim::me->allSkins;
    ASSERT_EQ(skins.size(), 10u);
    for (size_t i = 0; i < skins.size(); ++i)
        EXPECT_EQ(skins[i]->activeSelf(), i == 3) << "skin " << i;
}

TEST(Presentation, TheTurnToTheStageWaitsWhileTheWorldIsFrozen) {
    ShootingGame game;
    game.Open();
    const core::Quaternion before = TakeAim::me->transform().rotation();
    TakeAim::me->Take();
    core::Time::timeScale = 0;
    game.RunFor(0.5f);
    EXPECT_NEAR(core::Angle(TakeAim::me->transform().rotation(), before), 0, 1e-3);
    core::Time::timeScale = 1;
    game.RunFor(0.26f);
    EXPECT_NEAR(
        core::Angle(TakeAim::me->transform().rotation(), core::EulerToQuat({0, -92.01f, 0})), 0,
        1e-2);
}

TEST(Presentation, TheScopeHidesThePlayerLayerAndZoomingOutShowsItAgain) {
    ShootingGame game;
    game.Open({ShootingGame::Target("Crate", 0)});
    render::Camera& camera = ShootingGame::renderCamera();
    const uint32_t player = core::Layers::GetMask({"Player"}),
                   scope = core::Layers::GetMask({"Scope"});
    game.RaiseBow();
    EXPECT_TRUE(camera.cullingMask() & player);
    EXPECT_FALSE(camera.cullingMask() & scope);

    game.Press();
    game.RunFor(0.3f);
    EXPECT_FALSE(camera.cullingMask() & player) << "the zoom-in clip changed the mask";
    EXPECT_TRUE(camera.cullingMask() & scope);
    EXPECT_NEAR(camera.fieldOfView, 20, 0.5f) << "through the scope";

    game.Release();
    game.RunFor(0.3f);
    EXPECT_FALSE(camera.cullingMask() & player) << "the zoom-out waits for the frozen world";
    game.RunFor(1);
    EXPECT_TRUE(camera.cullingMask() & player);
    EXPECT_FALSE(camera.cullingMask() & scope);
    EXPECT_NEAR(camera.fieldOfView, 60, 0.5f);
}

TEST(Presentation, TheBowStringRunsThroughItsThreeAnchors) {
    ShootingGame game;
    game.Open();
    game.RaiseBow();
    game.Frames(1);
    auto* string = TakeAim::me->allSkins[0]->GetComponentInChildren<BowString>();
    ASSERT_NE(string, nullptr);
    auto* line = string->GetComponent<render::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(line->GetPosition(i),
                                  string->anchers[static_cast<size_t>(i)]->position()),
                    0, 1e-4);
}

}  // namespace
