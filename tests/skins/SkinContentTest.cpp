#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/backend/Image.h"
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
        const core::Template* object =
            core::Assets::LoadTemplate("Player/Bows/Bow" + std::to_string(bow));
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

// The archer in play wears what its portrait on the skin tile shows: every colour that covers
// a visible patch of the portrait (its strap, collar, hat, helmet, crown...) is the colour of
// some piece of that skin on the player's rig. Edges blend into in-between colours, so only
// exact colours over 0.3% of the picture count.
TEST(SkinContent, EveryArcherWearsEachPieceOfItsPortrait) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    const core::Template* rig = core::Assets::LoadTemplate("Player/PlayerRig");
    ASSERT_NE(rig, nullptr);
    core::GameObject* placed = core::Assets::Instantiate(rig);
    ASSERT_NE(placed, nullptr);
    for (int skin = 0; skin < 10; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        std::string error;
        const auto portrait = render::Image::LoadPng(
            (headless::GameAssets() / "Skins" / ("skin" + std::to_string(skin + 1) + ".png"))
                .string(),
            error);
        ASSERT_TRUE(portrait) << error;
        std::map<uint32_t, int> painted;
        for (int y = 0; y < portrait->Height(); ++y)
            for (int x = 0; x < portrait->Width(); ++x)
                if (const uint8_t* p = portrait->Pixel(x, y); p[3] == 255)
                    ++painted[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
        core::GameObject* archer =
            core::GameObject::FindByPath("PlayerRig/Player/Skin" + std::to_string(skin));
        ASSERT_NE(archer, nullptr);
        std::set<uint32_t> worn;
        for (const auto* r : archer->GetComponentsInChildren<render::MeshRenderer>(true)) {
            const core::Color& c = r->material().color;
            worn.insert(uint32_t(std::lround(c.r * 255)) << 16 |
                        uint32_t(std::lround(c.g * 255)) << 8 | uint32_t(std::lround(c.b * 255)));
        }
        const int patch = portrait->Width() * portrait->Height() * 3 / 1000;
        int pieces = 0;
        for (const auto& [colour, pixels] : painted) {
            if (pixels < patch) continue;
            ++pieces;
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%06x", colour);
            EXPECT_TRUE(worn.count(colour))
                << hex << " covers " << pixels << " pixels of the portrait";
        }
        EXPECT_GE(pieces, 7) << "shirt, trousers, skin, hair, collar, neck, strap at least";
    }
}
