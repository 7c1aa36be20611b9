/*
 * Answers ray casts and sphere overlaps by running one Bullet callback over the main world and
 * then, if it holds anything, over the world of parked bodies. The broad phase picks candidates;
 * the callbacks map them back to colliders through the body table and filter by state, layer and
 * trigger setting. A ray keeps the nearest hit across both worlds, while an overlap gathers
 * colliders that pass a shape test. Nothing here flushes or syncs bodies, so the caller must bring
 * the worlds up to date first.
 */
#include "platform/physics/WorldQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParkedBodies.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

using core::Collider;
using core::Vector3;

namespace {

// Rays longer than this lose precision in single floats; no stage comes near it.
constexpr float kLongestRay = 10000;

bool Accepts(const Collider* c, uint32_t layerMask, bool hitTriggers) {
    return c && c->isActiveAndEnabled() &&
           (layerMask & core::Layers::MaskOf(c->gameObject().layer())) &&
           (hitTriggers || !c->isTrigger());
}

// A cheap first cut on the broad phase group, before any shape is tested; Accepts still checks
// each collider's own trigger flag.
bool MaySkipTriggers(const btBroadphaseProxy* proxy, bool hitTriggers) {
    return !hitTriggers && (proxy->m_collisionFilterGroup & kTriggerGroup);
}

// m_closestHitFraction starts at 1, the end of the ray, and shrinks with each accepted hit. It
// carries over when the same object serves a second rayTest.
struct NearestHit : btCollisionWorld::RayResultCallback {
    NearestHit(const BodyTable& bodies, uint32_t layerMask, bool hitTriggers)
        : bodies(bodies), layerMask(layerMask), hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !MaySkipTriggers(proxy, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // A compound reports the child it hit as a "triangle index".
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = bodies.ColliderAt(*result.m_collisionObject, child);
        // Returning the old fraction for a refused collider leaves the ray as long as it was, so
        // something behind it can still be hit. An equal fraction is refused too, so the first of
        // two tied hits stays.
        if (!Accepts(c, layerMask, hitTriggers) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = c;
        // The normal may come in the object's space; the basis alone turns it, since a direction
        // must not be shifted by the position.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    const BodyTable& bodies;
    uint32_t layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Whether a sphere at `center` (world) overlaps a convex shape placed at
// `pose`. Boxes, spheres and capsules have closed forms; other shapes go to GJK.
bool SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                   btScalar radius, btSphereShape& probe) {
    // In the shape's own space a box is aligned to the axes and the shapes below are centred on
    // the origin, which the closed forms rely on.
    btVector3 local = pose.invXform(center);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // The nearest point of the box: with half extents of 1, a centre at (3, 0, 0) clamps
            // to (1, 0, 0), a squared distance of 4, so a radius of 2 just touches. A centre
            // inside clamps to itself and gives 0.
            btVector3 nearest(btClamped(local.x(), -half.x(), half.x()),
                              btClamped(local.y(), -half.y(), half.y()),
                              btClamped(local.z(), -half.z(), half.z()));
            return (local - nearest).length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return local.length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            int axis = capsule.getUpAxis();
            // Half height covers only the straight part, so the centre is clamped to the segment
            // between the caps and the radius accounts for the rest.
            btVector3 onAxis(0, 0, 0);
            onAxis[axis] =
                btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            btScalar reach = radius + capsule.getRadius();
            return (local - onAxis).length2() <= reach * reach;
        }
        default:
            break;
    }
    if (!shape.isConvex()) return false;
    // The probe is shared by the overlaps of one WorldQueries and resized here, so they must not
    // run at the same time.
    probe.setUnscaledRadius(radius);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(&probe, static_cast<const btConvexShape*>(&shape), &simplex,
                          &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), center);
    input.m_transformB = pose;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // The distance is negative when the shapes penetrate and zero when they just touch.
    return result.m_hasResult && result.m_distance <= 0;
}

struct SphereOverlap : btBroadphaseAabbCallback {
    SphereOverlap(const BodyTable& bodies, const btVector3& center, btScalar radius,
                  uint32_t layerMask, bool hitTriggers, btSphereShape& probe,
                  std::vector<Collider*>& results)
        : bodies(bodies),
          center(center),
          radius(radius),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          probe(probe),
          results(results) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (MaySkipTriggers(proxy, hitTriggers)) return true;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* r = bodies.RecordOf(object);
        if (!r) return true;
        for (size_t i = 0; i < r->children.size(); ++i) {
            Collider* c = r->children[i].collider.Get();
            if (!Accepts(c, layerMask, hitTriggers)) continue;
            btTransform pose = object.getWorldTransform();
            // A compound's children have poses relative to the body; without a compound the shape
            // sits at the body's own pose. Child indices must match between the record and the
            // compound.
            if (r->compound) pose = pose * r->compound->getChildTransform(static_cast<int>(i));
            // The search keeps a collider from being added twice, even if the list already held it
            // on entry.
            if (SphereTouches(*r->children[i].shape, pose, center, radius, probe) &&
                std::find(results.begin(), results.end(), c) == results.end())
                results.push_back(c);
        }
        return true;
    }

    const BodyTable& bodies;
    btVector3 center;
    btScalar radius;
    uint32_t layerMask;
    bool hitTriggers;
    btSphereShape& probe;
    std::vector<Collider*>& results;
};

}  // namespace

WorldQueries::WorldQueries(BulletWorld& bullet, const BodyTable& bodies, ParkedBodies& parked)
    : bullet_(bullet), bodies_(bodies), parked_(parked) {}

bool WorldQueries::Raycast(const Vector3& origin, const Vector3& direction, core::RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
    float length = glm::length(direction);
    // The negated tests turn away NaN as well as a zero direction and a distance of zero or less.
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    // An infinite distance would put the end point at infinity, so it is cut to a finite length.
    float distance = std::min(maxDistance, kLongestRay);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * distance);
    NearestHit nearest(bodies_, layerMask, hitTriggers);
    bullet_.world().rayTest(from, to, nearest);
    if (parked_.count() > 0) parked_.world().rayTest(from, to, nearest);  // keeps the nearest
    if (!nearest.collider) return false;
    // A caller that only needs a yes or no may pass null. Fractions are of the cut distance: 0.25
    // of a ray 40 long gives 10.
    if (hit) {
        hit->point = FromBt(from.lerp(to, nearest.m_closestHitFraction));
        hit->normal =
            nearest.normal.fuzzyZero() ? Vector3(0, 0, 0) : FromBt(nearest.normal.normalized());
        hit->distance = nearest.m_closestHitFraction * distance;
        hit->collider = nearest.collider;
        core::Rigidbody* body = nearest.collider->attachedRigidbody();
        hit->rigidbody = body;
        hit->transform = body ? &body->transform() : &nearest.collider->transform();
    }
    return true;
}

void WorldQueries::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                 bool hitTriggers, std::vector<Collider*>& results) {
    // Refuses NaN and negative radii. Results are only appended to, so entries already in the list
    // stay.
    if (!(radius >= 0)) return;
    // A radius of 0 becomes 0.0001, so a point is tested as a tiny sphere.
    btScalar r = std::max(radius, 1e-4f);
    btVector3 c = ToBt(center), reach(r, r, r);
    SphereOverlap overlap(bodies_, c, r, layerMask, hitTriggers, probeShape_, results);
    // The box around the sphere is a coarse test whose corners reach past it, so the callback
    // still checks the shapes.
    bullet_.world().getBroadphase()->aabbTest(c - reach, c + reach, overlap);
    if (parked_.count() > 0)
        parked_.world().getBroadphase()->aabbTest(c - reach, c + reach, overlap);
}

}  // namespace physics
