#pragma once
// Pulses an element's size between two bounds to draw the eye, at every
// activation, after an optional hold; it stands still while the tap pulse of
// the same button runs. It can keep its first child in place while it
// scales. Runs on unscaled time.
#include "platform/core/Core.h"

class TapOnClick;

class HighLight : public core::Component {
public:
    // ---- designer-set ----
    float minSize = 1.0f;
    float maxSize = 1.2f;
    float speed = 0.5f;         // scale units per second
    bool keepChildLoc = false;  // hold the first child at its world position while scaling
    float wait = 0;             // seconds after activation before the pulse starts

    // Puts the scale back and stops pulsing.
    void Stop();

    static void Reflect(core::ClassBuilder<HighLight>& c);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    void KeepChild();

    float scale = 1;
    int dir = 1;  // 1 or more growing, -1 or less shrinking
    core::Ref<TapOnClick> toc;
    core::Vector3 origin{1, 1, 1};  // local scale at the first frame
    core::Vector3 child{0, 0, 0};   // first child's world position at the first frame
    float currentWait = 0;
};
