/*
 * Lets a prop settle under physics, freezes it and wakes it again. Awake records the starting pose
 * and schedules Stable; until that runs, OnCollisionEnter gathers the colliders touched and the
 * props underneath. Stable then sets isInit, and from there the same handler decides whether an
 * impact is strong enough to wake the prop. Waking sets checkCollision, which the props resting on
 * this one read in CheckSupports, so a collapse climbs a stack one support at a time.
 */
#include "targets/DynamicObject.h"

#include <algorithm>

#include "audio/Audio.h"
#include "targets/BreakableDynamicObject.h"
#include "targets/SupportWatch.h"

namespace {

// A frozen object wakes once a support it rested on is gone or moving again.
// One predicate for every object and step.
const auto kSupportLost = [](const core::Ref<DynamicObject>& support) {
    return !support || support->checkCollision;
};

template <class T>
bool Contains(const std::vector<core::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const core::Ref<T>& r) { return r.Get() == item; });
}

// Character bones make no prop sound.
bool IsCharacterBone(const core::Collider* c) {
    return c && c->gameObject().name.find("mixamo") != std::string::npos;
}

}  // namespace

void DynamicObject::Reflect(core::ClassBuilder<DynamicObject>& c) {
    c.Field("isLightWeight", &DynamicObject::isLightWeight)
        .Method("Stable", &DynamicObject::Stable);
}

float DynamicObject::ImpactAmount(float s) {
    // The input is a squared speed: 3 gives 0.2, 8 gives 0.2 + 0.8 * 0.5 = 0.6, and 13 or more
    // gives 1.
    return core::Lerp(0.2f, 1.0f, (std::min(s, 13.0f) - 3) * 0.1f);
}

void DynamicObject::Awake() {
    angle = transform().eulerAngles();
    pos = transform().position();
    body = GetComponent<core::Rigidbody>();
    if (!body || body->isKinematic()) {
        // Fixed scenery: it still takes hits but never settles or wakes.
        checkCollision = false;
        return;
    }
    Invoke("Stable", 0.5f);
    isBreakable = GetComponent<BreakableDynamicObject>() != nullptr;
}

void DynamicObject::Stable() {
    if (alwaysAlive) return;
    // Only the height reached while settling is kept. x, z and the rotation go back to what Awake
    // stored, so a nudge during the half second leaves no trace.
    pos.y = transform().position().y;
    transform().SetPosition(pos);
    transform().SetEulerAngles(angle);
    if (body) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    isInit = true;
    // A prop that touched nothing stays simulated, so it can go on falling.
    if (!initial.empty()) {
        if (body) body->SetIsKinematic(true);
        checkCollision = false;
        if (!connectedDynamics.empty()) gameObject().AddComponent<SupportWatch>()->prop = this;
    }
}

void DynamicObject::OnCollisionEnter(const core::Collision& collision) {
    const core::Vector3 v = collision.relativeVelocity;
    const float s = glm::dot(v, v);
    core::Collider* other = collision.collider.Get();
    if (s > 3 && !IsCharacterBone(other) && AudioManager::me) {
        if (isBreakable)
            AudioManager::me->Wood(ImpactAmount(s));
        else
            AudioManager::me->StoneHit(ImpactAmount(s));
    }
    if (isInit) {
        if (Contains(initial, other)) return;
        if (s < 1 && !isLightWeight) return;
        // Waking comes before the push, since a kinematic body does not respond to forces.
        Wake();
        if (body) body->AddForce(v, core::ForceMode::Force);
        return;
    }
    if (!other || Contains(initial, other)) return;
    initial.emplace_back(other);
    core::GameObject* otherObject = collision.gameObject.Get();
    DynamicObject* support = otherObject ? otherObject->GetComponent<DynamicObject>() : nullptr;
    if (!support || !body || collision.contacts.empty()) return;
    // Only what touches below the centre of mass holds this object up.
    if (collision.contacts[0].point.y >= body->worldCenterOfMass().y) return;
    // Two colliders of one support arrive here separately, so the support itself is checked for
    // duplicates.
    if (!Contains(connectedDynamics, support)) connectedDynamics.emplace_back(support);
}

void DynamicObject::OnTriggerEnter(core::Collider& other) {
    if (isInit && !checkCollision && other.gameObject().name == "MakeDynamic") Wake();
}

bool DynamicObject::CheckSupports() {
    if (!isInit || checkCollision) return false;
    if (!std::any_of(connectedDynamics.begin(), connectedDynamics.end(), kSupportLost)) return true;
    Wake();
    return false;
}

void DynamicObject::WakeStep() {
    // With isInit still false this keeps the body kinematic and checkCollision off, so fixed
    // scenery stays put when hit.
    if (body) body->SetIsKinematic(!isInit);
    checkCollision = isInit;
}

void DynamicObject::Wake() {
    if (body) body->SetIsKinematic(false);
    checkCollision = true;
}

core::GameObject* DynamicObject::PrepareInstance(const core::TemplateRef& prefab) {
    if (!prefab) {
        core::LogError(gameObject().name, ": ", classInfo().name, ".myObject is not set");
        return nullptr;
    }
    core::GameObject* instance = core::Assets::Instantiate(prefab.Get());
    if (instance) instance->SetActive(false);
    return instance;
}

void DynamicObject::PlaceInstance(core::GameObject* instance) {
    if (!instance) return;
    // Placed while still inactive, so it never shows at the template's own position.
    instance->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    instance->SetActive(true);
}
