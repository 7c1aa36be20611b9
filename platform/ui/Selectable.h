#pragma once
// The common part of controls the player works with the pointer: whether
// they respond at all, and the pointer moves while they hold the press.
#include "platform/core/Core.h"

namespace ui {

class Selectable : public core::Component {
public:
    bool interactable = true;

    static void Reflect(core::ClassBuilder<Selectable>& c) {
        c.Field("interactable", &Selectable::interactable);
    }

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // The pointer moved while this control's object holds the press.
    virtual void OnDrag(const core::PointerEventData&) {}

    void Awake() override;
};

}  // namespace ui
