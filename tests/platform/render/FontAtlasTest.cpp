/*
 * Tests text measuring, wrapping, alignment and glyph baking against a font found on the system.
 * Each test loads a fresh atlas, and the checks compare measurements with each other or allow some
 * slack instead of fixing exact glyph sizes. Layout returns quads that point into the atlas's
 * pixels, and those stay valid only until the atlas fills up and starts over, which the last test
 * forces.
 */
#include <gtest/gtest.h>

#include "platform/render/backend/FontAtlas.h"

namespace render {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        atlas_ = FontAtlas::LoadSystemFont(error);
        ASSERT_TRUE(atlas_) << error;
    }

    // Left, bottom, right, top over all quads.
    static glm::vec4 Bounds(const std::vector<GlyphQuad>& quads) {
        // Starts inside out, so the first quad replaces all four values. With no quads the result
        // stays inside out.
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const GlyphQuad& q : quads) {
            b = {std::min(b.x, q.min.x), std::min(b.y, q.min.y), std::max(b.z, q.max.x),
                 std::max(b.w, q.max.y)};
        }
        return b;
    }

    std::vector<GlyphQuad> Layout(const std::string& text, HorizontalAlign h, VerticalAlign v) {
        // The alignment test takes its expected edges from this 300 by 120 box and its width from
        // size 24.
        TextStyle style;
        style.size = 24;
        style.horizontal = h;
        style.vertical = v;
        return atlas_->Layout(text, {300, 120}, style);
    }

    std::unique_ptr<FontAtlas> atlas_;
};

TEST_F(FontAtlasTest, MeasuredWidthGrowsWithTextSizeAndWeight) {
    // Each string extends the one before, so every added letter has to add width.
    const float a = atlas_->Measure("W", 24).x;
    const float ab = atlas_->Measure("WA", 24).x;
    const float abc = atlas_->Measure("WAV", 24).x;
    EXPECT_GT(a, 0);
    EXPECT_LT(a, ab);
    EXPECT_LT(ab, abc);
    // Twice the size should give twice the width, with a slack of 5 percent of the smaller one.
    EXPECT_NEAR(atlas_->Measure("WAV", 48).x, 2 * abc, 0.05f * abc);
    EXPECT_GT(atlas_->Measure("WAV", 24, FontStyle::Bold).x, abc);
    EXPECT_EQ(atlas_->Measure("", 24), glm::vec2(0.0f));
}

TEST_F(FontAtlasTest, WrappingKeepsLinesInsideTheWidth) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    const glm::vec2 oneLine = atlas_->Measure(sentence, 20);
    // The last argument is the width to wrap at; the call above leaves it out and gets one line.
    const glm::vec2 wrapped = atlas_->Measure(sentence, 20, FontStyle::Regular, 120);
    EXPECT_LE(wrapped.x, 120);
    EXPECT_GT(wrapped.y, 3 * atlas_->LineHeight(20));
    EXPECT_GT(oneLine.x, wrapped.x);
    // A word wider than the box breaks inside the word rather than overflowing.
    EXPECT_LE(atlas_->Measure("abcdefghijklmnopqrstuvwxyz", 20, FontStyle::Regular, 60).x, 60);
    // Only heights are compared, so the different words do not matter: a line break adds one line
    // height.
    const glm::vec2 twoLines = atlas_->Measure("top\nbottom", 20);
    EXPECT_NEAR(twoLines.y - oneLine.y, atlas_->LineHeight(20), 0.5f);
}

TEST_F(FontAtlasTest, LayoutAlignsInsideTheRectangle) {
    // Bounds gives left, bottom, right, top in x, y, z, w, with y growing upwards, so text at the
    // top has its w near 120.
    const glm::vec4 left = Bounds(Layout("Hello", HorizontalAlign::Left, VerticalAlign::Top));
    const glm::vec4 center =
        Bounds(Layout("Hello", HorizontalAlign::Center, VerticalAlign::Middle));
    const glm::vec4 right = Bounds(Layout("Hello", HorizontalAlign::Right, VerticalAlign::Bottom));
    const float width = atlas_->Measure("Hello", 24).x;
    EXPECT_NEAR(left.x, 0, 3);
    EXPECT_NEAR(right.z, 300, 3);
    EXPECT_NEAR((center.x + center.z) * 0.5f, 150, 3);
    EXPECT_NEAR(left.z - left.x, width, 3);
    EXPECT_NEAR(left.w, 120, 8);  // cap height just below the top
    EXPECT_NEAR(right.y, 0, 8);   // descent just above the bottom
    EXPECT_NEAR((center.y + center.w) * 0.5f, 60, 6);
}

TEST_F(FontAtlasTest, MissingGlyphsAndBrokenBytesShowTheFallback) {
    // DejaVu Sans has no CJK: the character shows as the replacement glyph.
    for (const std::string text : {"\xE4\xB8\xAD", "\xFF", "\xF0\x9F"}) {
        // One quad for each string: the first is a whole three-byte character, the second a byte
        // that cannot start one, the third a four-byte character cut after two. The cut one must
        // not give a fallback for each byte.
        EXPECT_EQ(Layout(text, HorizontalAlign::Left, VerticalAlign::Top).size(), 1u);
        EXPECT_GT(atlas_->Measure(text, 24).x, 0);
    }
}

// Glyph pixels inside the quad's atlas rectangle must have been baked.
float Coverage(const FontAtlas& atlas, const GlyphQuad& quad) {
    const int size = FontAtlas::kAtlasSize;
    const int x0 = int(quad.uvAtMin.x * size), x1 = int(quad.uvAtMax.x * size);
    // v runs against y: the quad's upper corner has the smaller v, so the first row comes from
    // uvAtMax and the last from uvAtMin. Swapped, the loop would not run and the sum would be 0.
    const int y0 = int(quad.uvAtMax.y * size), y1 = int(quad.uvAtMin.y * size);
    float sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += atlas.AtlasPixels()[size_t(y) * size + x];
    return sum;
}

TEST_F(FontAtlasTest, AFullAtlasStartsOverAndLayoutStaysValid) {
    const uint64_t generation = atlas_->Generation();
    std::vector<GlyphQuad> quads;
    TextStyle style;
    // Each larger size needs new glyphs, so the atlas fills until its generation changes. The
    // limit of 256 ends the loop if that never happens, and the assert below then fails.
    for (int size = 40; atlas_->Generation() == generation && size <= 256; size += 3) {
        style.size = float(size);
        quads = atlas_->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {4000, 400}, style);
    }
    ASSERT_NE(atlas_->Generation(), generation);
    // 26 letters and 10 digits. These quads come from the very call that made the atlas start
    // over, so glyphs placed early in that call must point at the new pixels too.
    ASSERT_EQ(quads.size(), 36u);
    for (const GlyphQuad& quad : quads) EXPECT_GT(Coverage(*atlas_, quad), 0);
    // Taking the dirty rows also clears them, so a second call with no layout between has nothing
    // to give.
    ASSERT_TRUE(atlas_->TakeDirtyRows().has_value());
    EXPECT_FALSE(atlas_->TakeDirtyRows().has_value());
}

}  // namespace
}  // namespace render
