/*
 * Prepares the debris and adds the balloon to the shared drone count at start. The first hit frees
 * the load, puts the debris in place, destroys the balloon and lowers the count again.
 */
#include "targets/Balloon.h"

#include "audio/Audio.h"
#include "motion/Motion.h"
#include "targets/CustomParticles.h"

void Balloon::Reflect(core::ClassBuilder<Balloon>& c) {
    c.Base<DynamicObject>().Field("myObject", &Balloon::myObject);
}

void Balloon::Start() {
    g = PrepareInstance(myObject);
    DroneSound::droneCount += 1;
}

void Balloon::ApplyHit(const core::Vector3& point, core::Transform*, HitType,
                       const core::Vector3&) {
    // Without this guard a second hit would lower the drone count twice for one balloon.
    if (isDestroyed) return;
    isDestroyed = true;
    WakeStep();
    auto* joint = GetComponentInChildren<core::CharacterJoint>();
    if (AudioManager::me) AudioManager::me->Metal();
    if (core::Rigidbody* load = joint ? joint->connectedBody() : nullptr) {
        // The load falls; one without a dynamic object of its own just falls.
        load->SetIsKinematic(false);
        if (auto* dynamic = load->GetComponent<DynamicObject>()) dynamic->checkCollision = true;
    }
    PlaceInstance(g.Get());
    // The debris root takes the balloon's scale, and a null material leaves the pieces with their
    // own.
    if (auto* particles = g ? g->GetComponent<CustomParticles>() : nullptr)
        particles->Create(point, transform().localScale(), nullptr);
    core::Destroy(&gameObject());
    DroneSound::droneCount -= 1;
}

ARCHERY_CLASS(Balloon);
