/*
 * Lists the nine anchors and gives their names, in the same order, to the codec that reads and
 * writes them.
 */
#pragma once
// Where a label's lines sit inside its rectangle.
#include "platform/ui/NamedEnumCodec.h"

namespace ui {

// The order matters: StyleOf takes the row as value / 3 and the column as value % 3.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

inline constexpr std::array<std::string_view, 9> kTextAnchorNames{
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

}  // namespace ui

template <>
struct core::FieldCodec<ui::TextAnchor> : ui::NamedEnumCodec<ui::TextAnchor, ui::kTextAnchorNames> {
};
