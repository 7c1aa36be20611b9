#pragma once
// Companion of a volume slider: below 0.05 the slider snaps to 0 (so the
// setting stores 0), and two icons swap between the zero and the non-zero look.
#include "platform/core/Core.h"
#include "platform/ui/Slider.h"

class SliderState : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<core::GameObject> _minus;  // shown while the slider is above 0
    core::Ref<core::GameObject> _plus;   // shown while it is at 0

    core::Ref<ui::Slider> slider;  // on the same scene object, found at the first frame
    bool isOn = false;             // the non-zero look is applied
    bool fromHere = false;         // this component is moving the slider itself

    void SetState(float val);

    static void Reflect(core::ClassBuilder<SliderState>& c);

    void Start() override;
};
