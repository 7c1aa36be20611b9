#include "tools/level_checker/ShotFinder.h"

#include <utility>
#include <vector>

#include "platform/physics/Physics.h"
#include "targets/Targets.h"

namespace {

constexpr float kMinYaw = 163, kMaxYaw = 197, kMinPitch = -20, kMaxPitch = 5;
// Degrees between sampled aims: coarse first, finer when that finds no
// enemy (a far one can stand between two coarse rays).
constexpr float kSteps[] = {1.0f, 0.25f};
constexpr float kRayLength = 100;
constexpr int kMostPierced = 4;  // glass and balloons a ray may pass before it counts

bool IsLiveEnemy(const DynamicObject& object) {
    const auto* body = dynamic_cast<const EnemyBody*>(&object);
    return body && body->isActive && !body->IsSivilian;
}

bool IsCivilian(const DynamicObject& object) {
    const auto* body = dynamic_cast<const EnemyBody*>(&object);
    return body && body->IsSivilian;
}

bool IsBomb(DynamicObject& object) {
    return dynamic_cast<Bomb*>(&object) && object.active();
}

// What the pierce reaches once every collider of `enemy` is out of the way.
bool PiercesIntoACivilian(core::RaycastHit hit, const core::Vector3& direction,
                          const DynamicObject& enemy) {
    const uint32_t mask = core::Layers::GetMask({"Default"});
    for (int passed = 0; passed < 16 && &hit.transform->gameObject() == &enemy.gameObject();
         ++passed)
        if (!core::Physics::Raycast(hit.point + direction * 0.01f, direction, hit, kRayLength, mask,
                                    core::QueryTriggerInteraction::Ignore) ||
            !hit.transform)
            return false;
    const auto* next = hit.transform->gameObject().GetComponent<DynamicObject>();
    return next && IsCivilian(*next);
}

}  // namespace

ShotFinder::ShotFinder(core::Transform& viewRig, core::Transform& anchor, render::Camera& view,
                       core::Vector2 crosshair)
    : viewRig_(viewRig), anchor_(anchor), view_(view), crosshair_(crosshair) {}

core::Component* ShotFinder::TargetAt(const Aim& aim) const {
    viewRig_.SetEulerAngles({aim.pitch, aim.yaw, 0});
    core::Transform& camera = view_.transform();
    camera.SetPositionAndRotation(anchor_.position(), anchor_.rotation());
    const render::CameraRay ray = view_.ScreenPointToRay(crosshair_);
    const uint32_t mask = core::Layers::GetMask({"Default"});
    core::Vector3 origin = ray.origin;
    for (int pierced = 0; pierced <= kMostPierced; ++pierced) {
        core::RaycastHit hit;
        if (!core::Physics::Raycast(origin, ray.direction, hit, kRayLength, mask,
                                    core::QueryTriggerInteraction::Ignore))
            return nullptr;
        auto* object =
            hit.transform ? hit.transform->gameObject().GetComponent<DynamicObject>() : nullptr;
        if (!object) return nullptr;
        // The arrow goes on through an enemy: an aim that carries it into a civilian loses the
        // level.
        if (IsLiveEnemy(*object))
            return PiercesIntoACivilian(hit, ray.direction, *object) ? nullptr : object;
        if (IsBomb(*object)) return object;
        if (IsCivilian(*object)) return nullptr;
        const core::GameObject& o = object->gameObject();
        if (!o.CompareTag("Glass") && !o.CompareTag("Baloone")) return nullptr;
        origin = hit.point + ray.direction * 0.02f;
    }
    return nullptr;
}

Aim ShotFinder::Centre(const Aim& around, const core::Component* target) const {
    // A fine grid around the coarse aim; each aim that strikes the target
    // scores how many fine steps it is from the nearest that does not.
    constexpr int kHalf = 8;
    constexpr float kFine = 0.2f;
    constexpr int kSide = 2 * kHalf + 1;
    bool strikes[kSide][kSide];
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            strikes[i][j] = TargetAt({around.yaw + (i - kHalf) * kFine,
                                      around.pitch + (j - kHalf) * kFine}) == target;
    auto depth = [&strikes](int i, int j) {
        for (int ring = 1; ring <= kHalf; ++ring)
            for (int di = -ring; di <= ring; ++di)
                for (int dj = -ring; dj <= ring; ++dj) {
                    const int a = i + di, b = j + dj;
                    if (a < 0 || b < 0 || a >= kSide || b >= kSide || !strikes[a][b])
                        return ring - 1;
                }
        return kHalf;
    };
    Aim best = around;
    int deepest = -1;
    float nearest = 1e9f;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            if (!strikes[i][j]) continue;
            const int d = depth(i, j);
            const float off =
                static_cast<float>((i - kHalf) * (i - kHalf) + (j - kHalf) * (j - kHalf));
            if (d > deepest || (d == deepest && off < nearest)) {
                deepest = d;
                nearest = off;
                best = {around.yaw + (i - kHalf) * kFine, around.pitch + (j - kHalf) * kFine};
            }
        }
    return best;
}

std::optional<Aim> ShotFinder::Find() const {
    const core::Quaternion rigRotation = viewRig_.rotation();
    core::Transform& camera = view_.transform();
    const core::Vector3 cameraPosition = camera.position();
    const core::Quaternion cameraRotation = camera.rotation();

    // In the order first seen, so ties go the same way on every run.
    std::vector<std::pair<core::Component*, std::vector<Aim>>> seen;
    auto note = [&seen](core::Component* target, const Aim& aim) {
        for (auto& [known, aims] : seen)
            if (known == target) {
                aims.push_back(aim);
                return;
            }
        seen.push_back({target, {aim}});
    };
    for (float step : kSteps) {
        seen.clear();
        const int yaws = static_cast<int>((kMaxYaw - kMinYaw) / step);
        const int pitches = static_cast<int>((kMaxPitch - kMinPitch) / step);
        for (int i = 0; i <= yaws; ++i)
            for (int j = 0; j <= pitches; ++j) {
                const Aim aim{kMinYaw + i * step, kMinPitch + j * step};
                if (core::Component* target = TargetAt(aim)) note(target, aim);
            }
        bool enemySeen = false;
        for (const auto& entry : seen)
            enemySeen = enemySeen || IsLiveEnemy(*static_cast<DynamicObject*>(entry.first));
        if (enemySeen) break;
    }

    // Enemies before bombs; of those, the one most aims reach is the surest shot.
    const std::vector<Aim>* best = nullptr;
    bool bestIsEnemy = false;
    for (const auto& [target, aims] : seen) {
        const bool enemy = IsLiveEnemy(*static_cast<DynamicObject*>(target));
        if (!best || (enemy && !bestIsEnemy) ||
            (enemy == bestIsEnemy && aims.size() > best->size())) {
            best = &aims;
            bestIsEnemy = enemy;
        }
    }
    std::optional<Aim> chosen;
    if (best) {
        // The sampled aim nearest the middle of all that reach it, then the
        // middle of the target as a finer look around it shows it: a thumb
        // aims at the centre of what it sees, not at an edge of a coarse sample.
        Aim middle{0, 0};
        for (const Aim& a : *best) {
            middle.yaw += a.yaw / best->size();
            middle.pitch += a.pitch / best->size();
        }
        float nearest = 1e9f;
        for (const Aim& a : *best) {
            const float d = (a.yaw - middle.yaw) * (a.yaw - middle.yaw) +
                            (a.pitch - middle.pitch) * (a.pitch - middle.pitch);
            if (d < nearest) {
                nearest = d;
                chosen = a;
            }
        }
        const core::Component* target = nullptr;
        for (const auto& [known, aims] : seen)
            if (&aims == best) target = known;
        chosen = Centre(*chosen, target);
    }
    viewRig_.SetRotation(rigRotation);
    camera.SetPositionAndRotation(cameraPosition, cameraRotation);
    return chosen;
}
