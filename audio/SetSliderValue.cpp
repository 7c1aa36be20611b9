/*
 * Hooks OnTap to the Button on the same object at the first frame; each tap then writes ToValue
 * into the slider, if one is set.
 */
#include "audio/SetSliderValue.h"

#include "platform/ui/Button.h"

ARCHERY_CLASS(SetSliderValue);

void SetSliderValue::Reflect(core::ClassBuilder<SetSliderValue>& c) {
    c.Field("slider", &SetSliderValue::slider)
        .Field("ToValue", &SetSliderValue::ToValue)
        .Method("OnTap", &SetSliderValue::OnTap);
}

void SetSliderValue::Start() {
    auto* button = GetComponent<ui::Button>();
    if (!button) {
        core::LogError(core::ObjectPath(&gameObject()),
                       ": SetSliderValue needs a Button on its object");
        return;
    }
    // The listener holds a Ref instead of a bare `this` and tests it at each click, so a click
    // that comes after the component is gone does nothing.
    core::Ref<SetSliderValue> self = this;
    button->onClick.AddListener([self] {
        if (self) self->OnTap();
    });
}

void SetSliderValue::OnTap() {
    if (slider) slider->SetValue(ToValue);
}
