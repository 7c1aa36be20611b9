#pragma once
// The settings' graphics row: its button steps the device's graphics quality
// down (high, medium, low, then high again) and its label names the current one.
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class GraphicsQualitySwitch : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<ui::Text> label;

    void Switch();

    static void Reflect(core::ClassBuilder<GraphicsQualitySwitch>& c);

    void Start() override;

private:
    void ShowCurrent();
};
