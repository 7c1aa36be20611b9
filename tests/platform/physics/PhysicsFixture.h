#pragma once
// Small physics scenes driven through the real engine loop: every frame lasts
// exactly one fixed step, so N frames are N physics steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/headless/HeadlessGame.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

namespace physics_test {

using namespace core;

constexpr float kStep = 0.02f;

// Records what the physics layer tells its object.
class ContactLog : public Component {
public:
    struct Entry {
        Ref<Collider> other;
        Ref<GameObject> otherObject;
        Ref<Rigidbody> otherBody;
        Vector3 relativeVelocity;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Entry> collisions;
    std::vector<Ref<Collider>> triggers;

    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(
            {c.collider, c.gameObject, c.rigidbody, c.relativeVelocity, c.contacts});
    }
    void OnTriggerEnter(Collider& other) override { triggers.emplace_back(&other); }
};

// Degrees between two rotations, precise for small ones.
inline float TurnBetween(const Quaternion& a, const Quaternion& b) {
    Quaternion d = glm::inverse(a) * b;
    return 2 * std::asin(std::min(1.0f, glm::length(Vector3(d.x, d.y, d.z)))) * 57.29578f;
}

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::gravity = {0, -9.81f, 0};
        Physics::queriesHitTriggers = true;
        ASSERT_TRUE(game.Start());
        ASSERT_NE(physics::PhysicsSystem::Current(), nullptr);
    }

    void Steps(int count) { game.Frames(count, kStep); }
    int BodyCount() const { return physics::PhysicsSystem::Current()->bodyCount(); }

    static GameObject* Make(const char* name, const Vector3& position,
                            Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    static BoxCollider* AddBox(GameObject* o, const Vector3& size = {1, 1, 1},
                               const Vector3& center = {0, 0, 0}) {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(center);
        return box;
    }
    static Rigidbody* AddBody(GameObject* o, float mass = 1, bool kinematic = false) {
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetIsKinematic(kinematic);
        return body;
    }
    // A static floor whose top is at y = 0.
    static GameObject* Ground() {
        GameObject* ground = Make("Ground", {0, -0.5f, 0});
        AddBox(ground, {40, 1, 40});
        return ground;
    }
    // A simulated unit crate resting its bottom at `bottom`.
    static Rigidbody* Crate(const char* name, const Vector3& bottom, float mass = 1) {
        GameObject* o = Make(name, bottom + Vector3(0, 0.5f, 0));
        AddBox(o);
        return AddBody(o, mass);
    }

    headless::HeadlessGame game;
};

}  // namespace physics_test
