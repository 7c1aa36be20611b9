/*
 * Meshes and textures draw their ids from one counter that starts at 1, since 0 means none; just
 * the texture sizes are stored, until DestroyTexture drops them.
 */
#include "platform/render/backend/NullRenderDevice.h"

namespace render {

MeshHandle NullRenderDevice::CreateMesh(const MeshData&) {
    return MeshHandle{nextId_++};
}

TextureHandle NullRenderDevice::CreateTexture(const Image& image, const TextureOptions&) {
    const TextureHandle handle{nextId_++};
    textureSizes_[handle.id] = {image.Width(), image.Height()};
    return handle;
}

void NullRenderDevice::DestroyTexture(TextureHandle texture) {
    textureSizes_.erase(texture.id);
}

glm::ivec2 NullRenderDevice::TextureSize(TextureHandle texture) const {
    const auto found = textureSizes_.find(texture.id);
    // Unknown and destroyed handles both give (0, 0).
    return found != textureSizes_.end() ? found->second : glm::ivec2(0);
}

}  // namespace render
