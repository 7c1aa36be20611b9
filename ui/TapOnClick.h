#pragma once
// Tap feedback for a button: a press squeezes it to 0.9, swells it to 1.1
// and settles it at 1 (0.2 s each) and plays the tap sound. Runs on
// unscaled time, so it also works on the paused and frozen screens.
#include "platform/core/Core.h"

class TapOnClick : public core::Component {
public:
    bool isBusy = false;         // from a press until the pulse has settled; HighLight waits for it
    bool onlySound = false;      // designer-set: the sound, no pulse
    bool onlyAnimation = false;  // designer-set: the pulse, no sound

    static void Reflect(core::ClassBuilder<TapOnClick>& c);

    void OnPointerDown(const core::PointerEventData& e) override;
    void Update() override;

private:
    static constexpr float kShrinking = 0, kGrowing = 1, kSettling = 2;  // pulse phases, `dir`
    static constexpr float kSqueezed = 0.9f, kSwollen = 1.1f, kRest = 1;

    float scale = 0;  // 0 until the first press
    float dir = kShrinking;
};
