#include "platform/render/MeshRenderer.h"

namespace render {
ARCHERY_CLASS(MeshRenderer);

void MeshRenderer::Reflect(core::ClassBuilder<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("center", &MeshRenderer::center)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace render
