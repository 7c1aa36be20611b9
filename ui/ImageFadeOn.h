#pragma once
// Fades an image (or, without one, a text label) in from transparent at
// every activation, and optionally out again after a hold, over and over.
// A full fade takes 1 / speed seconds whatever the final opacity. Runs on
// unscaled time, so it also animates while the game is paused.
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/FadeStep.h"

class ImageFadeOn : public core::Component {
public:
    // ---- designer-set ----
    float max = 0.5f;       // opacity at the end of the fade-in
    bool tougle = false;    // fade back out after reaching max
    float wait = 0;         // hold at max before fading out, with tougle
    bool onlyOnce = false;  // only the first activation fades
    bool repeat = false;    // with tougle, fade in again after fading out
    float speed = 2;        // fades per second

    // Turns to fading out; the fade runs in the following frames.
    void FadeOut();

    static void Reflect(core::ClassBuilder<ImageFadeOn>& c);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    ui::Graphic* graphic() const;
    void SetOpacity(float alpha);

    core::Ref<ui::Image> img;
    core::Color c;  // the graphic's colour; its alpha is the current opacity
    FadeStep fade;
    bool played = false;
    core::Ref<ui::Text> txt;
};
