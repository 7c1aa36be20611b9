#pragma once
// A push button: pressing and releasing on it clicks, unless it is not
// interactable. Releasing somewhere else cancels the click. It needs a
// raycast-target graphic on its object (or its children) to be pressed.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Button : public Selectable {
public:
    UIEvent onClick;

    static void Reflect(core::ClassBuilder<Button>& c);

    void OnPointerUp(const core::PointerEventData& e) override;
};

}  // namespace ui
