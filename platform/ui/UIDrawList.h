#pragma once
// What the user interface draws this frame, in drawing order (later items
// over earlier ones), as plain data for the renderer. Points are screen
// pixels from the bottom-left corner.
#include <array>
#include <glm/mat3x3.hpp>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/SpriteRef.h"
#include "platform/ui/TextAnchor.h"

namespace core {
class GameObject;
}

namespace ui {

struct UIQuad {
    // Bottom-left, bottom-right, top-right, top-left, so rotated and scaled rectangles need nothing
    // more.
    std::array<core::Vector2, 4> corners{};
    std::array<core::Vector2, 4> uvs{core::Vector2{0, 0}, core::Vector2{1, 0}, core::Vector2{1, 1},
                                     core::Vector2{0, 1}};
    core::Color color;  // multiplies the picture; alpha included
    // The picture, or null for a plain colour. It points into the image and is
    // good for this frame; the renderer may keep its texture handle in it.
    const SpriteRef* sprite = nullptr;
    const core::GameObject* object = nullptr;  // the object that draws it, for this frame
};

struct UIText {
    // UTF-8; it points into the label's own text and is good for this frame,
    // so the list is rebuilt every frame without copying strings.
    std::string_view text;
    std::array<core::Vector2, 4> corners{};  // of the label's rectangle, as for UIQuad
    core::Vector2 size{0, 0};                // the rectangle in screen pixels
    // From the rectangle's own pixels (origin at its bottom-left corner) to the screen.
    glm::mat3 transform{1.0f};
    float fontSize = 0;     // screen pixels
    float maxFontSize = 0;  // with large text: it may grow to this while it fits its rectangle
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    core::Color color;
    const core::GameObject* object = nullptr;
};

using UIDrawItem = std::variant<UIQuad, UIText>;

struct UIDrawList {
    std::vector<UIDrawItem> items;
};

}  // namespace ui
