// The view's way into the scope in a shipped stage, frame by frame: the lens
// (sized for the narrow view) shows only once the view is narrow, and the
// view never widens again on the way in.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

TEST(ZoomInInAShippedStage, TheLensShowsOnlyAtTheNarrowView) {
    ShippedLevel level(1);
    ASSERT_TRUE(level.ready());
    render::Camera* camera = render::Camera::main();
    ASSERT_NE(camera, nullptr);
    const uint32_t scope = core::Layers::GetMask({"Scope"});
    const float wide = camera->fieldOfView;
    ASSERT_EQ(camera->cullingMask() & scope, 0u);

    core::GameObject* overlay = core::GameObject::FindByPath("Canvas/PlayScreen/PlayOverlay");
    ASSERT_NE(overlay, nullptr);
    const core::Vector2 at = ui::RectTransform::Of(*overlay).WorldCentre();
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, at);
    float previous = wide;
    int insideFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        level.Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_LE(camera->fieldOfView, previous + 1e-4f);
        previous = camera->fieldOfView;
        if (camera->cullingMask() & scope) {
            ++insideFrames;
            EXPECT_NEAR(camera->fieldOfView, 20, 0.01f) << "the lens would swell";
        }
    }
    EXPECT_GT(insideFrames, 10) << "inside the scope within a quarter second";
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, at);
    level.Frames(1);
}

}  // namespace
}  // namespace shipped
