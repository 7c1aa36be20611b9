#include "platform/ui/Button.h"

#include "platform/ui/EventSystem.h"

namespace ui {
ARCHERY_CLASS(Button);

void Button::Reflect(core::ClassBuilder<Button>& c) {
    c.Base<Selectable>().Field("onClick", &Button::onClick);
}

void Button::OnPointerUp(const core::PointerEventData& e) {
    // The press began here (it is the only way to get the release); it clicks if it also ends here.
    if (IsInteractable() && EventSystem::HandlerAt(e.position) == &gameObject()) onClick.Invoke();
}

}  // namespace ui
