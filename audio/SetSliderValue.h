#pragma once
// A button that sets a slider to a fixed value, exactly as a drag there would:
// the slider's listeners hear it (the setting stores it, the icons follow).
#include "platform/core/Core.h"
#include "platform/ui/Slider.h"

class SetSliderValue : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<ui::Slider> slider;
    float ToValue = 0;

    void OnTap();

    static void Reflect(core::ClassBuilder<SetSliderValue>& c);

    void Start() override;
};
