#pragma once
// Holds this object's Rigidbody to `connectedBody` (or to its place in the
// world when there is none) at `anchor`, letting it twist about `axis` between
// the twist limits and swing within the swing limits (degrees), measured from
// the pose the two bodies had when the joint was created. Destroying the
// component removes the joint.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace physics {
class JointTable;
}

namespace core {

class Rigidbody;

class CharacterJoint : public Component {
public:
    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    // Measures the rest pose again from where both bodies are now.
    void SetConnectedBody(Rigidbody* body);

    Vector3 anchor() const { return anchor_; }
    Vector3 axis() const { return axis_; }
    Vector3 swingAxis() const { return swingAxis_; }
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    float swing1Limit() const { return swing1Limit_; }  // about swingAxis
    float swing2Limit() const { return swing2Limit_; }  // about axis × swingAxis
    bool enableCollision() const { return enableCollision_; }

    void Awake() override;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    static void Reflect(ClassBuilder<CharacterJoint>& c);

private:
    friend class physics::JointTable;
    void MeasureRest();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0, 0, 0};
    Vector3 axis_{1, 0, 0};
    Vector3 swingAxis_{0, 1, 0};
    float lowTwistLimit_ = -20;
    float highTwistLimit_ = 70;
    float swing1Limit_ = 40;
    float swing2Limit_ = 40;
    bool enableCollision_ = false;

    // The joint's frame in this object's frame, and this object's pose in the
    // connected body's frame, as they were at creation.
    Vector3 restAnchor_{0, 0, 0};
    Quaternion restBasis_{1, 0, 0, 0};
    Vector3 restOffsetPosition_{0, 0, 0};
    Quaternion restOffsetRotation_{1, 0, 0, 0};
    int slot_ = -1;
    bool queued_ = false;
};

}  // namespace core
