#include "targets/EnemyRagDoll.h"

#include <deque>

#include "platform/physics/Physics.h"
#include "targets/CustomParticles.h"

void EnemyRagDoll::Create(core::Transform* hip, core::Transform* hitBone, const core::Vector3& force,
                          const core::Vector3& point) {
    core::Transform& self = transform();
    core::Destroy(&gameObject(), 2);
    if (!hip || self.childCount() < 2) return;

    // Both skeletons breadth first, paired by name.
    std::deque<core::Transform*> enemy{hip}, ragdoll{self.GetChild(1)};
    core::Transform* headCopy = nullptr;
    core::Transform* headBone = nullptr;
    while (!enemy.empty()) {
        core::Transform* a = enemy.front();
        core::Transform* b = ragdoll.front();
        enemy.pop_front();
        ragdoll.pop_front();
        b->SetPositionAndRotation(a->position(), a->rotation());
        if (a == hitBone) {
            if (b->gameObject().name.find("mixamorig:Head") != std::string::npos) {
                if (core::GameObject* copy = core::Assets::Instantiate(b->gameObject())) {
                    headCopy = &copy->transform();
                    headCopy->SetPositionAndRotation(b->position(), b->rotation());
                    headBone = b;
                }
            } else if (auto* rigidbody = b->GetComponent<core::Rigidbody>()) {
                rigidbody->AddForce(force, core::ForceMode::Force);
            }
            BurstDebris(*b, point);
        }
        int j = 0;
        for (int i = 0; i < a->childCount() && j < b->childCount(); ++i) {
            if (a->GetChild(i)->gameObject().name != b->GetChild(j)->gameObject().name) continue;
            enemy.push_back(a->GetChild(i));
            ragdoll.push_back(b->GetChild(j));
            ++j;
        }
    }

    if (headBone) {
        // The pushed copy flies off; the ragdoll's own neck and head shrink to nothing.
        core::Transform* neck = headBone->parent();
        headCopy->SetParent(neck ? neck->parent() : nullptr);
        if (auto* rigidbody = headCopy->GetComponent<core::Rigidbody>()) rigidbody->AddForce(force, core::ForceMode::Force);
        if (auto* joint = headBone->GetComponent<core::CharacterJoint>()) core::Destroy(joint);
        if (auto* rigidbody = headBone->GetComponent<core::Rigidbody>()) core::Destroy(rigidbody);
        if (neck) neck->SetLocalScale({0, 0, 0});
    }
}

void EnemyRagDoll::BurstDebris(core::Transform& bone, const core::Vector3& point) {
    std::string path = bone.gameObject().name;
    for (char& ch : path)
        if (ch == ':') ch = '_';
    const core::Template* debris = core::Assets::LoadTemplate(path);
    if (!debris) return;
    core::GameObject* pieces = core::Assets::Instantiate(debris, bone.position(), bone.rotation());
    if (auto* particles = pieces ? pieces->GetComponent<CustomParticles>() : nullptr)
        particles->Create(point, transform().localScale(), &setMaterial);
}

ARCHERY_CLASS(EnemyRagDoll);
