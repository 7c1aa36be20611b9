/*
 * Create gives the root's children a velocity and a spin and detaches them; Update then moves them
 * by hand until the second is over and destroys them with the root. Until Create has run, Update
 * does nothing, so prepared debris can wait.
 */
#include "targets/CustomParticles.h"

#include <glm/glm.hpp>

namespace {
core::Vector3 Normalised(const core::Vector3& v) {
    const float length = glm::length(v);
    // A piece exactly at the hit point or centre gets no direction instead of a division by zero.
    return length > 0 ? v / length : core::Vector3(0, 0, 0);
}
}  // namespace

void CustomParticles::Create(const core::Vector3& point, const core::Vector3& localScale,
                             const render::SurfaceMaterial* setMaterial) {
    // Set before the positions are read, since the children's world positions depend on the root's
    // scale.
    transform().SetLocalScale(localScale);
    const std::vector<core::Transform*> pieces = transform().children();
    const size_t n = pieces.size();
    allTransform.assign(pieces.begin(), pieces.end());
    allVelocity.assign(n, core::Vector3(0, 0, 0));
    allVelocityAngular.assign(n, core::Vector3(0, 0, 0));
    if (setMaterial)
        for (core::Transform* piece : pieces)
            for (auto* renderer : piece->GetComponentsInChildren<render::MeshRenderer>(true))
                renderer->SetMaterial(*setMaterial);

    core::Vector3 centre(0, 0, 0);
    for (core::Transform* piece : pieces) centre += piece->position();
    if (n > 0) centre /= static_cast<float>(n);

    for (size_t i = 0; i < n; ++i) {
        const core::Vector3 p = pieces[i]->position();
        // Three pushes of length 0.5 at most add up: away from the hit, away from the pieces'
        // centre, and towards negative z.
        allVelocity[i] = 0.5f * Normalised(p - point) + 0.5f * Normalised(p - centre) +
                         0.5f * core::Vector3(0, 0, -1);
        allVelocityAngular[i] =
            core::Vector3(core::Random::Range(-180, 180), core::Random::Range(-180, 180),
                          core::Random::Range(-180, 180));
        pieces[i]->SetParent(nullptr);
    }
    // Read after detaching, so the root's scale is no longer a separate factor; the first piece's
    // scale serves for all of them.
    if (n > 0) SCALE = pieces[0]->localScale();
    time = 0;
    created = true;
}

void CustomParticles::Update() {
    if (!created) return;
    const float dt = core::Time::deltaTime;
    time += dt;
    // The outward speed factor drops from 7 at release to 3.5 at half a second and to zero at one
    // second.
    const float outward = dt * 7 * (1 - time);
    const bool shrinking = time > 0.5f;
    // Full size until 0.5 s, then 0.6 of it at 0.75 s and 0.2 at 1 s.
    const core::Vector3 scale = SCALE * core::Lerp(1.0f, 0.2f, (time - 0.5f) * 2);
    for (size_t i = 0; i < allTransform.size(); ++i) {
        core::Transform* piece = allTransform[i].Get();
        if (!piece) continue;
        piece->SetPosition(piece->position() + allVelocity[i] * outward +
                           core::Vector3(0, -3 * dt, 0));
        if (shrinking) piece->SetLocalScale(scale);
        piece->Rotate(allVelocityAngular[i] * dt, core::Space::Self);
    }
    if (time > 1) {
        // The pieces are no longer children of the root, so destroying the root would leave them
        // behind.
        for (const auto& piece : allTransform)
            if (piece) core::Destroy(&piece->gameObject());
        core::Destroy(&gameObject());
    }
}

ARCHERY_CLASS(CustomParticles);
