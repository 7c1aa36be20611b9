#pragma once
// A mover that goes from its own pose at the first frame to its target's
// pose and back, for ever, once play has begun: `speed` legs per second.
// What the pose is (a position, a rotation) is the subclass's.
#include "motion/CarriedBodies.h"
#include "platform/core/Core.h"

class PingPongMover : public core::Component {
public:
    core::Ref<core::Transform> target;  // the far end; default: the first child
    float speed = 1;

    static void Reflect(core::ClassBuilder<PingPongMover>& c) {
        c.Field("target", &PingPongMover::target).Field("speed", &PingPongMover::speed);
    }

    void Start() override;
    void FixedUpdate() override;

    // Position along the way: 0 at the start pose, 1 at the target's.
    float time() const { return time_; }
    bool isReverse() const { return isReverse_; }
    const CarriedBodies& carried() const { return rb2d; }

protected:
    // Takes the two end poses: own and `target`'s.
    virtual void TakeEnds(const core::Transform& end) = 0;
    // Puts the object at the blend of the two ends at t in 0..1.
    virtual void Place(float t) = 0;

private:
    bool isReverse_ = false;
    CarriedBodies rb2d;
    float time_ = 0;
};
