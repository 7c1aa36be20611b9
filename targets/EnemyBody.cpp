/*
 * Prepares at Start what a character's death needs, then spends it on the first hit that counts.
 * Start puts a Proxy on the body-part colliders, so a hit on a limb comes back to ApplyHit here
 * with the struck transform. After Start, HasBomb and isActive are only ever cleared: the first
 * lets a carried bomb be released once, the second lets the body go down once. Going down collects
 * the key, announces the kill, hands pose and push to the waiting ragdoll and destroys the
 * character before the level flow is told.
 */
#include "targets/EnemyBody.h"

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"
#include "motion/Motion.h"
#include "targets/Bomb.h"
#include "targets/DestroyOnHit.h"
#include "targets/EnemyRagDoll.h"
#include "targets/KillEffectMaster.h"
#include "targets/Proxy.h"

namespace {

// The key a character carries is collected through its registered "Collect",
// so the body needs nothing of the key's own class.
core::Component* FindKey(const core::GameObject& root) {
    // Depth first: this object's own components, then the subtree of each active child. Null means
    // no key was found.
    core::Component* found = nullptr;
    for (const auto& c : root.components())
        if (c->classInfo().name == "KeyAdapter") return c.get();
    for (core::Transform* child : root.transform().children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        if ((found = FindKey(child->gameObject()))) return found;
    }
    return nullptr;
}

}  // namespace

void EnemyBody::Reflect(core::ClassBuilder<EnemyBody>& c) {
    c.Base<DynamicObject>()
        .Field("IsSivilian", &EnemyBody::IsSivilian)
        .Field("damageScale", &EnemyBody::damageScale);
}

void EnemyBody::Start() {
    if (IsSivilian) {
        if (auto* destroyOnHit = GetComponent<DestroyOnHit>()) destroyOnHit->IsPeople = true;
        if (KillEffectMaster::me) KillEffectMaster::me->Sivilian();
    } else if (GamePlayManager::me) {
        // Paired with FinishPlayer in ApplyHit; civilians take part in neither call.
        GamePlayManager::me->RegisterPlayer();
    }
    for (core::Collider* collider : GetComponentsInChildren<core::Collider>()) {
        core::GameObject& part = collider->gameObject();
        // An object with two colliders is met twice, and the Proxy test keeps it from getting a
        // second one.
        if (part.name == "Bomb" || part.GetComponent<Proxy>()) continue;
        part.AddComponent<Proxy>()->body = this;
    }
    if (auto* movement = GetComponent<EnemyMovment>(); movement && movement->hasBomb)
        HasBomb = true;
    // What a hit brings out is loaded now, so the hit itself reads no file.
    if (HasBomb) blast = core::Assets::LoadTemplate("Blast");
    const char* ragdoll = isZombie || IsSivilian ? "ZombieRagDoll" : "EnemyRagDoll";
    if (const core::Template* t = core::Assets::LoadTemplate(ragdoll)) {
        g = core::Assets::Instantiate(t);
        if (g) {
            g->SetActive(false);
            if (auto* waiting = g->GetComponent<EnemyRagDoll>()) {
                waiting->TakeLook(transform());
                waiting->LoadDebris();
            }
        }
    }
}

void EnemyBody::ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                         const core::Vector3& force) {
    WakeStep();
    if (AudioManager::me) AudioManager::me->BodyShot();
    if (HasBomb) {
        // Cleared before the bomb is touched, so a further hit finds nothing to release and goes
        // on to down the body.
        HasBomb = false;
        if (myTransform && myTransform->gameObject().name == "Bomb") {
            // The hit struck the carried bomb: it goes off, the body is not harmed by this hit.
            PrepareBomb(point, myTransform, hitType, force);
            return;
        }
        // Without a hit transform the bomb is only released to fall, and the body still goes down
        // below.
        PrepareBomb(point, nullptr, hitType, force);
    }
    if (!isActive) return;
    isActive = false;
    // This must come before SetActive(false): FindKey skips children that are not active in the
    // hierarchy, so on a hidden character it would miss a key held by a child.
    if (!IsSivilian)
        if (core::Component* key = FindKey(gameObject())) key->CallMethod("Collect");
    gameObject().SetActive(false);

    // An enemy downed by a collision or a blast gets no banner; only a direct arrow hit is told
    // apart as head or body.
    if (KillEffectMaster::me) {
        if (IsSivilian)
            KillEffectMaster::me->Kill(KillEffectMaster::kCivilianKilled);
        else if (hitType == HitType::Bullet)
            KillEffectMaster::me->Kill(myTransform &&
                                               myTransform->gameObject().name == "mixamorig:Head"
                                           ? KillEffectMaster::kHeadShot
                                           : KillEffectMaster::kBodyShot);
    }

    if (g) {
        g->transform().SetPositionAndRotation(transform().position(), transform().rotation());
        g->SetActive(true);
        // Child 1 is taken as the root of the skeleton, as in TakeLook. With a null hip, Create
        // only schedules the ragdoll's removal.
        core::Transform* hip = transform().childCount() > 1 ? transform().GetChild(1) : nullptr;
        if (auto* ragdoll = g->GetComponent<EnemyRagDoll>())
            ragdoll->Create(hip, myTransform, force, point);
    }
    // Destroyed only now, because Create reads the pose from this character's bones.
    core::Destroy(&gameObject());

    if (GamePlayManager::me) {
        if (IsSivilian)
            GamePlayManager::me->LostNow(GamePlayManager::LossCause::CivilianShot);
        else
            GamePlayManager::me->FinishPlayer();
    }
    if (hitType == HitType::Bullet) VibrationManager::Request(200);
}

void EnemyBody::PrepareBomb(const core::Vector3& point, core::Transform* myTransform,
                            HitType hitType, const core::Vector3& force) {
    auto* carried = GetComponentInChildren<core::MeshCollider>(true);
    if (!carried) {
        core::LogWarning(gameObject().name, ": carries a bomb but has no mesh collider for it");
        return;
    }
    carried->SetEnabled(true);
    core::GameObject& bombObject = carried->gameObject();
    auto* rigidbody = bombObject.AddComponent<core::Rigidbody>();
    rigidbody->SetDrag(1);
    rigidbody->SetMass(20);
    auto* bomb = bombObject.AddComponent<Bomb>();
    bomb->myObject.asset = blast;
    bomb->effectScale = damageScale;
    // Stable returns at once for an alwaysAlive object, so the bomb is not frozen half a second
    // into its fall.
    bomb->alwaysAlive = true;
    bombObject.AddComponent<DestroyOnHit>()->check = true;
    // Detached so that it outlives the character, which ApplyHit may destroy right after this
    // call.
    bombObject.transform().SetParent(nullptr);
    if (!myTransform) return;
    for (core::Collider* collider : GetComponentsInChildren<core::Collider>(true))
        collider->SetEnabled(true);
    bomb->ApplyHit(point, myTransform, hitType, force);
}

ARCHERY_CLASS(EnemyBody);
