/*
 * Turns a camera's fields and its object's pose into the matrices, pixel rectangle and layer mask
 * used for drawing. Nothing is cached: each call works from the current transform, fields and
 * screen size, and both point conversions build on the same view, projection and rectangle.
 */
#include "platform/render/Camera.h"

#include "platform/render/backend/RenderMath.h"

namespace render {
ARCHERY_CLASS(Camera);

void Camera::Reflect(core::ClassBuilder<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingLayers", &Camera::cullingLayers)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect);
}

Camera* Camera::main() {
    for (Camera* c : All())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

uint32_t Camera::cullingMask() const {
    // The layer names count only until SetCullingMask is called; from then on the stored mask
    // wins, even if the names change later.
    if (!maskFromLayers_) return mask_;
    if (cullingLayers.empty()) return core::Layers::kEverything;
    uint32_t mask = 0;
    for (const auto& name : cullingLayers)
        mask |= core::Layers::MaskOf(core::Layers::NameToLayer(name));
    return mask;
}

void Camera::SetCullingMask(uint32_t mask) {
    mask_ = mask;
    maskFromLayers_ = false;
}

core::Matrix4 Camera::ViewMatrix() const {
    return ViewFromCameraPose(transform().position(), transform().rotation());
}

core::Vector4 Camera::PixelRect() const {
    return ViewportPixels(rect, {core::Screen::width, core::Screen::height});
}

core::Matrix4 Camera::ProjectionMatrix() const {
    core::Vector4 px = PixelRect();
    // A viewport with no height gets aspect 1 instead of a division by zero; 1280 by 720 pixels
    // give about 1.78.
    float aspect = px.w > 0 ? px.z / px.w : 1.0f;
    return PerspectiveLH(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

core::Vector3 Camera::WorldToScreenPoint(const core::Vector3& world) const {
    return render::WorldToScreenPoint(ViewMatrix(), ProjectionMatrix(), PixelRect(), world);
}

CameraRay Camera::ScreenPointToRay(const core::Vector2& screenPoint) const {
    Ray r = render::ScreenPointToRay(ViewMatrix(), ProjectionMatrix(), PixelRect(), screenPoint);
    return {r.origin, r.direction};
}

}  // namespace render
