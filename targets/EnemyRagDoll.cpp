/*
 * Turns a stock ragdoll into a double of one character and launches it when that character goes
 * down. TakeLook and LoadDebris do the slow work while the ragdoll waits inactive; Create then
 * runs once, at the hit. Both TakeLook and Create walk the two skeletons side by side, starting at
 * child 1 of each root and pairing bones by name. At the struck bone Create applies the push and
 * looks up the debris that LoadDebris stored for it.
 */
#include "targets/EnemyRagDoll.h"

#include <algorithm>
#include <deque>

#include "platform/physics/Physics.h"
#include "targets/CustomParticles.h"

namespace {

// A piece a character wears: a subtree that only draws. Bones, keys, a carried
// bomb and anything else with behaviour or physics is not one.
bool OnlyDraws(const core::Transform& t) {
    // The Transform is listed among its own object's components, so it is let through. Anything
    // else but a mesh renderer, here or further down, rejects the whole subtree.
    for (const auto& component : t.gameObject().components())
        if (component.get() != &t && !dynamic_cast<const render::MeshRenderer*>(component.get()))
            return false;
    for (const core::Transform* child : t.children())
        if (!OnlyDraws(*child)) return false;
    return true;
}

void CopyLook(const render::MeshRenderer& from, render::MeshRenderer& to) {
    to.SetMesh(from.mesh());
    to.SetSize(from.size());
    to.SetCenter(from.center());
    to.SetMaterial(from.material());
    to.SetCastShadows(from.castShadows());
}

// The piece rebuilt under `bone`, in the bone's layer, at the same local pose.
void CopyPiece(const core::Transform& piece, core::Transform& bone) {
    core::GameObject* copy = core::GameObject::Create(piece.gameObject().name, &bone);
    copy->SetLayer(bone.gameObject().layer());
    core::Transform& t = copy->transform();
    t.SetLocalPosition(piece.localPosition());
    t.SetLocalRotation(piece.localRotation());
    t.SetLocalScale(piece.localScale());
    for (const auto* renderer : piece.gameObject().GetComponents<render::MeshRenderer>())
        CopyLook(*renderer, *copy->AddComponent<render::MeshRenderer>());
    for (const core::Transform* child : piece.children()) CopyPiece(*child, t);
    // Only the piece's own flag is copied, so a hat hidden on the character stays hidden on the
    // ragdoll.
    copy->SetActive(piece.gameObject().activeSelf());
}

// Bone `a` of the character onto bone `b` of the ragdoll, and their children paired by
// name in order, as Create pairs them.
void DressBone(const core::Transform& a, core::Transform& b) {
    const auto* look = a.gameObject().GetComponent<render::MeshRenderer>();
    auto* own = b.gameObject().GetComponent<render::MeshRenderer>();
    // The character decides what shows: its mesh replaces or adds to the ragdoll's, and a bone
    // bare on the character has the ragdoll's stock mesh switched off.
    if (look && !own) own = b.gameObject().AddComponent<render::MeshRenderer>();
    if (look) {
        CopyLook(*look, *own);
    } else if (own) {
        own->SetEnabled(false);
    }
    const int bones = b.childCount();  // the pieces added below are no partners
    int j = 0;
    for (const core::Transform* child : a.children()) {
        // j moves on only after a match. With character children Hat, Spine, Leg and ragdoll
        // children Spine, Leg, the Hat fails against Spine and is copied as a piece, then Spine
        // and Leg pair at j = 0 and 1. Shared bones must therefore come in the same order on both
        // sides.
        if (j < bones && child->gameObject().name == b.GetChild(j)->gameObject().name) {
            DressBone(*child, *b.GetChild(j++));
        } else if (OnlyDraws(*child)) {
            CopyPiece(*child, b);
        }
    }
}

}  // namespace

void EnemyRagDoll::TakeLook(const core::Transform& character) {
    core::Transform& self = transform();
    // The ragdoll is instantiated without a parent, so the character's world scale goes in as its
    // local scale.
    self.SetLocalScale(character.lossyScale());
    if (character.childCount() > 1 && self.childCount() > 1)
        DressBone(*character.GetChild(1), *self.GetChild(1));
}

void EnemyRagDoll::Create(core::Transform* hip, core::Transform* hitBone,
                          const core::Vector3& force, const core::Vector3& point) {
    core::Transform& self = transform();
    // Scheduled first, so the ragdoll is removed after two seconds even when the next line returns
    // early.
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
        // Parents are placed before their children, so no later step shifts a bone that already
        // has its world pose.
        b->SetPositionAndRotation(a->position(), a->rotation());
        // When hitBone is null or not part of the skeleton, the pose is still copied but no bone
        // is pushed or bursts.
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
            // Given the ragdoll's own bone even for a head shot, because debris_ is keyed by those
            // transforms and not by the copy's.
            BurstDebris(*b, point);
        }
        int j = 0;
        for (int i = 0; i < a->childCount() && j < b->childCount(); ++i) {
            // An extra child of the character is passed over by i alone. Both queues grow
            // together, so their front entries stay partners.
            if (a->GetChild(i)->gameObject().name != b->GetChild(j)->gameObject().name) continue;
            enemy.push_back(a->GetChild(i));
            ragdoll.push_back(b->GetChild(j));
            ++j;
        }
    }

    if (headBone) {
        // The pushed copy flies off; the ragdoll's own neck and head shrink to nothing.
        core::Transform* neck = headBone->parent();
        // Hung above the neck, since anything under the neck would vanish with it at zero scale.
        headCopy->SetParent(neck ? neck->parent() : nullptr);
        if (auto* rigidbody = headCopy->GetComponent<core::Rigidbody>())
            rigidbody->AddForce(force, core::ForceMode::Force);
        // The joint goes before the rigid body it is attached to.
        if (auto* joint = headBone->GetComponent<core::CharacterJoint>()) core::Destroy(joint);
        if (auto* rigidbody = headBone->GetComponent<core::Rigidbody>()) core::Destroy(rigidbody);
        if (neck) neck->SetLocalScale({0, 0, 0});
    }
}

void EnemyRagDoll::LoadDebris() {
    debris_.clear();
    for (core::Collider* collider : GetComponentsInChildren<core::Collider>(true)) {
        // For example "mixamorig:Head" is looked up as "mixamorig_Head". A collider whose name has
        // no such asset is skipped, and BurstDebris then does nothing for that bone.
        std::string path = collider->gameObject().name;
        for (char& ch : path)
            if (ch == ':') ch = '_';
        if (!core::Assets::Exists(path)) continue;
        if (const core::Template* t = core::Assets::LoadTemplate(path))
            debris_.push_back({&collider->transform(), t});
    }
}

void EnemyRagDoll::BurstDebris(core::Transform& bone, const core::Vector3& point) {
    const auto found =
        std::find_if(debris_.begin(), debris_.end(), [&](auto& d) { return d.bone == &bone; });
    if (found == debris_.end()) return;
    core::GameObject* pieces =
        core::Assets::Instantiate(found->debris, bone.position(), bone.rotation());
    // The local scale is the one TakeLook took from the character, so the pieces are given its
    // size.
    if (auto* particles = pieces ? pieces->GetComponent<CustomParticles>() : nullptr)
        particles->Create(point, transform().localScale(), &setMaterial);
}

ARCHERY_CLASS(EnemyRagDoll);
