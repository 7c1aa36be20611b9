/*
 * Prepares the debris at start, and on the first hit plays the breaking sound, switches the piece
 * off and lets the debris fly from the hit point.
 */
#include "targets/BreakableDynamicObject.h"

#include "audio/Audio.h"
#include "targets/CustomParticles.h"

void BreakableDynamicObject::Reflect(core::ClassBuilder<BreakableDynamicObject>& c) {
    c.Base<DynamicObject>().Field("myObject", &BreakableDynamicObject::myObject);
}

void BreakableDynamicObject::Start() {
    g = PrepareInstance(myObject);
}

void BreakableDynamicObject::ApplyHit(const core::Vector3& point, core::Transform*, HitType,
                                      const core::Vector3&) {
    if (isDestroyed) return;
    isDestroyed = true;
    if (AudioManager::me) {
        if (gameObject().CompareTag("Glass"))
            AudioManager::me->BreakGlass();
        else
            AudioManager::me->BreakWood();
    }
    WakeStep();
    // Switched off before the debris is placed, so the whole piece does not share the spot with
    // its fragments.
    gameObject().SetActive(false);
    PlaceInstance(g.Get());
    // Debris without a CustomParticles component is still placed, but its pieces are not thrown.
    if (auto* particles = g ? g->GetComponent<CustomParticles>() : nullptr)
        particles->Create(point, transform().localScale(), nullptr);
    core::Destroy(&gameObject());
}

ARCHERY_CLASS(BreakableDynamicObject);
