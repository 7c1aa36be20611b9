#pragma once
// A blast: at its first frame it hits every dynamic object within reach with
// a push away from its centre, then lingers 1.5 s for its effect.
#include "platform/core/Core.h"

class BombEffect : public core::Component {
public:
    float timer = 0;  // seconds since the blast

    static void Reflect(core::ClassBuilder<BombEffect>& c) { c.Field("timer", &BombEffect::timer); }

    void Start() override;
    void Update() override;
};
