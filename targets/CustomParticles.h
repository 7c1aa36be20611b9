#pragma once
// Debris: the root's children fly apart from a hit point for one second,
// spinning, sinking and shrinking, moved here rather than by physics.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

class CustomParticles : public core::Component {
public:
    // Releases the pieces; `setMaterial` (optional) recolours every piece.
    void Create(const core::Vector3& point, const core::Vector3& localScale,
                const render::SurfaceMaterial* setMaterial);

    std::vector<core::Ref<core::Transform>> allTransform;
    std::vector<core::Vector3> allVelocity;
    std::vector<core::Vector3> allVelocityAngular;  // degrees per second about the piece's own axes
    core::Vector3 SCALE{1, 1, 1};                   // the pieces' scale at release

    void Update() override;

private:
    float time = 0;  // seconds since Create
    bool created = false;
};
