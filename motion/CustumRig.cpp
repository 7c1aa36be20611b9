/*
 * Blends the local pose of each bone between two stored poses by one shared value. The five lists
 * are parallel by index, so posing stops at the shortest of them.
 */
#include "motion/CustumRig.h"

#include <algorithm>

void CustumRig::Reflect(core::ClassBuilder<CustumRig>& c) {
    c.Field("allBeginAngle", &CustumRig::allBeginAngle)
        .Field("allBeginPos", &CustumRig::allBeginPos)
        .Field("allTargetAngle", &CustumRig::allTargetAngle)
        .Field("allTargetPos", &CustumRig::allTargetPos)
        .Field("allTransform", &CustumRig::allTransform)
        .Field("value", &CustumRig::value);
}

size_t CustumRig::PosedBones() const {
    // With 10 bones but 8 target positions this gives 8: bones 8 and 9 are left alone and no list
    // is read past its end.
    return std::min({allTransform.size(), allBeginAngle.size(), allBeginPos.size(),
                     allTargetAngle.size(), allTargetPos.size()});
}

void CustumRig::Start() {
    if (PosedBones() != allTransform.size())
        core::LogError(core::ObjectPath(&gameObject()), ": CustumRig has ", allTransform.size(),
                       " bones but fewer pose entries; only the first ", PosedBones(),
                       " are posed");
}

void CustumRig::LateUpdate() {
    const size_t count = PosedBones();
    for (size_t i = 0; i < count; ++i) {
        core::Transform* bone = allTransform[i].Get();
        // An empty slot is skipped without shifting the pose entries of the bones after it.
        if (!bone) continue;
        bone->SetLocalRotation(core::LerpQuat(allBeginAngle[i], allTargetAngle[i], value));
        bone->SetLocalPosition(core::Lerp(allBeginPos[i], allTargetPos[i], value));
    }
}

ARCHERY_CLASS(CustumRig);
