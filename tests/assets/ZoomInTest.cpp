// The view's way into the scope in a shipped stage, frame by frame: the lens
// (sized for the narrow view) shows only once the view is narrow, and the
// view never widens again on the way in. Inside, the lens's clear circle is
// whole on short and tall phones alike.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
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

TEST(ZoomInInAShippedStage, TheLensCircleIsWholeOnShortAndTallPhones) {
    ShippedLevel level(1);
    ASSERT_TRUE(level.ready());
    render::Camera* camera = render::Camera::main();
    core::GameObject* lens =
        core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig/NormalView/ScopeLens");
    ASSERT_NE(lens, nullptr);
    core::GameObject* overlay = core::GameObject::FindByPath("Canvas/PlayScreen/PlayOverlay");
    const core::Vector2 at = ui::RectTransform::Of(*overlay).WorldCentre();
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, at);
    level.RunFor(0.4f);
    ASSERT_NE(camera->cullingMask() & core::Layers::GetMask({"Scope"}), 0u);

    for (const auto [width, height] : {std::pair{540, 960}, {540, 1170}, {480, 800}, {540, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        core::Screen::SetSize(width, height);
        level.Frames(2);
        // The clear circle's radius, as a tangent seen from the camera: the
        // inner edge of the dark ring, the nearest of its pieces.
        float clear = 1e9f, surround = 0;
        for (core::Transform* piece : lens->transform().children()) {
            if (piece->gameObject().name.rfind("Ring", 0) != 0) continue;
            const auto* mesh = piece->gameObject().GetComponent<render::MeshRenderer>();
            const core::Vector3 p = camera->transform().InverseTransformPoint(piece->position());
            const float half = mesh->size().y * 0.5f * piece->lossyScale().y;
            const float radius = std::hypot(p.x, p.y);
            clear = std::min(clear, (radius - half) / std::abs(p.z));
            surround = std::max(surround, (radius + half) / std::abs(p.z));
        }
        const float halfHeight = std::tan(camera->fieldOfView * 3.14159265f / 360);
        const float halfWidth = halfHeight * static_cast<float>(width) / height;
        EXPECT_LE(clear, halfWidth) << "the circle runs off the sides";
        EXPECT_GT(clear, 0.6f * std::min(halfWidth, halfHeight)) << "the lens fills the view";
        EXPECT_GE(surround, std::hypot(halfWidth, halfHeight)) << "the corners stay dark";
    }
    core::Screen::SetSize(540, 960);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, at);
    level.Frames(1);
}

}  // namespace
}  // namespace shipped
