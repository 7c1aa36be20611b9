/*
 * Listens to the slider and keeps the two icons in step with whether its value is zero. Start
 * applies the state once by hand, as no move may have been heard yet. SetState reads the slider
 * and not its argument, because the snap can change the value midway.
 */
#include "audio/SliderState.h"

namespace {
constexpr float kSnapBelow = 0.05f;
}  // namespace

ARCHERY_CLASS(SliderState);

void SliderState::Reflect(core::ClassBuilder<SliderState>& c) {
    c.Field("_minus", &SliderState::_minus).Field("_plus", &SliderState::_plus);
}

void SliderState::Start() {
    slider = GetComponent<ui::Slider>();
    if (!slider) {
        core::LogError(core::ObjectPath(&gameObject()),
                       ": SliderState needs a Slider on its object");
        return;
    }
    core::Ref<SliderState> self = this;
    slider->onValueChanged.AddListener([self](float value) {
        if (self) self->SetState(value);
    });
    SetState(slider->value);
}

void SliderState::SetState(float /*val*/) {
    if (fromHere || !slider) return;
    // At 0.03, SetValue(0) notifies this component again; fromHere makes that nested call return
    // at once, and the outer call goes on with 0.
    if (slider->value < kSnapBelow) {
        // Through the slider's own notification, so the volume setting stores 0 too.
        fromHere = true;
        slider->SetValue(0);
        fromHere = false;
    }
    // Icons are touched only when the look changes. isOn starts false, so a slider starting at 0
    // leaves the icons as the scene set them.
    if (slider->value != 0 && !isOn) {
        isOn = true;
        core::SetActive(_plus, false);
        core::SetActive(_minus, true);
    } else if (slider->value == 0 && isOn) {
        isOn = false;
        core::SetActive(_plus, true);
        core::SetActive(_minus, false);
    }
}
