// The shipped characters meeting one another in a real level.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

// The collider of one body part, where the physics would report a touch.
core::Collider& Spine(core::GameObject& character) {
    // The path must match the bones of the rig exactly: each step is dereferenced without a check.
    return *character.transform()
                .Find("mixamorig:Hips/mixamorig:Spine")
                ->gameObject()
                .GetComponent<core::Collider>();
}

// `part` of another character touches `character`, as the physics reports it to its root.
void Touch(core::GameObject& character, core::Collider& part) {
    // Built by hand and given straight to the handler, so no physics step is needed. The
    // character's own spine is thisCollider and the other body is otherCollider, as seen from the
    // one being told.
    core::Collision touch;
    touch.collider = &part;
    touch.gameObject = &part.gameObject();
    touch.relativeVelocity = {0, 0, -1.5f};
    core::ContactPoint contact;
    contact.point = Spine(character).transform().position();
    contact.thisCollider = &Spine(character);
    contact.otherCollider = &part;
    touch.contacts.push_back(contact);
    character.GetComponent<DestroyOnHit>()->OnCollisionEnter(touch);
}

TEST(ShippedCharacters, AZombieWalkingIntoACivilianFreezesBothAndAnEnemyKnocksHerDown) {
    LinkedAssets assets;
    std::string error;
    core::Json stage =
        *core::Assets::ReadJson(headless::GameAssets() / "Stages" / "Stage1.json", error);
    // Keeps only the children of Stage 1 that are not made from a template, so the three
    // characters added below meet without the stage's own ones.
    core::Json children = core::Json::array();
    for (const core::Json& child : stage["children"])
        if (!child.contains("template")) children.push_back(child);
    // The civilian stands in the middle, with the zombie 0.6 to one side and the enemy 0.6 to the
    // other.
    children.push_back(
        {{"name", "Civilian"}, {"template", "Characters/Civilian"}, {"position", {0, 0, -2}}});
    children.push_back(
        {{"name", "Zombie"}, {"template", "Characters/Zombie"}, {"position", {0.6, 0, -2}}});
    children.push_back(
        {{"name", "Enemy"}, {"template", "Characters/Enemy"}, {"position", {-0.6, 0, -2}}});
    stage["children"] = children;
    // The changed stage has to be written before the level is built from that directory.
    assets.WriteStage(1, stage);
    ShippedLevel level(1, assets.dir());
    ASSERT_TRUE(level.ready());
    core::GameObject* civilian = level.StageObject("Civilian");
    core::GameObject* zombie = level.StageObject("Zombie");
    core::GameObject* enemy = level.StageObject("Enemy");
    ASSERT_TRUE(civilian && zombie && enemy);
    // A Ref turns false once its body is destroyed, which the checks below rely on; a plain
    // pointer would dangle.
    const core::Ref<EnemyBody> her = civilian->GetComponent<EnemyBody>();
    const core::Ref<EnemyBody> it = zombie->GetComponent<EnemyBody>();
    ASSERT_TRUE(her->IsSivilian && it->isZombie);

    // One call informs one side only, so the touch is reported to both, as a real collision would
    // be.
    Touch(*civilian, Spine(*zombie));
    Touch(*zombie, Spine(*civilian));
    level.Frames(1);
    EXPECT_TRUE(her && her->isActive) << "not knocked over";
    EXPECT_TRUE(it && it->isActive);
    // Kinematic means frozen: forces and contacts no longer move either of them.
    EXPECT_TRUE(civilian->GetComponent<core::Rigidbody>()->isKinematic());
    EXPECT_TRUE(zombie->GetComponent<core::Rigidbody>()->isKinematic());
    EXPECT_FALSE(GamePlayManager::me->isGameOver);

    // Being frozen by the zombie does not spare her: a later touch by an enemy still brings her
    // down and ends the game.
    Touch(*civilian, Spine(*enemy));
    level.Frames(1);
    EXPECT_FALSE(her) << "any other body brings her down";
    EXPECT_TRUE(GamePlayManager::me->isGameOver);
    // The game ended as a loss, so no level counts as completed.
    EXPECT_EQ(LevelSelection::CompletedLevels, 0);
}

}  // namespace
}  // namespace shipped
