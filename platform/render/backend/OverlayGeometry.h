#pragma once

// Turns the overlay list into one vertex array and a few batches: runs of
// items with the same texture and clip share a draw call. Plain quads get
// batches of their own, drawn without sampling any texture: on a GPU short
// of fill rate a filtered texel costs as much as the blend, and dimmed
// screens and bars are most of what the overlay covers.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/backend/FrameDesc.h"

namespace render {

class FontAtlas;

struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint32_t color;  // RGBA8
};

struct OverlayBatch {
    TextureHandle texture;  // none: the font atlas
    bool plain = false;     // untextured: the vertex colour alone
    bool clipped = false;
    glm::ivec4 clipRect{0};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class OverlayGeometry {
public:
    // Text is skipped without an atlas; plain quads then sample texel (0, 0)
    // of whatever texture stands in for the atlas.
    void Build(const std::vector<OverlayItem>& items, FontAtlas* atlas);

    const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
    const std::vector<OverlayBatch>& Batches() const { return batches_; }

private:
    void BuildOnce(const std::vector<OverlayItem>& items, FontAtlas* atlas);
    void AddQuad(const OverlayItem& item, TextureHandle texture, bool plain,
                 const glm::vec2 corners[4], const glm::vec2 uvs[4], uint32_t color);

    std::vector<OverlayVertex> vertices_;
    std::vector<OverlayBatch> batches_;
};

}  // namespace render
