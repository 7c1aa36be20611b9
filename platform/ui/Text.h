#pragma once
// A text label: UTF-8 text in its rectangle, at a font size in layout units
// (scaled with the canvas), regular or bold, aligned by a TextAnchor. The
// renderer lays the glyphs out with the system font.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace ui {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;  // suits the 1080x1920 reference layout
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // long lines break at the rectangle's width

    static void Reflect(core::ClassBuilder<Text>& c);

    void SetText(std::string value) { text = std::move(value); }

    void Draw(UIDrawList& list) const override;
};

}  // namespace ui
