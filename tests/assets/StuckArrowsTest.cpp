// Where shots end in the shipped stages: an arrow shot at a wall stays in it
// for the rest of the level, a new load of the level starts with none, and a
// shot at a body leaves its arrow in what fell.
#include <gtest/gtest.h>

#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

// The stuck arrows that show, by their points (where the head went in).
std::vector<core::Vector3> StuckPoints() {
    std::vector<core::Vector3> points;
    StuckArrows* stuck = StuckArrows::me.Get();
    if (!stuck) return points;
    for (size_t i = 0; i < stuck->arrows.size(); ++i)
        if (const core::Transform* arrow = stuck->arrows[i].Get(); arrow && stuck->IsShown(i))
            points.push_back(arrow->position() + arrow->forward() * stuck->standOff);
    return points;
}

// Within the box collider's bounds of a wall, grown by `margin` all round.
bool InsideWall(const core::GameObject& wall, const core::Vector3& point, float margin) {
    const auto* box = wall.GetComponent<core::BoxCollider>();
    if (!box) return false;
    const core::Vector3 local = wall.transform().InverseTransformPoint(point) - box->center();
    const core::Vector3 half = box->size() * 0.5f + core::Vector3(margin);
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

TEST(StuckArrowsInShippedStages, AShotAtAWallStaysInItForTheLevelAndANewLoadStartsWithNone) {
    ShippedLevel level(2);
    ASSERT_TRUE(level.ready());
    core::GameObject* wall = level.StageObject("Wall1");
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(level.ShootAt(*wall));
    level.RunFor(0.1f);
    EXPECT_TRUE(StuckPoints().empty()) << "it shows once the flying arrow reaches the wall";
    level.RunFor(1.5f);
    std::vector<core::Vector3> points = StuckPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(InsideWall(*wall, points[0], 0.05f));
    level.RunFor(5);
    points = StuckPoints();
    ASSERT_EQ(points.size(), 1u) << "it stays for the rest of the level";
    EXPECT_TRUE(InsideWall(*wall, points[0], 0.05f));

    ASSERT_TRUE(core::SceneManager::LoadNow("GamePlay"));
    level.Frames(3);
    ASSERT_TRUE(StuckArrows::me);
    EXPECT_TRUE(StuckPoints().empty());
}

TEST(StuckArrowsInShippedStages, AShotIntoTheSkyLeavesNoArrowAndShowsTheMissedCue) {
    ShippedLevel level(2);
    ASSERT_TRUE(level.ready());
    core::GameObject* missed = core::GameObject::FindByPath("Canvas/Banners/Missed");
    ASSERT_NE(missed, nullptr);
    // Straight up at the aim's highest, over every target of the stage.
    level.AimAndRelease({180, -20});
    level.RunFor(0.2f);
    EXPECT_FALSE(missed->activeSelf()) << "the cue comes as the flight ends";
    level.RunFor(0.5f);
    EXPECT_TRUE(missed->activeSelf());
    EXPECT_TRUE(StuckPoints().empty());
}

TEST(StuckArrowsInShippedStages, AShotAtAnEnemyLeavesTheArrowInTheFallingBody) {
    ShippedLevel level(1);
    ASSERT_TRUE(level.ready());
    const std::vector<std::string> enemies = InstancesOf(1, "Characters/Enemy");
    ASSERT_FALSE(enemies.empty());
    core::GameObject* enemy = level.StageObject(enemies.front());
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(level.ShootAt(*enemy));
    level.RunFor(1.1f);  // the arrow camera's second
    std::vector<core::Vector3> points = StuckPoints();
    ASSERT_EQ(points.size(), 1u);
    const core::Vector3 first = points[0];
    level.RunFor(2);
    points = StuckPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_GT(glm::length(points[0] - first), 0.05f) << "it rides with the ragdoll as it falls";
}

}  // namespace
}  // namespace shipped
