// The view's way back out of the scope after a shot, in a shipped stage: the
// archer and the bow show again once the scope drops away, and they must not
// fill the lens then, nor the camera sit inside them, nor the horizon roll.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

constexpr float kPi = 3.14159265f;

// From a point to a mesh's box, in world units; 0 inside it.
float DistanceTo(const render::MeshRenderer& mesh, const core::Vector3& point) {
    const core::Transform& t = mesh.transform();
    const core::Vector3 local = t.InverseTransformPoint(point) - mesh.center();
    const core::Vector3 half = mesh.size() * 0.5f;
    const core::Vector3 scale = t.lossyScale();
    const core::Vector3 out{std::max(std::abs(local.x) - half.x, 0.0f) * std::abs(scale.x),
                            std::max(std::abs(local.y) - half.y, 0.0f) * std::abs(scale.y),
                            std::max(std::abs(local.z) - half.z, 0.0f) * std::abs(scale.z)};
    return std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
}

// The archer's part nearest the camera, and how near it looks: a narrower view magnifies,
// which brings a thing as close as it would stand in the normal view at this distance.
struct Nearest {
    float distance = 1e9f, looksAt = 1e9f;
    std::string part;
};

Nearest NearestArcherPart(const render::Camera& camera, float normalFieldOfView) {
    const int player = core::Layers::NameToLayer("Player");
    const float magnification =
        std::tan(normalFieldOfView * kPi / 360) / std::tan(camera.fieldOfView * kPi / 360);
    Nearest nearest;
    for (render::MeshRenderer* mesh : render::MeshRenderer::All()) {
        if (mesh->gameObject().layer() != player) continue;
        const float d = DistanceTo(*mesh, camera.transform().position());
        if (d < nearest.distance)
            nearest = {d, d / magnification, core::ObjectPath(&mesh->gameObject())};
    }
    return nearest;
}

TEST(ZoomOutInAShippedStage, TheArcherNeverFillsTheLensNorTheHorizonRollsOnTheWayBack) {
    ShippedLevel level(24);
    ASSERT_TRUE(level.ready());
    render::Camera* camera = render::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* normalView = core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig/NormalView")
                           ->GetComponent<CameraFieldOfView>();
    ASSERT_NE(normalView, nullptr);
    const core::Transform& viewRig =
        core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig")->transform();
    const core::Quaternion restView = viewRig.rotation();
    const uint32_t playerLayer = core::Layers::GetMask({"Player"});
    // The scope clips animate the anchor's field of view: at rest it holds the normal one.
    const float wide = normalView->value;
    const float rest = NearestArcherPart(*camera, wide).distance;
    ASSERT_LT(rest, 10) << "the archer stands in front of the normal view";

    // The aim at which a play-through once pictured the bow against the lens, then into the sky
    // (nothing hit, the world runs on) up and to the left. Each drag starts from the last aim and
    // stays on the touch rectangle.
    for (const Aim aim : {Aim{187.5f, 1}, Aim{180, -12}, Aim{172, -20}}) {
        SCOPED_TRACE("aim " + std::to_string(aim.yaw) + "/" + std::to_string(aim.pitch));
        level.AimAndRelease(aim);
        int shownFrames = 0;
        for (float waited = 0; waited < 6; waited += ShippedLevel::kDt) {
            // Only the normal view, not an arrow camera's flight.
            const bool normal = ShippedLevel::follow().myCam.Get() == normalView;
            if (normal && (camera->cullingMask() & playerLayer)) {
                ++shownFrames;
                const Nearest nearest = NearestArcherPart(*camera, wide);
                EXPECT_GT(nearest.distance, 2 * camera->nearClipPlane)
                    << nearest.part << " at the lens, frame " << shownFrames;
                EXPECT_GT(nearest.looksAt, 0.7f * rest)
                    << nearest.part << " looks " << nearest.looksAt << " away through a "
                    << camera->fieldOfView << " degree view, frame " << shownFrames;
            }
            EXPECT_NEAR(camera->transform().right().y, 0, 1e-3) << "the horizon rolled";
            // Back at the rest view, wide, with the world running: the zoom-out is over.
            if (shownFrames > 0 && core::Time::timeScale == 1 && camera->fieldOfView == wide &&
                core::Angle(viewRig.rotation(), restView) < 0.01f)
                break;
            level.Frames(1);
        }
        EXPECT_GT(shownFrames, 5) << "the archer shows again during the zoom-out";
        level.RunFor(1.5f);
    }
}

}  // namespace
}  // namespace shipped
