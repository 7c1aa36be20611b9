/*
 * Gathers the rigid bodies under a mover and unparents each one once it is found to be no longer
 * kinematic.
 */
#include "motion/CarriedBodies.h"

void CarriedBodies::Collect(core::GameObject& root) {
    bodies_.clear();
    for (core::Rigidbody* body : root.GetComponentsInChildren<core::Rigidbody>())
        bodies_.emplace_back(body);
}

void CarriedBodies::ReleaseWoken() {
    for (auto& body : bodies_) {
        if (!body || body->isKinematic()) continue;
        body->transform().SetParent(nullptr);
        body.Reset();
    }
}
