#pragma once
// Grows an element from half size past its full size and settles it back at
// every activation (0.3 s up to 1.1, 0.05 s back to 1). Runs on unscaled time.
#include "platform/core/Core.h"

class PopUpEffect : public core::Component {
public:
    bool onlyOnce = false;  // designer-set: only the first activation pops

    static void Reflect(core::ClassBuilder<PopUpEffect>& c);

    void OnEnable() override;
    void Update() override;

private:
    static constexpr float kStart = 0.5f, kOvershoot = 1.1f, kRest = 1, kRate = 2;
    void Apply();

    float scale = 1;
    int dir = 0;  // 1 growing, -1 settling, 0 idle
    bool played = false;
};
