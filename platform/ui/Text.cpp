#include "platform/ui/Text.h"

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
        .Field("wrap", &Text::wrap);
}

void Text::Draw(UIDrawList& list) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty() || color.a <= 0 || fontSize <= 0) return;
    core::Vector3 world[4];
    rt->GetWorldCorners(world);
    UIText label;
    // World corners run bottom-left, top-left, top-right, bottom-right.
    core::Vector2 bottomLeft{world[0]}, topLeft{world[1]}, topRight{world[2]}, bottomRight{world[3]};
    label.corners = {bottomLeft, bottomRight, topRight, topLeft};
    core::Vector2 across = bottomRight - bottomLeft, up = topLeft - bottomLeft;
    label.size = {glm::length(across), glm::length(up)};
    core::Rect r = rt->rect();
    // The font grows with the rectangle's scale on the screen (the canvas scale among it).
    float scale = r.height > 0 ? label.size.y / r.height : transform().lossyScale().y;
    label.fontSize = static_cast<float>(fontSize) * scale;
    label.maxFontSize = label.fontSize * Accessibility::TextScale();
    core::Vector2 xAxis = label.size.x > 0 ? across / label.size.x : core::Vector2(1, 0);
    core::Vector2 yAxis = label.size.y > 0 ? up / label.size.y : core::Vector2(0, 1);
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
