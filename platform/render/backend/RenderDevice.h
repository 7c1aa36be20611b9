#pragma once

// The renderer's one entry point: GPU resources from plain data, then one
// FrameDesc per frame. GlRenderDevice draws with the current GL context;
// NullRenderDevice stands in for headless runs and draws nothing.

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/backend/FrameDesc.h"
#include "platform/render/backend/Image.h"
#include "platform/render/backend/MeshData.h"
#include "platform/render/backend/RenderHandles.h"

namespace render {

class FontAtlas;

struct TextureOptions {
    bool repeat = false;  // wrap instead of clamping at the edges
    bool mipmaps = true;  // smooth when drawn small
    bool smooth = true;   // linear filtering; off for pixel art
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    virtual TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;
    // A none handle and a message when the file cannot be read.
    [[nodiscard]] TextureHandle LoadTexture(const std::string& pngPath, std::string& error,
                                            const TextureOptions& options = {});

    // Overlay text is laid out with this atlas; without one, text is skipped.
    virtual void SetFontAtlas(std::shared_ptr<FontAtlas> atlas) = 0;

    virtual void Render(const FrameDesc& frame) = 0;

    // The last rendered frame; read before the window swaps its buffers.
    virtual Image ReadPixels() = 0;
    [[nodiscard]] bool SavePng(const std::string& path, std::string& error);

    virtual RenderStats LastFrameStats() const = 0;
};

}  // namespace render
