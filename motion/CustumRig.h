#pragma once
// A pose blender for hand-built rigs: every late frame each bone takes the
// blend of its start and end pose at `value`, which designers animate.
#include <vector>

#include "platform/core/Core.h"

class CustumRig : public core::Component {
public:
    // One entry per bone, in the order of allTransform.
    std::vector<core::Quaternion> allBeginAngle;  // local rotations of the start pose
    std::vector<core::Vector3> allBeginPos;       // local positions of the start pose
    std::vector<core::Quaternion> allTargetAngle;
    std::vector<core::Vector3> allTargetPos;
    std::vector<core::Ref<core::Transform>> allTransform;
    float value = 0;  // 0: start pose, 1: end pose

    static void Reflect(core::ClassBuilder<CustumRig>& c);

    void Start() override;
    void LateUpdate() override;

private:
    // Bones that have every pose entry; the rest is reported at the first frame and left alone.
    size_t PosedBones() const;
};
