#pragma once
// What the settings' sliders (sound, music, aim sensitivity) share: the
// slider of the own scene object shows the setting at the first frame, and
// every move of it stores the setting and tells who listens. `Setting` names
// the class whose static `Value` is the setting.
#include "platform/core/Core.h"
#include "platform/ui/Slider.h"

template <class Setting>
class SliderSetting : public core::Component {
public:
    // Raised after a change through the slider, not after a direct write of Value.
    static inline core::ChangeEvent onChange;

    core::Ref<ui::Slider> slider;  // on the same scene object, found at the first frame

    void Start() override {
        slider = GetComponent<ui::Slider>();
        if (!slider) {
            core::LogError(core::ObjectPath(&gameObject()), ": ", classInfo().name,
                           " needs a Slider on its object");
            return;
        }
        // Heard by the slider's other listeners (its icons), not yet by this one.
        slider->SetValue(Setting::Value);
        core::Ref<SliderSetting> self = this;
        slider->onValueChanged.AddListener([self](float value) {
            if (self) self->Switch(value);
        });
    }

    // Stores the slider's current value: a listener before this one may have moved it.
    void Switch(float /*value*/) {
        Setting::Value = slider->value;
        if (onChange.listenerCount() > 0) onChange.Invoke();
    }
};
