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
    if (label)
        label->SetText(std::string(render::GraphicsQuality::Name(render::GraphicsQuality::Get())));
}
