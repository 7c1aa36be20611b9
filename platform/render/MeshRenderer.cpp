/*
 * Changes what a mesh renderer draws: each setter stores the new value and then notes a look
 * change, so systems that follow only changes hear of it. The note is made even when the value is
 * the same as before.
 */
#include "platform/render/MeshRenderer.h"

namespace render {
ARCHERY_CLASS(MeshRenderer);

void MeshRenderer::Reflect(core::ClassBuilder<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh_)
        .Field("size", &MeshRenderer::size_)
        .Field("center", &MeshRenderer::center_)
        .Field("material", &MeshRenderer::material_)
        .Field("castShadows", &MeshRenderer::castShadows_);
}

void MeshRenderer::SetMesh(std::string mesh) {
    mesh_ = std::move(mesh);
    NoteLookChange();
}

void MeshRenderer::SetSize(const core::Vector3& size) {
    size_ = size;
    NoteLookChange();
}

void MeshRenderer::SetCenter(const core::Vector3& center) {
    center_ = center;
    NoteLookChange();
}

void MeshRenderer::SetMaterial(SurfaceMaterial material) {
    material_ = std::move(material);
    NoteLookChange();
}

void MeshRenderer::SetColor(const core::Color& color) {
    // Only the colour changes; texture, unlit and transparent stay as they were.
    material_.color = color;
    NoteLookChange();
}

void MeshRenderer::SetCastShadows(bool cast) {
    castShadows_ = cast;
    NoteLookChange();
}

}  // namespace render
