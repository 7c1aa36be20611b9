#pragma once
// The rigid bodies a mover carries (its own and those below it). A body is
// handed to physics, detached from the mover, as soon as it wakes, so a hit
// crate or enemy falls off instead of being dragged along; it is never taken
// up again.
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class CarriedBodies {
public:
    // Takes the bodies on `root` and below it.
    void Collect(core::GameObject& root);
    // Detaches every carried body that is no longer kinematic.
    void ReleaseWoken();

    const std::vector<core::Ref<core::Rigidbody>>& bodies() const { return bodies_; }

private:
    std::vector<core::Ref<core::Rigidbody>> bodies_;
};
