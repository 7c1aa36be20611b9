#pragma once
// On a character's body part: plays the body-impact sound when it strikes
// something that is not another character bone.
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class BodyPart : public core::Component {
public:
    void OnCollisionEnter(const core::Collision& collision) override;
};
