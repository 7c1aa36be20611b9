#pragma once
// An endlessly spinning decoration. It runs on unscaled time, so it keeps
// spinning while the game is paused or the world is frozen.
#include "platform/core/Core.h"

class RotateEntity : public core::Component {
public:
    core::Vector3 angle{0, 0, 0};  // degrees per second about the object's own x, y and z

    static void Reflect(core::ClassBuilder<RotateEntity>& c) {
        c.Field("angle", &RotateEntity::angle);
    }

    void Update() override;
};
