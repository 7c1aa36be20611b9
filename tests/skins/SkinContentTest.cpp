#include <gtest/gtest.h>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SpriteRef.h"

// The packaged content every skin and bow needs: a board per skin that
// LoadStage can place, a picture and a bow object per bow.
TEST(SkinContent, EverySkinHasABoardAndEveryBowAPictureAndAnObject) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    for (int skin = 0; skin < 10; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        const core::Template* board = core::Assets::LoadTemplate(LoadStage::BoardPath(skin));
        ASSERT_NE(board, nullptr);
        core::GameObject* placed = core::Assets::Instantiate(board);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(placed->GetComponentsInChildren<render::MeshRenderer>().empty());
        EXPECT_GT(ui::SpriteRef("Skins/skin" + std::to_string(skin + 1)).nativeSize().x, 0);
    }
    for (int bow = 1; bow <= 18; ++bow) {
        SCOPED_TRACE("bow " + std::to_string(bow));
        EXPECT_GT(ui::SpriteRef("Balls/ball" + std::to_string(bow)).nativeSize().x, 0);
        const core::Template* object = core::Assets::LoadTemplate("Player/Bows/Bow" + std::to_string(bow));
        ASSERT_NE(object, nullptr);
        core::GameObject* placed = core::Assets::Instantiate(object);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(placed->activeSelf()) << "hidden until ShowBaw picks it";
        EXPECT_GE(placed->GetComponentsInChildren<render::MeshRenderer>(true).size(), 4u);
    }
}

TEST(SkinContent, TheScreenLoadsCleanly) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.LoadScene("Avatar"));
}
