/*
 * Turns one collider description into a Bullet shape with the scale baked into its dimensions,
 * plus a volume. Each case works out scaled sizes, gives up with a null shape and zero volume if
 * there is too little to build from, then makes the shape and adjusts its margin where the kind
 * needs it. The sign of the scale is dropped, so -2 sizes a shape as 2 does.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/BulletMath.h"

namespace physics {
namespace {

using Kind = core::ColliderShape::Kind;

constexpr float kMinDimension = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kPi = std::numbers::pi_v<float>;

// Bullet keeps a margin inside boxes and cylinders; thin ones need a thinner margin.
float MarginFor(const btVector3& halfExtents) {
    // A fifth of the smallest half extent, up to the default: 0.5 gives 0.04, while 0.05 gives
    // 0.01.
    return std::min(kDefaultMargin, 0.2f * halfExtents[halfExtents.minAxis()]);
}

float MaxOf(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

BuiltShape BuildShape(const core::ColliderShape& d, const core::Vector3& scale) {
    core::Vector3 s = glm::abs(scale);
    BuiltShape out;
    switch (d.kind) {
        case Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3.
            btVector3 half = ToBt(glm::abs(d.size) * s * 0.5f);
            if (half[half.minAxis()] < kMinDimension) return out;
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(MarginFor(half));
            out.volume = 8 * half.x() * half.y() * half.z();
            out.shape = std::move(box);
            break;
        }
        case Kind::Sphere: {
            float r = std::abs(d.radius) * std::max({s.x, s.y, s.z});
            if (r < kMinDimension) return out;
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case Kind::Capsule: {
            // An out-of-range direction falls to the nearer end of 0 to 2. The other two axes
            // scale the radius: for axis 1 they are (1 + 1) % 3 = 2 and (1 + 2) % 3 = 0.
            int axis = std::clamp(d.direction, 0, 2);
            float r = std::abs(d.radius) * MaxOf(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float h = std::abs(d.height) * s[axis];
            if (r < kMinDimension) return out;
            // The straight part between the caps; a capsule shorter than its width is a sphere.
            float straight = std::max(0.0f, h - 2 * r);
            // A radius of 0.5 and a height of 2 leave a straight part of 1, the length Bullet's
            // capsules expect in place of the total height.
            if (axis == 0) {
                out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
            } else if (axis == 1) {
                out.shape = std::make_unique<btCapsuleShape>(r, straight);
            } else {
                out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            }
            out.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case Kind::Cylinder: {
            btVector3 half = ToBt(glm::abs(d.size) * s * 0.5f);
            if (half[half.minAxis()] < kMinDimension) return out;
            // This Bullet cylinder stands along Y, so X and Z act as the radii in the volume
            // below.
            auto cylinder = std::make_unique<btCylinderShape>(half);
            cylinder->setMargin(MarginFor(half));
            out.volume = kPi * half.x() * half.z() * 2 * half.y();
            out.shape = std::move(cylinder);
            break;
        }
        case Kind::Cone: {
            float r = std::abs(d.radius) * MaxOf(s.x, s.z);
            float h = std::abs(d.height) * s.y;
            if (r < kMinDimension || h < kMinDimension) return out;
            auto cone = std::make_unique<btConeShape>(r, h);
            cone->setMargin(std::min(0.01f, 0.1f * std::min(r, h)));
            out.volume = kPi * r * r * h / 3;
            out.shape = std::move(cone);
            break;
        }
        case Kind::ConvexHull: {
            // Fewer than four points cannot enclose a volume.
            if (d.points.size() < 4) return out;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounding box update, done once after the loop instead of
            // for every point.
            for (const auto& p : d.points) hull->addPoint(ToBt(p * d.size * s), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            btVector3 lo, hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            if (extent[extent.minAxis()] < kMinDimension) return out;
            // The margin grows a hull outwards; keep it small.
            hull->setMargin(std::min(0.01f, 0.1f * extent[extent.minAxis()]));
            hull->initializePolyhedralFeatures();
            // Half the bounding box stands in for the hull's true volume: extents of 1, 2 and 3
            // give 3.
            out.volume = 0.5f * extent.x() * extent.y() * extent.z();
            out.shape = std::move(hull);
            break;
        }
    }
    return out;
}

}  // namespace physics
