#pragma once

#include <unordered_map>

#include "platform/render/backend/RenderDevice.h"

namespace render {

// For headless runs: hands out handles and remembers texture sizes (layout
// code asks for them), draws nothing, reads back no pixels.
class NullRenderDevice final : public RenderDevice {
public:
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture(const Image& image, const TextureOptions& options) override;
    void DestroyTexture(TextureHandle texture) override;
    glm::ivec2 TextureSize(TextureHandle texture) const override;
    void SetFontAtlas(std::shared_ptr<FontAtlas>) override {}
    void Render(const FrameDesc&) override {}
    Image ReadPixels() override { return {}; }
    RenderStats LastFrameStats() const override { return {}; }

private:
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, glm::ivec2> textureSizes_;
};

}  // namespace render
