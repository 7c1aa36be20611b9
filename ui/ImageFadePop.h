#pragma once
// Fades an image in while shrinking it from double size, after an optional
// delay, at every activation; optionally fades it back out after a hold. Its
// scale is always 2 − opacity. Runs on unscaled time.
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "ui/FadeStep.h"

class ImageFadePop : public core::Component {
public:
    // ---- designer-set ----
    float max = 0.5f;     // final opacity
    bool tougle = false;  // fade back out after reaching max
    float wait = 0;       // hold at max before fading out, with tougle
    float startWait = 0;  // delay after activation before anything moves

    static void Reflect(core::ClassBuilder<ImageFadePop>& c);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    static constexpr float kFadesPerSecond = 2;
    void SetOpacity(float alpha);

    core::Ref<ui::Image> img;
    core::Color c;  // the image's colour; its alpha is the current opacity
    FadeStep fade;
    float currentStartWait = 0;
};
