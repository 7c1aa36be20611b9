/*
 * Turns Bullet's contact manifolds into one-time "begin" events and delivers them to the
 * components on both sides. Collect runs first: it gathers manifolds with contact points, groups
 * them by collider pair and compares the pairs with those kept from the previous call. Dispatch
 * then works from the copied events, so contacts_ must stay as Collect left it until Dispatch is
 * done. The sorted touching_ list is the memory between steps that keeps a lasting contact from
 * beginning again.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

using core::Collider;
using core::Vector3;

namespace {

// Reads the velocity stored in the body's record rather than asking Bullet for the current one; an
// object without a record, or not of the Rigid kind, counts as standing still.
Vector3 StepVelocityOf(const BodyTable& bodies, const btCollisionObject& object) {
    const BodyRecord* r = bodies.RecordOf(object);
    return r && r->kind == BodyKind::Rigid ? r->stepVelocity : Vector3(0, 0, 0);
}

}  // namespace

// Gives the same key whichever way round the pair comes: handles (7,1) and (3,2) yield {3,2,7,1}
// in both orders. The generation is part of the key, so a collider that reuses a handle index does
// not inherit an old pair's touching state.
ContactTracker::PairKey ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    std::pair<uint32_t, uint32_t> ka{a.HandleIndex(), a.HandleGeneration()},
        kb{b.HandleIndex(), b.HandleGeneration()};
    if (kb < ka) std::swap(ka, kb);
    return {ka.first, ka.second, kb.first, kb.second};
}

// Bodies that settle on each other rest a hair apart (Bullet keeps a small
// gap at rest); within this distance a pair counts as touching, so a fall onto
// a resting or frozen prop begins on its impact step.
constexpr float kTouchDistance = 0.005f;

void ContactTracker::Collect(const BodyTable& bodies, btCollisionDispatcher& dispatcher) {
    touches_.clear();
    begins_.clear();
    contacts_.clear();

    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        // One manifold per pair of shapes, so its first point names both colliders.
        const btManifoldPoint& first = m->getContactPoint(0);
        // m_index0 and m_index1 are the child shape indices within each body, so a body built from
        // several colliders still yields the one that was hit.
        Collider* a = bodies.ColliderAt(*m->getBody0(), first.m_index0);
        Collider* b = bodies.ColliderAt(*m->getBody1(), first.m_index1);
        if (!a || !b) continue;
        bool penetrating = false;
        for (int p = 0; p < points && !penetrating; ++p)
            penetrating = m->getContactPoint(p).getDistance() <= kTouchDistance;
        // The raw pointers and the manifold serve within this call; what outlives it goes into
        // begins_ as Refs and into contacts_ as copies.
        touches_.push_back({KeyOf(*a, *b), penetrating, a, b, m});
    }
    // Sorting puts manifolds of the same pair side by side for the grouping below, and makes
    // nowTouching_ come out in key order, which the next call's binary search depends on.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key; });

    nowTouching_.clear();
    for (size_t i = 0; i < touches_.size();) {
        size_t end = i;
        bool penetrating = false;
        for (; end < touches_.size() && touches_[end].key == touches_[i].key; ++end)
            penetrating = penetrating || touches_[end].penetrating;
        const PairKey& key = touches_[i].key;
        bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
        // Beginning needs a point within kTouchDistance, staying needs just a manifold with
        // points. A pair that begins at 0.004 and drifts to 0.01 is still touching, and coming
        // back to 0.004 raises no second event.
        if (penetrating || wasTouching) nowTouching_.push_back(key);
        if (penetrating && !wasTouching) {
            const Touch& f = touches_[i];
            // Contacts are noted as a start index and a count, since contacts_ may reallocate
            // while later pairs append to it.
            Begin begin{f.a,
                        f.b,
                        StepVelocityOf(bodies, *f.manifold->getBody0()),
                        StepVelocityOf(bodies, *f.manifold->getBody1()),
                        f.a->isTrigger() || f.b->isTrigger(),
                        contacts_.size(),
                        0};
            for (size_t k = i; k < end; ++k) {
                const btPersistentManifold* m = touches_[k].manifold;
                // Manifolds of one pair may name its colliders in opposite order; normals from
                // such a manifold are turned so that all of them point towards f.a.
                bool flipped = touches_[k].a != f.a;
                for (int p = 0; p < m->getNumContacts(); ++p) {
                    const btManifoldPoint& point = m->getContactPoint(p);
                    if (point.getDistance() > kTouchDistance) continue;
                    // Bullet's normal points from the second body towards the first.
                    Vector3 normal = FromBt(point.m_normalWorldOnB);
                    contacts_.push_back(
                        {FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                         flipped ? -normal : normal, point.getDistance()});
                }
            }
            begin.contactCount = contacts_.size() - begin.firstContact;
            begins_.push_back(begin);
        }
        i = end;
    }
    touching_.swap(nowTouching_);
}

void ContactTracker::Dispatch() {
    auto live = [](const core::Ref<Collider>& c) { return c && c->isActiveAndEnabled(); };
    for (const Begin& begin : begins_) {
        // Handlers of an earlier event may have destroyed or disabled either collider, so both are
        // checked here and again before the second side is told.
        if (!live(begin.a) || !live(begin.b)) continue;
        if (begin.trigger) {
            DeliverTrigger(*begin.a, *begin.b);
            if (live(begin.a) && live(begin.b)) DeliverTrigger(*begin.b, *begin.a);
        } else {
            DeliverCollision(*begin.a, *begin.b, begin, true);
            if (live(begin.a) && live(begin.b)) DeliverCollision(*begin.b, *begin.a, begin, false);
        }
    }
    begins_.clear();
}

// Takes a snapshot of handles before any handler runs, so handlers can add or remove components
// without disturbing the loop over targets_. The transform is left out, and a body on the
// collider's own object does not add that object twice.
void ContactTracker::CollectTargets(const Collider& self) {
    targets_.clear();
    auto add = [this](const core::GameObject& o) {
        for (auto& c : o.components())
            if (c.get() != &o.transform()) targets_.emplace_back(c.get());
    };
    add(self.gameObject());
    core::Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &self.gameObject()) add(body->gameObject());
}

void ContactTracker::DeliverCollision(Collider& self, Collider& other, const Begin& begin,
                                      bool selfIsA) {
    core::Rigidbody* otherBody = other.attachedRigidbody();
    core::GameObject& otherObject = otherBody ? otherBody->gameObject() : other.gameObject();
    // collision_ is one shared object, refilled for each delivery so that its contact buffer is
    // reused.
    collision_.collider = &other;
    collision_.rigidbody = otherBody;
    collision_.gameObject = &otherObject;
    collision_.transform = &otherObject.transform();
    // Other side minus own side: if A falls at y = -5 onto a static B, A is told +5 and B is told
    // -5.
    collision_.relativeVelocity =
        selfIsA ? begin.velocityB - begin.velocityA : begin.velocityA - begin.velocityB;
    collision_.contacts.clear();
    for (size_t k = begin.firstContact; k < begin.firstContact + begin.contactCount; ++k) {
        const Contact& c = contacts_[k];
        collision_.contacts.push_back(
            {c.point, selfIsA ? c.normal : -c.normal, c.separation, &self, &other});
    }
    CollectTargets(self);
    // Each target is resolved right before its call, because the handler before it may have
    // destroyed or disabled it.
    for (auto& target : targets_)
        if (core::Component* c = target.Get(); c && c->isActiveAndEnabled())
            c->OnCollisionEnter(collision_);
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other) {
    CollectTargets(self);
    for (auto& target : targets_)
        if (core::Component* c = target.Get(); c && c->isActiveAndEnabled())
            c->OnTriggerEnter(other);
}

}  // namespace physics
