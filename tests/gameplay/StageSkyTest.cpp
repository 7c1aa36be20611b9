// The play scene's sky and fog against the shipped stages: the haze is on,
// yet no target or prop of any stage stands far enough off to be greyed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "targets/Targets.h"

namespace {

float Distance(const core::Vector3& a, const core::Vector3& b) {
    const core::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

TEST(StageSky, FogLeavesEveryStageClear) {
    // The real count comes from the game data, which is read once a game is running. One is enough
    // to enter the loop, and the first pass raises it.
    int levels = 1;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("stage " + std::to_string(level));
        headless::HeadlessGame game(headless::GameAssets());
        ASSERT_TRUE(game.Start());
        std::string error;
        ASSERT_TRUE(core::PreferencesStore::SetFromText(
            "CompletedLevels=" + std::to_string(level - 1), error))
            << error;
        // This comes between setting the preferences and loading the scene, so the level is taken
        // from the new text and not from values read when the game started.
        core::PersistedBase::ForgetAll();
        ASSERT_TRUE(game.LoadScene("GamePlay"));
        game.Frames(2);
        levels = GameData::Me().MaxLevels;

        const render::Light* sun = render::Light::Main();
        ASSERT_NE(sun, nullptr);
        // Without this, a scene with no usable fog range could pass the distance checks below
        // while showing no haze.
        ASSERT_GT(sun->fogEnd, sun->fogStart) << "no fog";
        const render::Camera* view = render::Camera::main();
        ASSERT_NE(view, nullptr);
        const core::Vector3 eye = view->transform().position();

        int checked = 0;
        auto expectClear = [&](const core::Component& c) {
            // Distance is measured from the camera to the object's origin, in a straight line and
            // not along the view. The object's own size is not added, so a large prop may reach
            // further than the figure compared here.
            EXPECT_LT(Distance(c.transform().position(), eye), sun->fogStart)
                << c.gameObject().name;
            ++checked;
        };
        for (const EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>())
            expectClear(*body);
        for (const DynamicObject* prop : core::GameObject::FindObjectsOfType<DynamicObject>())
            expectClear(*prop);
        // The checks run per object found, so a stage where the searches found nothing would
        // otherwise pass.
        EXPECT_GT(checked, 0) << "the stage holds nothing to shoot";
    }
}
