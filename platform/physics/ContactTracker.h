#pragma once
// Finds the pairs of colliders that began touching in a step and delivers
// "collision begins" and "trigger entered" to both sides. A pair begins when
// a contact point first reaches zero distance and stays touching while
// Bullet keeps contact points for it, so resting and sleeping bodies do not
// begin again and again. Events are copied out of Bullet before any
// component runs, so components may destroy, switch off or add anything.
#include <btBulletDynamicsCommon.h>

#include <compare>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Collision.h"

namespace core {
class Collider;
}

namespace physics {

class BodyTable;

class ContactTracker {
public:
    void Collect(const BodyTable& bodies, btCollisionDispatcher& dispatcher);
    void Dispatch();

private:
    struct PairKey {
        uint32_t a, generationA, b, generationB;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        PairKey key;
        bool penetrating;   // some point at zero distance or closer
        core::Collider* a;  // of the manifold's first body
        core::Collider* b;
        const btPersistentManifold* manifold;
    };
    struct Contact {
        core::Vector3 point;
        core::Vector3 normal;  // towards the pair's first collider
        float separation;
    };
    struct Begin {
        core::Ref<core::Collider> a, b;
        core::Vector3 velocityA, velocityB;
        bool trigger;
        size_t firstContact, contactCount;
    };

    static PairKey KeyOf(const core::Collider& a, const core::Collider& b);
    void DeliverCollision(core::Collider& self, core::Collider& other, const Begin& begin,
                          bool selfIsA);
    void DeliverTrigger(core::Collider& self, core::Collider& other);
    // The components told about `self`: on its object, and on its body's object.
    void CollectTargets(const core::Collider& self);

    std::vector<Touch> touches_;
    std::vector<PairKey> touching_, nowTouching_;
    std::vector<Begin> begins_;
    std::vector<Contact> contacts_;
    std::vector<core::Ref<core::Component>> targets_;
    core::Collision collision_;
};

}  // namespace physics
