// The character's skin and turn, the scope's layers, the bow string and the bow looks on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "skins/Skins.h"
#include "tests/shooting/ShootingGame.h"

namespace {

// How far a world point lies from a mesh piece, taken as its primitive's box.
float DistanceToPiece(const render::MeshRenderer& piece, const core::Vector3& world) {
    // The work is done in the piece's own space, where its box is axis aligned however the piece
    // is turned or scaled in the world.
    const glm::mat4 toWorld = piece.transform().localToWorldMatrix();
    const glm::vec3 local = glm::vec3(glm::inverse(toWorld) * glm::vec4(world, 1)) - piece.center();
    const bool tall = piece.mesh() == "Cylinder" || piece.mesh() == "Capsule";  // two units high
    // Half extents per axis. A size of (1, 1, 1) gives (0.5, 0.5, 0.5) for a box but (0.5, 1, 0.5)
    // for a cylinder or capsule.
    const glm::vec3 half = piece.size() * glm::vec3(0.5f, tall ? 1.0f : 0.5f, 0.5f);
    // Clamping gives the box's point nearest in local space: with half 0.5, a local x of 0.8
    // becomes 0.5, while 0.3 stays as it is. A point inside the box is therefore its own nearest
    // point and ends up at distance 0.
    const glm::vec3 nearest = piece.center() + glm::clamp(local, -half, half);
    // Both points are compared in world space, so the result is in world units and includes the
    // piece's scale.
    return glm::distance(glm::vec3(toWorld * glm::vec4(nearest, 1)), world);
}

// Searches by exact name and returns the first match, or null if no transform below the skin has
// that name, so the caller has to check.
const core::GameObject* SkinsBone(const core::GameObject& skin, const std::string& bone) {
    for (const auto* t : skin.GetComponentsInChildren<core::Transform>(true))
        if (t->gameObject().name == bone) return &t->gameObject();
    return nullptr;
}

float DistanceToLook(const core::GameObject& look, const core::Vector3& world) {
    // A look without mesh pieces keeps this maximum, so it fails the upper bounds in the checks
    // instead of passing unmeasured.
    float nearest = std::numeric_limits<float>::max();
    for (const auto* piece : look.GetComponentsInChildren<render::MeshRenderer>(true))
        nearest = std::min(nearest, DistanceToPiece(*piece, world));
    return nearest;
}

// The preference is a zero-based index into allSkins: 3 must show the fourth skin and hide the
// other nine.
TEST(Presentation, OnlyTheSelectedSkinIsShown) {
    ShootingGame game({"SelectedCharacter=3"});
    game.Open();
    auto& skins = TakeAim::me->allSkins;
    ASSERT_EQ(skins.size(), 10u);
    for (size_t i = 0; i < skins.size(); ++i)
        EXPECT_EQ(skins[i]->activeSelf(), i == 3) << "skin " << i;
}

// The turn is started first and the world frozen after it, so half a second of real time must
// leave the rotation where it was. Once time runs again, 0.26 s is enough to finish the turn at
// -92.01 about y. A turn driven by unscaled time would fail the first check.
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
    // The crate matters here: a shot that hits it freezes the world, and the wait for the zoom-out
    // depends on that. A shot into the empty sky would leave time running.
    game.Open({ShootingGame::Target("Crate", 0)});
    render::Camera& camera = ShootingGame::renderCamera();
    const uint32_t player = core::Layers::GetMask({"Player"}),
                   scope = core::Layers::GetMask({"Scope"});
    game.RaiseBow();
    // A layer is visible when its bit is set in the culling mask, so each check tests one bit and
    // ignores the other layers.
    EXPECT_TRUE(camera.cullingMask() & player);
    EXPECT_FALSE(camera.cullingMask() & scope);

    game.Press();
    game.RunFor(0.3f);
    EXPECT_FALSE(camera.cullingMask() & player) << "the zoom-in clip changed the mask";
    EXPECT_TRUE(camera.cullingMask() & scope);
    EXPECT_NEAR(camera.fieldOfView, 20, 0.5f) << "through the scope";

    game.Release();
    // The flight to a prop takes 0.5 s with the world frozen, so 0.3 s after the release the arrow
    // is still in the air and the mask must be unchanged.
    game.RunFor(0.3f);
    EXPECT_FALSE(camera.cullingMask() & player) << "the zoom-out waits for the frozen world";
    // One more second covers the remaining 0.2 s or so of flight and the zoom-out that follows it.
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
    // Asserted before the loop, which reads positions 0 to 2.
    ASSERT_EQ(line->positionCount(), 3);
    // Line positions are compared with the anchors' world positions index by index, so swapped
    // ends would fail too.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(line->GetPosition(i),
                                  string->anchers[static_cast<size_t>(i)]->position()),
                    0, 1e-4);
}

// One string and one launch point serve every bow: each look must reach the string's ends in the
// crouch and at full draw, sit in the hand, and stay on the layer the scope hides.
TEST(Presentation, EveryBowLookMeetsTheStringAtRestAndAtFullDraw) {
    ShootingGame game;
    game.Open();
    auto* bows = TakeAim::me->allSkins[0]->GetComponentInChildren<ShowBaw>();
    ASSERT_NE(bows, nullptr);
    ASSERT_EQ(bows->allObjects.size(), 18u);
    ASSERT_NE(bows->transform().parent(), nullptr);
    // The string component sits on the parent of the looks. The anchors used below come from
    // there, so the test measures the string these looks are held beside.
    const BowString* held = bows->transform().parent()->gameObject().GetComponent<BowString>();
    ASSERT_NE(held, nullptr) << "the shown skin holds the looks where its string is";
    const BowString& string = *held;
    const int player = core::Layers::NameToLayer("Player");
    // Takes the anchors by reference, so the second call measures the same looks against wherever
    // the string has moved by then.
    auto check = [&](const std::string& pose) {
        // Covers all eighteen looks, including those that are not selected, since each one can be
        // chosen.
        for (size_t bow = 0; bow < bows->allObjects.size(); ++bow) {
            SCOPED_TRACE(pose + ", bow " + std::to_string(bow));
            const core::GameObject& look = *bows->allObjects[bow];
            EXPECT_LT(DistanceToLook(look, string.anchers[0]->position()), 0.02f) << "upper tip";
            EXPECT_LT(DistanceToLook(look, string.anchers[2]->position()), 0.02f) << "lower tip";
            EXPECT_LT(DistanceToLook(look, bows->transform().position()), 0.01f)
                << "grip in the hand";
            for (const auto* piece : look.GetComponentsInChildren<render::MeshRenderer>(true))
                EXPECT_EQ(piece->gameObject().layer(), player) << piece->gameObject().name;
        }
    };
    check("crouching");
    game.RaiseBow();
    game.RunFor(1);
    // Guards the second pass: without a drawn string it would repeat the crouching check and prove
    // nothing about full draw.
    ASSERT_LT(string.anchers[1]->localPosition().z, -0.25f) << "the string is drawn";
    check("drawn");
    // An archer draws the string back towards his body, never out towards the target.
    const core::GameObject* chest = SkinsBone(*TakeAim::me->allSkins[0], "mixamorig:Spine2");
    ASSERT_NE(chest, nullptr);
    // Comparing distances to the chest, not a coordinate, keeps the check independent of the way
    // the archer faces.
    const core::Vector3 body = chest->transform().position();
    EXPECT_LT(glm::distance(string.anchers[1]->position(), body),
              glm::distance(bows->transform().position(), body))
        << "the drawn nock lies nearer the archer than the grip";
}

TEST(Presentation, TheStringTakesTheColourOfTheBowInHand) {
    struct Case {
        int bow;
        core::Color string;
    } cases[] = {
        {0, {0xef / 255.0f, 0xe6 / 255.0f, 0xd2 / 255.0f, 1}},   // wood
        {13, {0x9f / 255.0f, 0xb4 / 255.0f, 0xff / 255.0f, 1}},  // night
    };
    // Each case builds its own game, because ShowBaw takes the selection when the scene starts and
    // does not follow later changes.
    for (const Case& c : cases) {
        SCOPED_TRACE("bow " + std::to_string(c.bow));
        ShootingGame game({"SelectedBall=" + std::to_string(c.bow)});
        game.Open();
        game.Frames(2);
        const auto* bows = TakeAim::me->allSkins[0]->GetComponentInChildren<ShowBaw>();
        ASSERT_NE(bows, nullptr);
        const auto* line =
            bows->transform().parent()->gameObject().GetComponent<render::LineRenderer>();
        ASSERT_NE(line, nullptr);
        // One step of an 8-bit channel is 1/255, about 0.0039, so a tolerance of 0.002 catches a
        // colour that is off by a single step. Alpha is not compared.
        EXPECT_NEAR(line->color.r, c.string.r, 0.002f);
        EXPECT_NEAR(line->color.g, c.string.g, 0.002f);
        EXPECT_NEAR(line->color.b, c.string.b, 0.002f);
    }
}

}  // namespace
