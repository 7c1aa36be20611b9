/*
 * Answers an arrow with sparks and a knock, and other hits with a push. WakeStep runs first in
 * both cases, so a settled prop is simulated again even after an arrow that does not push it.
 */
#include "targets/HardDynamicObject.h"

#include "audio/Audio.h"
#include "targets/ParticleSpark.h"

void HardDynamicObject::ApplyHit(const core::Vector3& point, core::Transform*, HitType hitType,
                                 const core::Vector3& force) {
    WakeStep();
    if (hitType != HitType::Bullet) {
        if (auto* rigidbody = GetComponent<core::Rigidbody>())
            rigidbody->AddForce(force, core::ForceMode::Force);
        return;
    }
    // Arrows never push hard objects: sparks and a knock only.
    if (ParticleSpark::me) ParticleSpark::me->Create(point);
    if (AudioManager::me) AudioManager::me->Rock();
}

ARCHERY_CLASS(HardDynamicObject);
