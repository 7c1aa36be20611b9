#pragma once
// Between world points, screen points and points of a rectangle.
#include <cstddef>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class RectTransformUtility {
public:
    // A world point as `camera` shows it on the screen (any camera with
    // WorldToScreenPoint, such as render::Camera); without a camera, as for
    // a screen-space canvas, the point's own x and y.
    template <class Camera>
    static core::Vector2 WorldToScreenPoint(const Camera* camera, const core::Vector3& worldPoint) {
        if (!camera) return {worldPoint.x, worldPoint.y};
        core::Vector3 p = camera->WorldToScreenPoint(worldPoint);
        return {p.x, p.y};
    }
    static core::Vector2 WorldToScreenPoint(std::nullptr_t, const core::Vector3& worldPoint) {
        return {worldPoint.x, worldPoint.y};
    }

    // The point of the rectangle's plane under a screen point, in the rectangle's own space (pivot
    // at 0, 0).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const core::Vector2& screenPoint,
                                                   core::Vector2& localOut) {
        return rect.ScreenPointToLocal(screenPoint, localOut);
    }
    static bool RectangleContainsScreenPoint(const RectTransform& rect,
                                             const core::Vector2& screenPoint) {
        return rect.ContainsScreenPoint(screenPoint);
    }
};

}  // namespace ui
