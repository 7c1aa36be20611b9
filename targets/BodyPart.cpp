/*
 * Filters collisions by impact strength and by the other object's name, then turns the strength
 * into an amount for the sound.
 */
#include "targets/BodyPart.h"

#include <glm/glm.hpp>

#include "audio/Audio.h"
#include "targets/DynamicObject.h"

void BodyPart::OnCollisionEnter(const core::Collision& collision) {
    const float s = glm::dot(collision.relativeVelocity, collision.relativeVelocity);
    // s is the squared speed, so the limit of 3 means about 1.73 units per second.
    if (s <= 3 || !AudioManager::me) return;
    const core::Collider* other = collision.collider.Get();
    if (other && other->gameObject().name.find("mixamo") != std::string::npos) return;
    AudioManager::me->BodyImpect(DynamicObject::ImpactAmount(s));
}

ARCHERY_CLASS(BodyPart);
