#pragma once
// The settings' graphics row: its button steps the device's graphics quality
// down (high, medium, low, then high again) and its label names the current one.
#include "audio/SteppingSwitch.h"

class GraphicsQualitySwitch : public SteppingSwitch {
public:
    static void Reflect(core::ClassBuilder<GraphicsQualitySwitch>& c);

protected:
    void Step() override;
    void Name(ui::Text& shown) const override;
};
