/*
 * Passes a collision through a series of exclusions, and what remains becomes a Dynamic hit on the
 * object found in Awake. The exclusions cover a finished game, the settling phase, certain object
 * names and zombies meeting civilians.
 */
#include "targets/DestroyOnHit.h"

#include <algorithm>

#include "gameplay/Gameplay.h"
#include "targets/EnemyBody.h"
#include "targets/Proxy.h"

void DestroyOnHit::Awake() {
    myDynamic = GetComponent<DynamicObject>();
}

void DestroyOnHit::OnCollisionEnter(const core::Collision& collision) {
    if (GamePlayManager::me && GamePlayManager::me->isGameOver) return;
    DynamicObject* dynamic = myDynamic.Get();
    if (!dynamic) return;
    core::Collider* other = collision.collider.Get();
    // Unless check is set, collisions are ignored until isInit is true, and after that those with
    // colliders listed in initial, so resting contacts do not count as hits.
    if (!check) {
        if (!dynamic->isInit) return;
        const auto& touched = dynamic->initial;
        if (std::any_of(touched.begin(), touched.end(),
                        [other](const auto& c) { return c.Get() == other; }))
            return;
    }
    const core::GameObject* otherObject = collision.gameObject.Get();
    const std::string otherName = otherObject ? otherObject->name : std::string();
    if (otherName == "Safe") return;
    if (gameObject().name == "Safe" && otherName == "Zombie") return;
    // A zombie walking into a civilian freezes both instead of knocking either over.
    const Proxy* proxy = other ? other->GetComponent<Proxy>() : nullptr;
    const EnemyBody* otherBody = proxy ? proxy->body.Get() : nullptr;
    if (otherBody && ((IsPeople && otherBody->isZombie) || (isZombie && otherBody->IsSivilian))) {
        // This freezes the object's own body; the other one has to do the same from its own
        // collision callback.
        if (auto* rigidbody = GetComponent<core::Rigidbody>()) rigidbody->SetIsKinematic(true);
        return;
    }
    if (collision.contacts.empty()) return;
    const core::ContactPoint& contact = collision.contacts[0];
    // The hit goes to the collider that was touched, such as one limb, and falls back to this
    // object's transform.
    core::Transform* mine =
        contact.thisCollider ? &contact.thisCollider->transform() : &transform();
    // The force grows with the impact speed: 5 units per second gives 500.
    dynamic->ApplyHit(contact.point, mine, DynamicObject::HitType::Dynamic,
                      collision.relativeVelocity * 100.0f);
}

ARCHERY_CLASS(DestroyOnHit);
