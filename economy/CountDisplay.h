#pragma once
// What the coin counter and the key display share: a component that shows a
// persisted count and follows its changes. One that animates steps from the
// number it shows to the count, 0.2 s apart, with a grow-and-shrink pulse of
// its object at each step; one created just after a change (a scene entered
// within 3 s of it) steps again from the value before the change. One that
// does not animate shows every change at once and runs no frame calls.
// Everything runs on unscaled time: the home screen is frozen at time scale 0.
#include "economy/PersistedCount.h"
#include "platform/core/Core.h"

class CountDisplay : public core::Component {
public:
    bool Animate = true;  // designer-set: step and pulse, or show every change at once

    void Start() override;
    void Update() override;

protected:
    // `pulseSpeed`: scale per second of unscaled time at which the pulse grows
    // to 1.2 and shrinks back. `hold`: a countdown shared by every display of
    // the count; while it is above 0 no display steps (absent: never held).
    CountDisplay(PersistedCount& count, float pulseSpeed, float* hold = nullptr);

    // Whether a change is recent enough to animate.
    virtual bool HasRecent() const { return count_.ChangedRecently(); }
    // Moves `current` one step toward the count.
    virtual void Step() = 0;
    // Runs at the end of every display operation, just before Show.
    virtual void Displayed() {}
    // Shows `current`.
    virtual void Show() = 0;

    float timer = 0;      // seconds until the next step; due at 0 or below
    float ZOOM = 0;       // pulse scale; 0 until the first pulse
    float DIRECTION = 0;  // pulse phase: above 0 growing, otherwise shrinking or idle
    int current = 0;      // the number shown

private:
    // Run by every change and when the step timer runs out.
    void Display();
    void Pulse(float dt);

    PersistedCount& count_;
    float pulseSpeed_;
    float* hold_;
    core::Subscription subscription_;
};
