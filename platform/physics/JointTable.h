#pragma once
// The constraints of character joints. A joint's constraint exists while the
// joint is active and both its bodies are in the world; when a body is
// rebuilt or removed its constraints go first and come back with it.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/BodyId.h"

namespace core {
class CharacterJoint;
}

namespace physics {

class BodyTable;
class BulletWorld;

class JointTable {
public:
    explicit JointTable(BulletWorld& bullet);
    ~JointTable();
    JointTable(const JointTable&) = delete;
    JointTable& operator=(const JointTable&) = delete;

    void JointChanged(core::CharacterJoint& joint);  // enabled, disabled or reconnected
    void JointDestroyed(core::CharacterJoint& joint);
    void DetachBody(BodyId body);
    // Builds the constraints whose bodies are ready; run after the bodies' flush.
    void Flush(BodyTable& bodies);
    // Bullet keeps a kinematic body out of the sleeping islands, so what hangs
    // from one by a joint would sleep on while it moves; run after the poses'
    // sync, before the step.
    void WakeWhatHangsFromMovingBodies();
    void RemoveAll();

private:
    struct JointRecord {
        core::Ref<core::CharacterJoint> joint;
        std::unique_ptr<btConeTwistConstraint> constraint;
        BodyId own, connected;
        bool used = false;
        bool queued = false;
        bool reportedMissingBody = false;
    };
    void Queue(int slot);
    void RemoveConstraint(JointRecord& r);
    void Build(JointRecord& r, BodyTable& bodies, int slot);

    BulletWorld& bullet_;
    std::vector<JointRecord> records_;
    std::vector<int> freeSlots_;
    std::vector<int> queue_, pass_;
};

}  // namespace physics
