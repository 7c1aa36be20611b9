#pragma once

// TrueType text: measuring and laying out UTF-8 strings, with glyph bitmaps
// baked on first use into one R8 atlas. Glyphs are baked at the exact
// (whole-pixel) size asked for, so text is crisp at every size. Characters the
// font lacks show the font's replacement glyph.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/backend/FrameDesc.h"

namespace render {

// One glyph quad in the text rectangle's local pixels (origin bottom-left,
// y up), with the atlas coordinates of its two corners.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvAtMin{0.0f};
    glm::vec2 uvAtMax{0.0f};
};

class FontAtlas {
public:
    static constexpr int kAtlasSize = 2048;

    [[nodiscard]] static std::unique_ptr<FontAtlas> Load(const std::string& regularPath,
                                                         const std::string& boldPath,
                                                         std::string& error);
    // DejaVu Sans from the system's fonts; bold falls back to regular.
    [[nodiscard]] static std::unique_ptr<FontAtlas> LoadSystemFont(std::string& error);
    ~FontAtlas();

    // Width of the widest line and height of the block of lines; wrapWidth > 0 wraps.
    glm::vec2 Measure(std::string_view text, float size, FontStyle font = FontStyle::Regular,
                      float wrapWidth = 0) const;
    float LineHeight(float size, FontStyle font = FontStyle::Regular) const;
    // The size to draw at: style.size, or larger up to style.maxSize while the
    // text still fits rectSize (wrapped at its width when the style wraps).
    float GrownSize(std::string_view text, const glm::vec2& rectSize, const TextStyle& style) const;
    // Whether the font draws the character itself rather than its replacement glyph.
    bool HasGlyph(char32_t c, FontStyle font = FontStyle::Regular) const;

    // Bakes missing glyphs, which may clear the atlas when it is full (see
    // Generation). The quads stay valid until the next call: the atlas keeps
    // one list, so laying out text every frame allocates nothing.
    const std::vector<GlyphQuad>& Layout(std::string_view text, const glm::vec2& rectSize,
                                         const TextStyle& style);

    // The atlas, for upload: rows from top to bottom; texture v = row / size.
    const uint8_t* AtlasPixels() const { return pixels_.data(); }
    // A fully covered texel block, so plain quads can share the atlas texture.
    glm::vec2 WhiteUv() const;
    struct RowRange {
        int begin;
        int end;
    };
    // Rows changed since the last call.
    std::optional<RowRange> TakeDirtyRows();
    // Changes whenever the atlas is cleared: quads from an earlier generation are stale.
    uint64_t Generation() const { return generation_; }

private:
    struct Face;
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // bitmap's top-left from the pen, y down
    };
    struct Line {
        size_t begin;
        size_t end;
        float width;
    };

    FontAtlas(std::unique_ptr<Face> regular, std::unique_ptr<Face> bold);
    const Face& FaceFor(FontStyle font) const;
    // Into lines_.
    void BreakLines(const std::u32string& text, const Face& face, int pixelSize,
                    float wrapWidth) const;
    // Into quads_.
    void LayoutOnce(const std::u32string& text, const glm::vec2& rectSize, const TextStyle& style);
    const Glyph* Bake(const Face& face, FontStyle font, int pixelSize, int glyphIndex);
    void Clear();
    void MarkDirty(int begin, int end);

    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    std::optional<RowRange> dirty_;
    uint64_t generation_ = 0;
    // Scratch of every layout, kept with its memory.
    mutable std::u32string decoded_;
    mutable std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace render
