#pragma once
// A carrier that keeps its offset to a moving target, with the props on it.
// A stage with a follower is a boss level.
#include "motion/CarriedBodies.h"
#include "platform/core/Core.h"

class FollowTarget : public core::Component {
public:
    core::Ref<core::Transform> target;

    static void Reflect(core::ClassBuilder<FollowTarget>& c) {
        c.Field("target", &FollowTarget::target);
    }

    void Start() override;
    void FixedUpdate() override;

    const CarriedBodies& carried() const { return rb2d; }

private:
    core::Vector3 v{0, 0, 0};  // from the target to this object, at the first frame
    float timer = 0.6f;        // physics seconds before following starts
    CarriedBodies rb2d;
};
