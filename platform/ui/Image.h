#pragma once
// A picture or a plain coloured rectangle. A filled image shows only a part
// of itself, fillAmount (0..1) of its width or height, as bars and gauges do.
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRef.h"

namespace ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpriteRef sprite;
    Type type = Type::Simple;  // "imageType" in scene files, where "type" names the class
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: fills from the left or bottom; 1: from the right or top
    float fillAmount = 1;
    // Keeps the picture's proportions inside the rectangle, placed by the pivot.
    bool preserveAspect = false;

    static void Reflect(core::ClassBuilder<Image>& c);

    // Makes the rectangle the picture's size in pixels.
    void SetNativeSize();

    void Draw(UIDrawList& list) const override;

    static constexpr std::array<std::string_view, 2> kTypeNames{"Simple", "Filled"};
    static constexpr std::array<std::string_view, 2> kFillMethodNames{"Horizontal", "Vertical"};
};

}  // namespace ui

template <>
struct core::FieldCodec<ui::Image::Type>
    : ui::NamedEnumCodec<ui::Image::Type, ui::Image::kTypeNames> {};
template <>
struct core::FieldCodec<ui::Image::FillMethod>
    : ui::NamedEnumCodec<ui::Image::FillMethod, ui::Image::kFillMethodNames> {};
