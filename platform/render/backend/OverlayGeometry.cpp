/*
 * Build walks the overlay items in order and turns each quad or glyph into six vertices, which
 * AddQuad appends to the current batch or to a new one. Text takes its glyph rectangles from the
 * atlas, whose generation counter tells whether the first pass has to be repeated.
 */
#include "platform/render/backend/OverlayGeometry.h"

#include <cmath>

#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/WorldQuadGeometry.h"

namespace render {

namespace {

glm::vec2 Transform(const glm::mat3& m, const glm::vec2& p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// glm indexes by column first, so these four are the upper-left 2x2 part; the offset sits in m[2].
bool IsTranslationOnly(const glm::mat3& m) {
    return m[0][0] == 1 && m[0][1] == 0 && m[1][0] == 0 && m[1][1] == 1;
}

}  // namespace

void OverlayGeometry::Build(const std::vector<OverlayItem>& items, FontAtlas* atlas) {
    const uint64_t generation = atlas ? atlas->Generation() : 0;
    BuildOnce(items, atlas);
    // The atlas was cleared while baking: glyphs placed before that moved.
    if (atlas && atlas->Generation() != generation) BuildOnce(items, atlas);
}

// Clears both arrays first, so a second pass replaces the first one's output instead of adding to
// it.
void OverlayGeometry::BuildOnce(const std::vector<OverlayItem>& items, FontAtlas* atlas) {
    vertices_.clear();
    batches_.clear();
    const glm::vec2 white = atlas ? atlas->WhiteUv() : glm::vec2(0.0f);
    for (const OverlayItem& item : items) {
        if (const auto* quad = std::get_if<OverlayQuad>(&item.content)) {
            const bool plain = !quad->texture;
            const glm::vec2 whiteUvs[4] = {white, white, white, white};
            AddQuad(item, quad->texture, plain, quad->corners.data(),
                    plain ? whiteUvs : quad->uvs.data(), PackColor(quad->color));
            continue;
        }
        const auto& text = std::get<OverlayText>(item.content);
        if (!atlas || text.text.empty()) continue;
        glm::mat3 transform = text.transform;
        if (IsTranslationOnly(transform)) {
            // Whole-pixel placement keeps unscaled text crisp.
            transform[2][0] = std::round(transform[2][0]);
            transform[2][1] = std::round(transform[2][1]);
        }
        const uint32_t color = PackColor(text.color);
        TextStyle style = text.style;
        // The grown size has to be in the style before Layout reads it.
        style.size = atlas->GrownSize(text.text, text.rectSize, style);
        for (const GlyphQuad& glyph : atlas->Layout(text.text, text.rectSize, style)) {
            // Corners run around the rectangle from min to max and back; the uvs below follow the
            // same order.
            const glm::vec2 corners[4] = {
                Transform(transform, glyph.min), Transform(transform, {glyph.max.x, glyph.min.y}),
                Transform(transform, glyph.max), Transform(transform, {glyph.min.x, glyph.max.y})};
            const glm::vec2 uvs[4] = {glyph.uvAtMin,
                                      {glyph.uvAtMax.x, glyph.uvAtMin.y},
                                      glyph.uvAtMax,
                                      {glyph.uvAtMin.x, glyph.uvAtMax.y}};
            AddQuad(item, TextureHandle{}, false, corners, uvs, color);
        }
    }
}

void OverlayGeometry::AddQuad(const OverlayItem& item, TextureHandle texture, bool plain,
                              const glm::vec2 corners[4], const glm::vec2 uvs[4], uint32_t color) {
    // Compares with the last batch alone, because joining an earlier one would change the drawing
    // order: textures A, B, A make three batches. The plain flag keeps untextured quads apart from
    // text, as both carry an empty handle.
    const bool sameBatch = !batches_.empty() && batches_.back().texture == texture &&
                           batches_.back().plain == plain &&
                           batches_.back().clipped == item.clipped &&
                           (!item.clipped || batches_.back().clipRect == item.clipRect);
    if (!sameBatch) {
        // firstVertex is taken before the vertices are pushed: after two quads a new batch starts
        // at 12.
        batches_.push_back(
            {texture, plain, item.clipped, item.clipRect, uint32_t(vertices_.size()), 0});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[k], uvs[k], color});
    batches_.back().vertexCount += 6;
}

}  // namespace render
