/*
 * Forwards hits with the struck transform unchanged, so the body can tell head from limb.
 */
#include "targets/Proxy.h"

#include "targets/EnemyBody.h"

bool Proxy::active() {
    // False once the body is gone or already down.
    return body && body->isActive;
}

void Proxy::ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                     const core::Vector3& force) {
    if (body) body->ApplyHit(point, myTransform, hitType, force);
}

ARCHERY_CLASS(Proxy);
