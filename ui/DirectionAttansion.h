#pragma once
// Keeps an arrow nudging sideways: it eases out to the displacement and
// snaps back past its rest position at double speed, over and over, while
// the component is on. Switched off, it keeps its offset. Unscaled time.
#include <cstdint>

#include "platform/core/Core.h"

class DirectionAttansion : public core::Component {
public:
    // ---- designer-set ----
    int32_t displacement = 0;  // the swing length
    int32_t speed = 0;         // outward speed in local units per second; back at twice this

    static void Reflect(core::ClassBuilder<DirectionAttansion>& c);

    void Awake() override;
    void Update() override;

private:
    float offset = 0;
    core::Vector3 localPos{0, 0, 0};  // the local position recorded at creation
    bool direction = false;           // false moving out, true returning
};
