#pragma once
// The player's comfort options, each one preferences key (0 off, 1 on; off
// unless the player turns it on in the settings): controls laid out for the
// left thumb, motion kept to what play needs, and larger text. Any
// component reads them at any time; the settings' switches write them.
#include <array>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/ui/NamedEnumCodec.h"

namespace ui {

class Accessibility {
public:
    enum class Option { LeftHanded, ReducedMotion, LargeText };
    static constexpr std::array<std::string_view, 3> kOptionNames{"LeftHanded", "ReducedMotion",
                                                                  "LargeText"};

    static bool On(Option option);
    static void Set(Option option, bool on);

    static bool LeftHanded() { return On(Option::LeftHanded); }
    // No shakes, pulses, blinking or confetti rain, and a shorter slow motion.
    static bool ReducedMotion() { return On(Option::ReducedMotion); }
    static bool LargeText() { return On(Option::LargeText); }

    // With large text a label grows by up to this much, as far as it still fits its rectangle.
    static constexpr float kLargeTextScale = 1.3f;
    static float TextScale() { return LargeText() ? kLargeTextScale : 1.0f; }
};

}  // namespace ui

template <>
struct core::FieldCodec<ui::Accessibility::Option>
    : ui::NamedEnumCodec<ui::Accessibility::Option, ui::Accessibility::kOptionNames> {};
