/*
 * Turns UTF-8 text into textured quads: the text is decoded, broken into lines, and each glyph is
 * rasterized by stb_truetype into a shared one-channel atlas when its style, size and index are
 * first met. Measuring and layout use the same line breaking, so they agree on where text wraps.
 * The atlas fills in shelves from the top down and is wiped whole when full, which raises the
 * generation number. Decoded text, lines and quads are members overwritten by later calls, so even
 * the const Measure must not run on two threads at once.
 */
#include "platform/render/backend/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/backend/Utf8.h"

namespace render {

namespace {

// Side of the opaque square in the atlas's top-left corner. WhiteUv points at its centre, 2 texels
// in, so linear filtering there reads only full coverage.
constexpr int kWhiteBlock = 4;
// Empty texels right of and below each glyph, so filtering at a quad's edge does not pick up the
// neighbouring glyph.
constexpr int kPadding = 1;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 256;
constexpr int kTabSpaces = 4;

// Sizes that round alike share their baked glyphs: 15.6 and 16.4 both give 16, while 0.2 is raised
// to 1 and 900 cut to 256.
int PixelSize(float size) {
    return std::clamp(int(std::lround(size)), kMinPixelSize, kMaxPixelSize);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// In one read: through a stream iterator, byte by byte, the two faces (1.4 MB)
// took 10-30 ms of the start.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
    // Opening at the end makes tellg return the file's size; the seek back must come before the
    // read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::streamoff size = file.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

// fc-match knows where the system keeps a font family; the pattern is ours,
// never outside input.
std::string FontConfigPath(const char* pattern) {
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string path;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) path.append(buffer, n);
    pclose(pipe);
    return path;
}

// Trying the fixed path first spares starting a process. An empty result means neither way led to
// an existing file.
std::string FindSystemFont(const char* debianPath, const char* pattern) {
    if (std::filesystem::exists(debianPath)) return debianPath;
    const std::string found = FontConfigPath(pattern);
    return !found.empty() && std::filesystem::exists(found) ? found : std::string();
}

}  // namespace

// One parsed font file. The stbtt_fontinfo points into data, so those bytes must not be resized or
// freed while info is in use. The three metrics are in unscaled font units.
struct FontAtlas::Face {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    int fallbackGlyph = 0;

    static std::unique_ptr<Face> Load(const std::string& path, std::string& error) {
        auto face = std::make_unique<Face>();
        auto data = ReadFile(path);
        if (!data || data->empty()) {
            error = path + ": cannot read font";
            return nullptr;
        }
        // The bytes move to their final owner before parsing, because stbtt_InitFont keeps the
        // pointer it is given.
        face->data = std::move(*data);
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            error = path + ": not a TrueType font";
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        // Index 0 means the font lacks the character. If it has neither the replacement character
        // nor a question mark, the fallback stays 0, the font's own missing-glyph shape.
        face->fallbackGlyph = stbtt_FindGlyphIndex(&face->info, int(kReplacementCharacter));
        if (face->fallbackGlyph == 0) face->fallbackGlyph = stbtt_FindGlyphIndex(&face->info, '?');
        return face;
    }

    // The pixel size is the height of the em, not of ascent to descent: 16 pixels in a font of
    // 2048 units per em scale by 16 / 2048.
    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
    }

    int GlyphFor(char32_t c) const {
        const int glyph = stbtt_FindGlyphIndex(&info, int(c));
        return glyph != 0 ? glyph : fallbackGlyph;
    }

    float Advance(int glyph, float scale) const {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        return float(advance) * scale;
    }

    // A previous glyph of 0 means there is no neighbour to kern with, as at the start of a line or
    // after a space.
    float Kern(int previous, int glyph, float scale) const {
        return previous ? float(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * scale : 0.0f;
    }
};

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& regularPath,
                                           const std::string& boldPath, std::string& error) {
    auto regular = Face::Load(regularPath, error);
    if (!regular) return nullptr;
    std::unique_ptr<Face> bold;
    // A bold path that is given must load or the whole call fails; only an empty one leaves bold_
    // null, and FaceFor then uses the regular face.
    if (!boldPath.empty()) {
        bold = Face::Load(boldPath, error);
        if (!bold) return nullptr;
    }
    return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(regular), std::move(bold)));
}

std::unique_ptr<FontAtlas> FontAtlas::LoadSystemFont(std::string& error) {
    const std::string regular =
        FindSystemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans");
    if (regular.empty()) {
        error = "DejaVu Sans not found (install fonts-dejavu-core)";
        return nullptr;
    }
    std::string bold =
        FindSystemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:bold");
    // fc-match answers with the nearest font it has, so bold may resolve to the regular file,
    // which would then be loaded twice.
    if (bold == regular) bold.clear();
    return Load(regular, bold, error);
}

FontAtlas::FontAtlas(std::unique_ptr<Face> regular, std::unique_ptr<Face> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
    Clear();
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Face& FontAtlas::FaceFor(FontStyle font) const {
    return font == FontStyle::Bold && bold_ ? *bold_ : *regular_;
}

float FontAtlas::LineHeight(float size, FontStyle font) const {
    const Face& face = FaceFor(font);
    // Descent is normally negative, so subtracting it adds the depth below the baseline: 1900 -
    // (-500) + 0 is 2400 units.
    return float(face.ascent - face.descent + face.lineGap) * face.Scale(PixelSize(size));
}

bool FontAtlas::HasGlyph(char32_t c, FontStyle font) const {
    return stbtt_FindGlyphIndex(&FaceFor(font).info, int(c)) != 0;
}

glm::vec2 FontAtlas::WhiteUv() const {
    return glm::vec2(kWhiteBlock * 0.5f / float(kAtlasSize));
}

// Forgets the rows as it returns them, so a caller that drops the result leaves its texture out of
// date.
std::optional<FontAtlas::RowRange> FontAtlas::TakeDirtyRows() {
    auto rows = dirty_;
    dirty_.reset();
    return rows;
}

// Keeps one span over all changes, with end exclusive: rows 0 to 5 and then 100 to 120 become 0 to
// 120.
void FontAtlas::MarkDirty(int begin, int end) {
    if (!dirty_) {
        dirty_ = RowRange{begin, end};
    } else {
        dirty_->begin = std::min(dirty_->begin, begin);
        dirty_->end = std::max(dirty_->end, end);
    }
}

// The first shelf starts right of the white block and is at least 5 rows high, so glyphs never
// overwrite the block. All rows become dirty, so the next upload also removes the old glyphs.
void FontAtlas::Clear() {
    // One pass over the 4 MB, the first time too (each page touched costs).
    pixels_.assign(size_t(kAtlasSize) * kAtlasSize, uint8_t(0));
    for (int y = 0; y < kWhiteBlock; ++y) {
        std::fill_n(&pixels_[size_t(y) * kAtlasSize], kWhiteBlock, uint8_t(255));
    }
    glyphs_.clear();
    shelfY_ = 0;
    shelfHeight_ = kWhiteBlock + kPadding;
    cursorX_ = kWhiteBlock + kPadding;
    ++generation_;
    MarkDirty(0, kAtlasSize);
}

// Lines are ranges of text with end exclusive, and their widths leave out trailing spaces. At
// least one line always results, even for empty text, so callers can use lines.size() - 1.
void FontAtlas::BreakLines(const std::u32string& text, const Face& face, int pixelSize,
                           float wrapWidth) const {
    const float scale = face.Scale(pixelSize);
    const float spaceAdvance = face.Advance(face.GlyphFor(U' '), scale);
    std::vector<Line>& lines = lines_;
    lines.clear();
    size_t lineBegin = 0;
    float width = 0;              // up to the end of the last visible character
    float pen = 0;                // including trailing spaces
    size_t lastSpace = SIZE_MAX;  // a break opportunity inside the current line
    float widthBeforeSpace = 0;
    int previous = 0;
    auto endLine = [&](size_t end, float lineWidth, size_t nextBegin) {
        lines.push_back({lineBegin, end, lineWidth});
        lineBegin = nextBegin;
        width = pen = 0;
        lastSpace = SIZE_MAX;
        previous = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            endLine(i, width, i + 1);
            continue;
        }
        // Other control characters, such as a carriage return, take no width; LayoutOnce skips
        // them too, so measured and drawn text agree.
        if (c < 0x20 && c != U'\t') continue;
        if (IsSpace(c)) {
            widthBeforeSpace = width;
            lastSpace = i;
            pen += c == U'\t' ? spaceAdvance * kTabSpaces : spaceAdvance;
            previous = 0;
            continue;
        }
        const int glyph = face.GlyphFor(c);
        const float advance = face.Kern(previous, glyph, scale) + face.Advance(glyph, scale);
        // The test on lineBegin keeps a line's first character even when it is wider than the box;
        // without it the loop would never move on. With a box of 50 and characters 10 wide, "aaa
        // bbb" overflows at the second b (50 + 10), so the line ends at the space with width 30
        // and the next begins at index 4.
        if (wrapWidth > 0 && pen + advance > wrapWidth && i > lineBegin) {
            if (lastSpace != SIZE_MAX) {
                // Break after the spaces; restart the line from the word.
                const size_t wordBegin = lastSpace + 1;
                endLine(lastSpace, widthBeforeSpace, wordBegin);
                // The loop's increment lands on the word's first character, so the word is
                // measured again from pen 0.
                i = wordBegin - 1;
                continue;
            }
            endLine(i, width, i);  // a word wider than the box breaks anywhere
            --i;
            continue;
        }
        pen += advance;
        width = pen;
        previous = glyph;
    }
    endLine(text.size(), width, text.size());
}

glm::vec2 FontAtlas::Measure(std::string_view text, float size, FontStyle font,
                             float wrapWidth) const {
    if (text.empty()) return glm::vec2(0.0f);
    const Face& face = FaceFor(font);
    const int pixelSize = PixelSize(size);
    DecodeUtf8(text, decoded_);
    BreakLines(decoded_, face, pixelSize, wrapWidth);
    const std::vector<Line>& lines = lines_;
    float width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    const float scale = face.Scale(pixelSize);
    // Three lines take two line steps plus one ascent-to-descent height.
    const float height = float(lines.size() - 1) * LineHeight(size, font) +
                         float(face.ascent - face.descent) * scale;
    return {width, height};
}

float FontAtlas::GrownSize(std::string_view text, const glm::vec2& rectSize,
                           const TextStyle& style) const {
    if (style.maxSize <= style.size || text.empty()) return style.size;
    auto fits = [&](float size) {
        const glm::vec2 needed = Measure(text, size, style.font, style.wrap ? rectSize.x : 0);
        return needed.x <= rectSize.x + 0.5f && needed.y <= rectSize.y + 0.5f;
    };
    if (fits(style.maxSize)) return style.maxSize;
    // Halving the range between a size that fits (or the label's own) and one that does not.
    float low = style.size, high = style.maxSize;
    // From 16 to 32 this takes five halvings at most. If nothing larger fits, low is still
    // style.size, even when the text overflows at that size.
    while (high - low > 0.5f) {
        const float middle = (low + high) * 0.5f;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

const std::vector<GlyphQuad>& FontAtlas::Layout(std::string_view text, const glm::vec2& rectSize,
                                                const TextStyle& style) {
    DecodeUtf8(text, decoded_);
    // A second pass starts with only the glyphs baked since the clear. Quads kept from earlier
    // texts are stale as well, which their holder can tell from Generation.
    const uint64_t generation = generation_;
    LayoutOnce(decoded_, rectSize, style);
    // The atlas filled up midway and was cleared: earlier quads point at lost glyphs.
    if (generation_ != generation) LayoutOnce(decoded_, rectSize, style);
    return quads_;
}

void FontAtlas::LayoutOnce(const std::u32string& text, const glm::vec2& rectSize,
                           const TextStyle& style) {
    const Face& face = FaceFor(style.font);
    const int pixelSize = PixelSize(style.size);
    const float scale = face.Scale(pixelSize);
    BreakLines(text, face, pixelSize, style.wrap ? rectSize.x : 0);
    const std::vector<Line>& lines = lines_;

    const float ascent = float(face.ascent) * scale;
    const float lineHeight = LineHeight(style.size, style.font) * style.lineSpacing;
    const float blockHeight =
        float(lines.size() - 1) * lineHeight + float(face.ascent - face.descent) * scale;
    // Local y runs upwards. For a rectangle 100 high, an ascent of 15 and a block of 20, the first
    // baseline is 85 at the top, 45 in the middle and 5 at the bottom.
    float baseline = rectSize.y - ascent;
    if (style.vertical == VerticalAlign::Middle) {
        baseline = (rectSize.y + blockHeight) * 0.5f - ascent;
    } else if (style.vertical == VerticalAlign::Bottom) {
        baseline = blockHeight - ascent;
    }

    const float spaceAdvance = face.Advance(face.GlyphFor(U' '), scale);
    const float texel = 1.0f / float(kAtlasSize);
    std::vector<GlyphQuad>& quads = quads_;
    quads.clear();
    for (const Line& line : lines) {
        float pen = 0;
        if (style.horizontal == HorizontalAlign::Center) {
            pen = std::round((rectSize.x - line.width) * 0.5f);
        } else if (style.horizontal == HorizontalAlign::Right) {
            pen = std::round(rectSize.x - line.width);
        }
        const float y = std::round(baseline);
        int previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (IsSpace(c)) {
                pen += c == U'\t' ? spaceAdvance * kTabSpaces : spaceAdvance;
                previous = 0;
                continue;
            }
            if (c < 0x20) continue;
            const int glyphIndex = face.GlyphFor(c);
            pen += face.Kern(previous, glyphIndex, scale);
            previous = glyphIndex;
            const Glyph* glyph = Bake(face, style.font, pixelSize, glyphIndex);
            // Glyphs without an outline, such as blank ones, and those too big for the atlas give
            // no quad but still move the pen.
            if (glyph && glyph->width > 0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float left = std::round(pen) + float(glyph->offsetX);
                // offsetY counts downwards and is negative above the baseline: a baseline of 85
                // and an offset of -12 put the top at 97.
                const float top = y - float(glyph->offsetY);
                quads.push_back(
                    {{left, top - float(glyph->height)},
                     {left + float(glyph->width), top},
                     {float(glyph->x) * texel, float(glyph->y + glyph->height) * texel},
                     {float(glyph->x + glyph->width) * texel, float(glyph->y) * texel}});
            }
            pen += face.Advance(glyphIndex, scale);
        }
        baseline -= lineHeight;
    }
}

// The returned pointer holds until the atlas is next cleared, which a later call may do.
const FontAtlas::Glyph* FontAtlas::Bake(const Face& face, FontStyle font, int pixelSize,
                                        int glyphIndex) {
    // The index fills the low 32 bits, the size (at most 256) bits 32 to 40, and bold bit 48, so
    // the parts never overlap.
    const uint64_t key = (uint64_t(font == FontStyle::Bold) << 48) | (uint64_t(pixelSize) << 32) |
                         uint64_t(uint32_t(glyphIndex));
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;

    const float scale = face.Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    Glyph glyph;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    if (glyph.width > 0 && glyph.height > 0) {
        const int w = glyph.width + kPadding, h = glyph.height + kPadding;
        if (w > kAtlasSize || h > kAtlasSize) return nullptr;
        // At column 2040 a cell 12 wide would pass 2048, so a new shelf opens below the tallest
        // cell of this one.
        if (cursorX_ + w > kAtlasSize) {
            shelfY_ += shelfHeight_;
            shelfHeight_ = 0;
            cursorX_ = 0;
        }
        if (shelfY_ + h > kAtlasSize) {
            // This also resets the cursor and shelf, so the glyph's position must be read
            // afterwards.
            Clear();
        }
        glyph.x = cursorX_;
        glyph.y = shelfY_;
        cursorX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
        stbtt_MakeGlyphBitmap(&face.info, &pixels_[size_t(glyph.y) * kAtlasSize + glyph.x],
                              glyph.width, glyph.height, kAtlasSize, scale, scale, glyphIndex);
        MarkDirty(glyph.y, glyph.y + glyph.height);
    }
    // Glyphs with an empty box are cached too, so their box is not computed again.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace render
