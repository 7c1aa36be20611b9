#pragma once
// A simulated or kinematic body, made of the colliders on its object and
// below it. A simulated body writes its pose to its transform after every
// physics step; a kinematic one follows its transform (and so any parent that
// moves it), moving there over the step so that it pushes what it meets and
// reports its speed in collisions. Setting the transform's pose from code
// places either. Resting bodies fall asleep and cost almost nothing until
// something touches or changes them.
#include "platform/core/Component.h"
#include "platform/physics/BodyId.h"

namespace physics {
class BodyTable;
}

namespace core {

enum class ForceMode {
    Force,           // continuous: a velocity change of force × step / mass over the next step
    Impulse,         // a velocity change of force / mass, at once
    VelocityChange,  // a velocity change of force, at once
    Acceleration,    // continuous, ignoring mass: force × step
};

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float mass);  // above 0
    // Slows the body by drag × its speed per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Switchable at run time; the body keeps its pose either way.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    Vector3 worldCenterOfMass() const;

    // Ignored by kinematic bodies. Continuous forces added while no step runs
    // (the world frozen) wait for the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    static void Reflect(ClassBuilder<Rigidbody>& c);

private:
    friend class physics::BodyTable;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    physics::BodyId record_;
    bool queued_ = false;
    Vector3 pendingForce_{0, 0, 0};
    bool forceQueued_ = false;
};

}  // namespace core
