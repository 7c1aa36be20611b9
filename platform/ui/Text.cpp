/*
 * Fills a label from the string table and turns it into a UIText for the draw list. Awake and
 * SetLocalized both take the key's text and then subscribe to language changes, which run Localize
 * again. Draw derives the screen scale from the rectangle's corners, asks FittedFontSize for a
 * size that fits and adds one item; the last fit is cached because the search measures the text
 * once or more for each size it tries.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Strings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/RectTransform.h"

namespace ui {
ARCHERY_CLASS(Text);

void Text::Reflect(core::ClassBuilder<Text>& c) {
    c.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("key", &Text::key)
        .Field("numbers", &Text::numbers);
}

void Text::Awake() {
    Graphic::Awake();
    if (key.empty()) return;
    Localize();
    Follow();
}

void Text::SetLocalized(std::string textKey, std::vector<int> values) {
    key = std::move(textKey);
    numbers = std::move(values);
    Localize();
    Follow();
}

void Text::Localize() {
    // Without the key in a table (an asset folder with none) the label keeps its English.
    if (key.empty() || !core::Strings::Has(key)) return;
    std::vector<std::string> values;
    values.reserve(numbers.size());
    for (int n : numbers) values.push_back(core::Strings::Number(n));
    text = core::Strings::Format(key, values);
}

void Text::Follow() {
    // One subscription serves later keys too, since Localize reads `key` when it runs. After
    // SetText it stays, and Localize returns at the empty key.
    if (languageChanged_.active()) return;
    languageChanged_ = core::Strings::onChange.Subscribe([this] { Localize(); });
}

namespace {
// The width of the widest word: wrapping breaks a word wider than the rectangle inside it.
float WidestWord(const render::FontAtlas& font, const std::string& text, float size,
                 render::FontStyle style) {
    float widest = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of(" \t\n", begin);
        if (end == std::string::npos) end = text.size();
        // Neighbouring separators give an empty word, which is skipped: in "a  bb" the words start
        // at 0, 2 and 3, and the one at 2 has no length.
        if (end > begin)
            widest = std::max(
                widest,
                font.Measure(std::string_view(text).substr(begin, end - begin), size, style).x);
        begin = end + 1;
    }
    return widest;
}
}  // namespace

float Text::WidestWordWidth(const render::FontAtlas& font, float size) const {
    return WidestWord(font, text, size,
                      bold ? render::FontStyle::Bold : render::FontStyle::Regular);
}

int Text::FittedFontSize(const render::FontAtlas& font, float scale) const {
    const int designed = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    const RectTransform* rt = rectTransform();
    if (!rt || fontSize <= 0) return designed;
    const core::Vector2 rect = rt->size() * scale;
    if (fittedFor_ == fontSize && fittedScale_ == scale && fittedRect_ == rect &&
        fittedText_ == text)
        return fitted_;
    const auto style = bold ? render::FontStyle::Bold : render::FontStyle::Regular;
    // The floor of the search: a font size of 40 at scale 1.5 is designed as 60 pixels and may
    // shrink to 45.
    const int smallest = std::max(
        1, static_cast<int>(std::floor(static_cast<float>(fontSize) * scale * kSmallestShare)));
    int size = designed;
    // Goes down a pixel at a time and takes the first size that fits. The smallest size is
    // returned unmeasured, so a text may still overflow there.
    for (; size > smallest; --size) {
        // Wrapping breaks at the rectangle's exact width; a block may overhang its height by
        // rounding.
        const glm::vec2 need =
            font.Measure(text, static_cast<float>(size), style, wrap ? rect.x : 0);
        // The measured block alone would pass a long word that wrapping had broken into pieces;
        // the widest-word test makes such a text shrink instead.
        if (need.x <= rect.x + (wrap ? 0 : 1) && need.y <= rect.y + 2 * scale &&
            WidestWord(font, text, static_cast<float>(size), style) <= rect.x)
            break;
    }
    // Stored together with the inputs tested above, so a change to one of them starts a new
    // search.
    fittedText_ = text;
    fittedRect_ = rect;
    fittedScale_ = scale;
    fittedFor_ = fontSize;
    fitted_ = size;
    return size;
}

void Text::Draw(UIDrawList& list) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty() || color.a <= 0 || fontSize <= 0) return;
    core::Vector3 world[4];
    rt->GetWorldCorners(world);
    UIText label;
    // World corners run bottom-left, top-left, top-right, bottom-right.
    core::Vector2 bottomLeft{world[0]}, topLeft{world[1]}, topRight{world[2]},
        bottomRight{world[3]};
    // Reordered to go round from the bottom-left by way of the bottom-right, as UIText expects.
    label.corners = {bottomLeft, bottomRight, topRight, topLeft};
    core::Vector2 across = bottomRight - bottomLeft, up = topLeft - bottomLeft;
    label.size = {glm::length(across), glm::length(up)};
    core::Rect r = rt->rect();
    // The font grows with the rectangle's scale on the screen (the canvas scale among it).
    float scale = r.height > 0 ? label.size.y / r.height : transform().lossyScale().y;
    // Without a renderer or its font there is nothing to measure with, so the designed size is
    // only scaled.
    const render::RenderSystem* renderer = render::RenderSystem::Current();
    const render::FontAtlas* font = renderer ? renderer->font() : nullptr;
    label.fontSize = font ? static_cast<float>(FittedFontSize(*font, scale))
                          : static_cast<float>(fontSize) * scale;
    label.maxFontSize = label.fontSize * Accessibility::TextScale();
    // Directions of the rectangle's edges at length 1; a side of no length takes the screen's
    // axis, as dividing by it would fail.
    core::Vector2 xAxis = label.size.x > 0 ? across / label.size.x : core::Vector2(1, 0);
    core::Vector2 yAxis = label.size.y > 0 ? up / label.size.y : core::Vector2(0, 1);
    // Maps (x, y) to bottomLeft + x * xAxis + y * yAxis. Unrotated with its corner at (100, 50),
    // the point (10, 5) lands on (110, 55). No scale is included because sizes here are already
    // screen pixels.
    label.transform = glm::mat3(glm::vec3(xAxis, 0), glm::vec3(yAxis, 0), glm::vec3(bottomLeft, 1));
    label.text = text;
    label.bold = bold;
    label.alignment = alignment;
    label.wrap = wrap;
    label.color = color;
    label.object = &gameObject();
    list.items.emplace_back(std::move(label));
}

}  // namespace ui
