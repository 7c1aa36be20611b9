#include "audio/GraphicsQualitySwitch.h"

#include "platform/render/GraphicsQuality.h"

ARCHERY_CLASS(GraphicsQualitySwitch);

void GraphicsQualitySwitch::Reflect(core::ClassBuilder<GraphicsQualitySwitch>& c) {
    c.Field("label", &GraphicsQualitySwitch::label)
        .Method("Switch", &GraphicsQualitySwitch::Switch);
}

void GraphicsQualitySwitch::Start() {
    ShowCurrent();
}

void GraphicsQualitySwitch::Switch() {
    render::GraphicsQuality::Set(render::GraphicsQuality::Next(render::GraphicsQuality::Get()));
    ShowCurrent();
}

void GraphicsQualitySwitch::ShowCurrent() {
    if (!label) return;
    switch (render::GraphicsQuality::Get()) {
        case render::Quality::Low:
            label->SetLocalized("graphics.low");
            break;
        case render::Quality::Medium:
            label->SetLocalized("graphics.medium");
            break;
        case render::Quality::High:
            label->SetLocalized("graphics.high");
            break;
    }
}
