#pragma once
// A text label: UTF-8 text in its rectangle, at a font size in layout units
// (scaled with the canvas), regular or bold, aligned by a TextAnchor. The
// renderer lays the glyphs out with the system font.
//
// A label with a key shows that text of the string table in the player's
// language ("DAY {0}" with its numbers), taken when the label is first shown
// and again whenever the language changes; `text` in a scene holds the
// English, the default. Setting a plain text drops the key.
//
// A text longer than its rectangle (a long translation, a large number) is
// drawn smaller until it fits, down to kSmallestShare of its font size; the
// fit test holds every shipped label above that.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace render {
class FontAtlas;
}

namespace ui {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;  // suits the 1080x1920 reference layout
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;          // long lines break at the rectangle's width
    std::string key;           // in the string table; empty: `text` as it stands
    std::vector<int> numbers;  // fill the key's numbered places, in order

    static void Reflect(core::ClassBuilder<Text>& c);

    void SetText(std::string value) {
        key.clear();
        numbers.clear();
        text = std::move(value);
    }
    // Shows the key's text in the current language, and follows the language.
    void SetLocalized(std::string textKey, std::vector<int> values = {});
    // Takes the key's text in the current language (nothing without a key).
    void Localize();

    static constexpr float kSmallestShare = 0.75f;
    // The font size in screen pixels the text is drawn at when its layout is
    // `scale` pixels a unit: fontSize, or smaller so it fits its rectangle.
    // Fitted in whole pixels, as the glyphs are laid out.
    int FittedFontSize(const render::FontAtlas& font, float scale = 1) const;
    // At that size a word wider than this breaks inside itself.
    float WidestWordWidth(const render::FontAtlas& font, float size) const;

    void Awake() override;

    void Draw(UIDrawList& list) const override;

private:
    void Follow();
    core::Subscription languageChanged_;
    // The last fit, kept while the text, size and rectangle stay the same.
    mutable std::string fittedText_;
    mutable core::Vector2 fittedRect_{-1, -1};
    mutable float fittedScale_ = -1;
    mutable int fittedFor_ = -1, fitted_ = 0;
};

}  // namespace ui
