#pragma once
// Shakes an object sideways with shrinking swings to draw the eye: out to
// −d, 0.8 d, −0.6 d, 0.3 d and back to rest, 5.4 d in all at `speed` units
// per second. Touching it stops the shake and puts it back. Runs on
// unscaled time.
#include <cstdint>

#include "platform/core/Core.h"

class Attansion : public core::Component {
public:
    // ---- designer-set ----
    int32_t displacement = 0;  // the largest swing, in local units
    int32_t speed = 0;         // local units per second

    // Starts a shake from the recorded position.
    void Create();

    static void Reflect(core::ClassBuilder<Attansion>& c);

    void Awake() override;
    void OnPointerDown(const core::PointerEventData& e) override;
    void Update() override;

private:
    float offset = 0;
    core::Vector3 localPos{0, 0, 0};  // the local position recorded at creation
    int32_t state = 0;                // swings left: 5 down to 0 (resting)
};
