#pragma once
// A list the player scrolls by dragging: the content's active children are
// stacked top-down in their order, and the content moves vertically within
// this object's rectangle, never past its first or last row. Rows may
// catch the pointer: presses on them reach the list.
#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

class ScrollList : public ui::Selectable {
public:
    core::Ref<ui::RectTransform> content;  // anchored at the top of this rectangle
    float spacing = 0;                     // between rows, in layout units

    static void Reflect(core::ClassBuilder<ScrollList>& c);

    // Scrolled distance from the top, in layout units.
    float scrollPosition() const;
    void SetScrollPosition(float distance);

    void Update() override;
    void OnDrag(const core::PointerEventData& e) override;

private:
    float ContentHeight() const;
};
