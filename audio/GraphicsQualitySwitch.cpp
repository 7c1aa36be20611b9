/*
 * Supplies the quality step and the label text that the inherited Switch and Start ask for. The
 * current quality is read afresh from render::GraphicsQuality each time, so this class keeps no
 * copy that could go stale.
 */
#include "audio/GraphicsQualitySwitch.h"

#include "platform/render/GraphicsQuality.h"

ARCHERY_CLASS(GraphicsQualitySwitch);

void GraphicsQualitySwitch::Reflect(core::ClassBuilder<GraphicsQualitySwitch>& c) {
    c.Base<SteppingSwitch>();
}

void GraphicsQualitySwitch::Step() {
    render::GraphicsQuality::Set(render::GraphicsQuality::Next(render::GraphicsQuality::Get()));
}

void GraphicsQualitySwitch::Name(ui::Text& shown) const {
    // There is no default case: a value outside the listed ones would leave the label's text as it
    // was.
    switch (render::GraphicsQuality::Get()) {
        case render::Quality::Low:
            shown.SetLocalized("graphics.low");
            break;
        case render::Quality::Medium:
            shown.SetLocalized("graphics.medium");
            break;
        case render::Quality::High:
            shown.SetLocalized("graphics.high");
            break;
    }
}
