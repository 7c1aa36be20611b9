#pragma once
// A scene camera: field of view, culling mask by layer names, depth order for
// several cameras at once (the main view and the scope view), clear settings.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

struct CameraRay {
    core::Vector3 origin{0, 0, 0};
    core::Vector3 direction{0, 0, 1};
};

class Camera : public Registered<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    float depth = 0;                         // cameras draw in ascending depth
    std::vector<std::string> cullingLayers;  // layer names drawn; empty: every layer
    int clearFlags = 0;                      // 0 sky, 1 solid colour, 2 depth only, 3 nothing
    core::Color backgroundColor{0.2f, 0.3f, 0.4f, 1};
    core::Vector4 rect{0, 0, 1, 1};  // normalised viewport x, y, width, height

    static void Reflect(core::ClassBuilder<Camera>& c);

    // The enabled camera tagged "MainCamera", or null.
    static Camera* main();

    uint32_t cullingMask() const;
    void SetCullingMask(uint32_t mask);
    core::Matrix4 ViewMatrix() const;
    core::Matrix4 ProjectionMatrix() const;
    core::Vector4 PixelRect() const;
    // Screen points are pixels from the bottom-left corner; z is the distance in front.
    core::Vector3 WorldToScreenPoint(const core::Vector3& world) const;
    CameraRay ScreenPointToRay(const core::Vector2& screenPoint) const;

private:
    uint32_t mask_ = 0xffffffffu;
    bool maskFromLayers_ = true;
};

}  // namespace render
