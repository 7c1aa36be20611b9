#pragma once
// Looks over the whole aim range with plain rays through the crosshair, as
// the real shot's ray goes, and picks where to aim next: the middle of the
// live enemy seen largest (through glass and balloons, never past a
// civilian), else a bomb.
#include <optional>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"

struct Aim {
    float yaw = 180, pitch = 0;  // degrees; positive pitch looks down
};

class ShotFinder {
public:
    // `viewRig` is the transform aiming turns, `anchor` the view the render
    // camera copies; both and the camera are put back as they were.
    ShotFinder(core::Transform& viewRig, core::Transform& anchor, render::Camera& view,
               core::Vector2 crosshair);

    std::optional<Aim> Find() const;

private:
    // What a shot at this aim strikes first that is worth an arrow; null when nothing.
    core::Component* TargetAt(const Aim& aim) const;
    // The aim near `around` deepest inside what strikes `target`.
    Aim Centre(const Aim& around, const core::Component* target) const;

    core::Transform& viewRig_;
    core::Transform& anchor_;
    render::Camera& view_;
    core::Vector2 crosshair_;
};
